#include "platform/ui/ExceptionBox.h"

#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ScreenText.h"

#include <string>
#include <system_error>

namespace platform {
namespace {

// Shown for an exception that brings no text of its own, so the box is never empty.
constexpr const char* kNoDescriptionText = "An unexpected error occurred";

QString WithFullStop(QString text)
{
    if (!text.isEmpty() && text.back() > QChar('.'))
        text += '.';
    return text;
}

QString MessageText(const std::string& message)
{
    return WithFullStop(ToScreenText(message.empty() ? kNoDescriptionText : message));
}

}  // namespace

QString ExceptionText(std::exception_ptr exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const std::system_error& error) {
        // Its text is the system's, in the locale's encoding.
        return WithFullStop(QString::fromStdString(LocaleTextToUtf8(error.what())));
    } catch (const std::exception& error) {
        return MessageText(error.what());
    } catch (...) {
        return MessageText({});
    }
}

bool RunGuarded(const std::function<void()>& step,
                const std::function<void(const QString&)>& report)
{
    try {
        step();
        return true;
    } catch (...) {
        report(ExceptionText(std::current_exception()));
        return false;
    }
}

void ShowExceptionBox(const QString& text)
{
    ShowErrorBox(QApplication::activeWindow(), text);
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); }, ShowExceptionBox);
    return handled;
}

}  // namespace platform
