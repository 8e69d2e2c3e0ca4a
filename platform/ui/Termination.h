#pragma once
// SIGTERM and SIGINT (the session's end, Ctrl+C in the terminal) end the program as the user's
// close does. The signal only asks: the menus, boxes and dialogs that are open are ended as a
// cancel ends them, so that the handlers that opened them return, and the close runs
// once the stack has unwound to the application's own event loop. A close from inside a box
// would release what the handler under the box still uses.

#include <QTimer>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

// One at a time: the signals go to the newest; they take their default action again once it
// is gone.
class EndOnTermination {
public:
    explicit EndOnTermination(std::function<void()> close);
    ~EndOnTermination();
    EndOnTermination(const EndOnTermination&) = delete;
    EndOnTermination& operator=(const EndOnTermination&) = delete;

private:
    void Requested();
    // One step towards the close: ends the innermost open window, or closes once none is left
    // and no handler runs under a nested event loop.
    void Step();

    std::function<void()> close_;
    int signalPipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer steps_;
};

}  // namespace platform
