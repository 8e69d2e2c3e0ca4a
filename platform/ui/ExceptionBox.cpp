/*
 * Turns any exception into the text of an error box and keeps it from leaving the Qt event loop.
 * GuardedApplication::notify delivers every event through RunGuarded, which catches whatever
 * escapes, gets the message from ExceptionText and passes it to ShowExceptionBox.
 */
#include "platform/ui/ExceptionBox.h"

#include "platform/ui/MessageBoxes.h"

#include <string>
#include <system_error>

namespace platform {
namespace {

// Shown for an exception that brings no text of its own, so the box is never empty.
constexpr const char* kNoDescriptionText = "An unexpected error occurred";

// Adds '.' unless the text is empty or its last byte is '.' or lower in value. For example, "Disk
// full" becomes "Disk full.", and a text ending in a multi-byte character (a last byte of 0x80 or
// above) also gets one.
ScreenText WithFullStop(ScreenText text)
{
    if (!text.Empty() && static_cast<unsigned char>(text.Utf8().back()) > '.')
        text += ScreenText::FromCp932(".");
    return text;
}

ScreenText MessageText(const std::string& message)
{
    return WithFullStop(ScreenText::FromCp932(message.empty() ? kNoDescriptionText : message));
}

}  // namespace

ScreenText ExceptionText(std::exception_ptr exception)
{
    try {
        // Rethrowing lets the catch clauses sort the exception by type. std::system_error must
        // come before std::exception, from which it derives.
        std::rethrow_exception(exception);
    } catch (const ScreenError& error) {
        return WithFullStop(error.Text());
    } catch (const std::system_error& error) {
        // Its text is the system's, in the locale's encoding.
        return WithFullStop(ScreenText::FromLocale(error.what()));
    } catch (const std::exception& error) {
        return MessageText(error.what());
    } catch (...) {
        return MessageText({});
    }
}

bool RunGuarded(const std::function<void()>& step, const std::function<void(const ScreenText&)>& report)
{
    try {
        step();
        return true;
    } catch (...) {
        report(ExceptionText(std::current_exception()));
        return false;
    }
}

void ShowExceptionBox(const ScreenText& text)
{
    ShowErrorBox(QApplication::activeWindow(), text);
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    // If the handler throws, handled stays false and the event counts as unhandled once the box
    // has been shown.
    RunGuarded([&] { handled = QApplication::notify(receiver, event); }, ShowExceptionBox);
    return handled;
}

}  // namespace platform
