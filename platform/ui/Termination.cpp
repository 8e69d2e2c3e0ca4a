#include "platform/ui/Termination.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

// The handler may read only what never takes a lock.
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<std::int64_t>::is_always_lock_free);

// Where the handler writes, -1 while none is armed; the event loop reads the byte.
std::atomic<int> requestWriteEnd{-1};
// Handlers between their read of requestWriteEnd and their write: the pair is closed only when
// none is, so that a handler never writes to a closed pair (SIGPIPE) or to a file that took the
// number of its descriptor.
std::atomic<int> handlersWriting{0};

constexpr std::int64_t kNotRequested = -1;
// When the first signal came while one was armed (the monotonic clock, in nanoseconds): the
// process is on its way out.
std::atomic<std::int64_t> requestedAt{kNotRequested};

// A close takes well under a second, a loaded machine's included; one that still runs after five
// has hung (on a file that never answers, say), and a user who has waited that long and asks
// again wants the program gone. Long enough that a signal repeated at once (Ctrl+C held down, a
// script that sends one each second) never cuts a close short.
constexpr std::int64_t kCloseGraceNanoseconds = 5'000'000'000;

std::int64_t MonotonicNanoseconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Past the grace period the signal takes its default action once this handler returns: it is
// blocked while its handler runs, so raising it only leaves it pending.
void EndByDefaultAction(int signal)
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
}

// Writes one byte and does nothing else, unless a close asked for earlier has outlived its grace.
// The write end never blocks: when the pipe is full a request is waiting already, and the byte is
// not needed. The interrupted code keeps its errno.
void OnTerminationSignal(int signal)
{
    const int interruptedError = errno;
    const std::int64_t now = MonotonicNanoseconds();
    std::int64_t first = kNotRequested;
    if (!requestedAt.compare_exchange_strong(first, now) && now - first >= kCloseGraceNanoseconds)
        EndByDefaultAction(signal);
    handlersWriting.fetch_add(1);
    if (const int writeEnd = requestWriteEnd.load(); writeEnd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(writeEnd, &byte, 1);
    }
    handlersWriting.fetch_sub(1);
    errno = interruptedError;
}

// The level of QApplication::exec's loop; a box's exec runs one deeper.
constexpr int kApplicationLoopLevel = 1;

// Often enough to end a box the moment it shows, seldom enough not to spin while a nested loop
// without a window (a clip being opened) runs out by itself.
constexpr int kStepMilliseconds = 10;

// Ends the window as a cancel does; a dialog ends with its cancel result even where it refuses
// a close request (the logo waits for its time).
void End(QWidget& window)
{
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->done(QDialog::Rejected);
    else
        window.close();
}

}  // namespace

EndOnTermination::EndOnTermination(std::function<void()> close) : close_(std::move(close))
{
    if (requestWriteEnd.load() >= 0)
        throw std::logic_error("the termination signals are taken by another EndOnTermination");
    steps_.setInterval(kStepMilliseconds);
    QObject::connect(&steps_, &QTimer::timeout, [this] { Step(); });
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPipe_) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char bytes[64];
        while (::read(signalPipe_[0], bytes, sizeof bytes) > 0) {
        }
        Requested();
    });
    Arm();
}

EndOnTermination::~EndOnTermination()
{
    if (notifier_ == nullptr)
        return;
    Disarm();
    notifier_.reset();
    ::close(signalPipe_[0]);
    ::close(signalPipe_[1]);
}

void EndOnTermination::Arm()
{
    requestedAt.store(kNotRequested);
    requestWriteEnd.store(signalPipe_[1]);
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], nullptr, &former_[i]);
        taken_[i] = former_[i].sa_handler != SIG_IGN;
        if (taken_[i])
            ::sigaction(kSignals[i], &action, nullptr);
    }
}

void EndOnTermination::Disarm()
{
    // After a request the handler stays and absorbs the signals: their default action would end
    // the process before the close has finished.
    if (requestedAt.load() == kNotRequested) {
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            if (taken_[i])
                ::sigaction(kSignals[i], &former_[i], nullptr);
    }
    requestWriteEnd.store(-1);
    // A handler on another thread may have read the descriptor just before; it is done in a
    // moment, it never blocks.
    while (handlersWriting.load() != 0)
        std::this_thread::yield();
}

void EndOnTermination::Requested()
{
    if (!steps_.isActive())
        steps_.start();
    Step();
}

void EndOnTermination::Step()
{
    if (QWidget* menu = QApplication::activePopupWidget()) {
        menu->close();
        return;
    }
    if (QWidget* box = QApplication::activeModalWidget()) {
        End(*box);
        return;
    }
    if (QThread::currentThread()->loopLevel() > kApplicationLoopLevel)
        return;
    steps_.stop();
    close_();
}

}  // namespace platform
