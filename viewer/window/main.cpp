// The program's entry: the application object, its title, the main window and the message loop.
#include "platform/system/BusyCursor.h"
#include "platform/system/FileReplace.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ExceptionBox.h"
#include "platform/ui/MediaPlayer.h"
#include "platform/ui/MessageBoxes.h"
#include "viewer/window/Glyphs.h"
#include "viewer/window/LinkWindows.h"
#include "viewer/window/Main.h"

#include <QSocketNotifier>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int terminationPipe[2] = {-1, -1};

void OnTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(terminationPipe[1], &byte, 1);
}

// SIGTERM and SIGINT close the main window as the user's close does, so the settings are
// written and the program ends normally.
std::unique_ptr<QSocketNotifier> CloseOnTermination(QWidget& window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, terminationPipe) != 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(terminationPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, &window, [&window] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(terminationPipe[0], &byte, 1);
        window.close();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    return notifier;
}

}  // namespace

int main(int argc, char** argv)
{
    // Before anything writes (the font cache included): a shell's file size limit must fail a
    // save with its reason, not end the program.
    platform::CatchFileSizeSignal();
    platform::ChooseMediaBackend();
    platform::GuardedApplication application(argc, argv);
    QApplication::setApplicationName("Moxs Image Viewer for Windows");
    QApplication::setWindowIcon(ProgramIcon());
    platform::QtMessageSink messages;
    platform::InstallMessageSink(&messages);
    platform::InstallBusyCursorHandler([](bool busy) {
        platform::SetScreenCursor(busy ? platform::ScreenCursor::HourGlass : platform::ScreenCursor::Default);
    });
    InstallLinkWindows();
    int result = 0;
    const bool ran = platform::RunGuarded(
        [&] {
            TMainForm form(TMainFormStartup::FromProcess(argc, argv));
            messages.SetParent(&form);
            const auto termination = CloseOnTermination(form);
            form.show();
            result = QApplication::exec();
            messages.SetParent(nullptr);
        },
        platform::ShowExceptionBox);
    platform::InstallBusyCursorHandler(nullptr);
    platform::InstallMessageSink(nullptr);
    return ran ? result : 1;
}
