#pragma once
// SIGTERM, SIGINT and SIGHUP (the session's end, Ctrl+C, the terminal closed) end the program as
// the user's close does. The signal only asks: the menus, boxes and dialogs that are open are
// ended as a cancel ends them, so that the handlers that opened them return, and the close runs
// once the stack has unwound to the application's own event loop. A close from inside a box
// would release what the handler under the box still uses.

#include <QTimer>

#include <csignal>
#include <functional>
#include <iterator>
#include <memory>

class QSocketNotifier;

namespace platform {

// One at a time: a second while one is armed is refused with std::logic_error. A signal that was
// ignored when it was armed (nohup, a background job of a script) stays ignored. Once one of the
// signals has come, later ones are absorbed for the rest of the process, so that a repeated
// request cannot cut the close short, until the close has had five seconds: a close still
// running then has hung, and a further signal ends the process by its default action. Without
// a request, the signals take their former action again when it is gone.
class EndOnTermination {
public:
    explicit EndOnTermination(std::function<void()> close);
    ~EndOnTermination();
    EndOnTermination(const EndOnTermination&) = delete;
    EndOnTermination& operator=(const EndOnTermination&) = delete;

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

    void Arm();
    void Disarm();
    void Requested();
    // One step towards the close: ends the innermost open window, or closes once none is left
    // and no handler runs under a nested event loop.
    void Step();

    std::function<void()> close_;
    int signalPipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer steps_;
    // What each signal did before, for those taken over.
    struct sigaction former_[std::size(kSignals)] = {};
    bool taken_[std::size(kSignals)] = {};
};

}  // namespace platform
