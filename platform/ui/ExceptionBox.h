#pragma once
// The application's exception box: an exception that leaves an event handler is shown in a
// message box and the program goes on, so one failed command never ends the session.

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace platform {

// The text of the box for an exception: its message (code page 932; a system error's in the
// locale's encoding) with a full stop added when it ends in another character; a default text
// for an exception without a message.
QString ExceptionText(std::exception_ptr exception);

// Runs the step; an exception leaving it is handed to `report` and goes no further.
// True when the step ran without one.
bool RunGuarded(const std::function<void()>& step,
                const std::function<void(const QString&)>& report);

// The message box itself, fitting its text as every message box does: error icon, the
// application's name as its caption.
void ShowExceptionBox(const QString& text);

// The application object: every event is delivered inside RunGuarded with the exception box.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
