// The program's entry: the application object, its title, the main window and the message loop.
#include "platform/system/BusyCursor.h"
#include "platform/system/FileReplace.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ExceptionBox.h"
#include "platform/ui/MediaPlayer.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Termination.h"
#include "viewer/window/Glyphs.h"
#include "viewer/window/LinkWindows.h"
#include "viewer/window/Main.h"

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
            // SIGTERM, SIGINT and SIGHUP close the window as the user's close does, so the
            // settings are written and the program ends normally, whatever box is open at the time.
            const platform::EndOnTermination termination([&form] { form.close(); });
            form.show();
            result = QApplication::exec();
            messages.SetParent(nullptr);
        },
        platform::ShowExceptionBox);
    platform::InstallBusyCursorHandler(nullptr);
    platform::InstallMessageSink(nullptr);
    return ran ? result : 1;
}
