#pragma once
// The application's exception box: an exception that leaves an event handler is shown in a
// message box and the program goes on, so one failed command never ends the session.

#include "platform/system/ScreenText.h"

#include <QApplication>

#include <exception>
#include <functional>

namespace platform {

// The text of the box for an exception: a ScreenError's own text, else its message (code page
// 932; a system error's in the locale's encoding), with a full stop added when it ends in another
// character; a default text for an exception without a message. An exception whose text names a
// path is a ScreenError, so that each name of the path reads as the file lists show it.
ScreenText ExceptionText(std::exception_ptr exception);

// Runs the step; an exception leaving it is handed to `report` and goes no further.
// True when the step ran without one.
bool RunGuarded(const std::function<void()>& step, const std::function<void(const ScreenText&)>& report);

// The message box itself, fitting its text as every message box does: error icon, the
// application's name as its caption.
void ShowExceptionBox(const ScreenText& text);

// The application object: every event is delivered inside RunGuarded with the exception box.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
