#include "platform/ui/Termination.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

// Where the signal handler writes; it does nothing else, the event loop reads the byte.
int requestWriteEnd = -1;

void OnTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(requestWriteEnd, &byte, 1);
}

void SetTerminationHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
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
    steps_.setInterval(kStepMilliseconds);
    QObject::connect(&steps_, &QTimer::timeout, [this] { Step(); });
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe_) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(signalPipe_[0], &byte, 1);
        Requested();
    });
    requestWriteEnd = signalPipe_[1];
    SetTerminationHandler(OnTerminationSignal);
}

EndOnTermination::~EndOnTermination()
{
    if (notifier_ == nullptr)
        return;
    SetTerminationHandler(SIG_DFL);
    requestWriteEnd = -1;
    notifier_.reset();
    ::close(signalPipe_[0]);
    ::close(signalPipe_[1]);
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
