// The library's two entry points. The program binds them by name at run time and passes its
// own file path, its language, an opaque instance handle, its main window and this library's
// own handle. The pictures come from the library's compiled-in resources and the program's icon
// from its window, so neither handle is needed. Both return 1 once the dialog has closed.

#include "aboutlib/AboutDialog.h"
#include "aboutlib/LogoDialog.h"

#include <QApplication>
#include <QPointer>

#define CORVANA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The widgets need the caller's application object; without one nothing is shown.
bool HasWidgetApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Runs the dialog and deletes it, unless its parent took it along while it was shown.
template <typename Dialog, typename SetupFunction>
void RunDialog(QWidget* parent, SetupFunction setup)
{
    QPointer<Dialog> dialog = new Dialog(parent);
    setup(*dialog);
    if (dialog)
        dialog->Show();
    delete dialog.data();
}

}  // namespace

CORVANA_EXPORT int vnShowMoxsAboutDialog(const char* programPath, int /*language*/, void* /*programInstance*/,
                                         QWidget* parent, void* /*module*/)
{
    if (!HasWidgetApplication())
        return 1;
    try {
        RunDialog<corvana::TAboutDialogInDll>(parent, [&](corvana::TAboutDialogInDll& dialog) {
            dialog.Setup(programPath);
        });
    } catch (...) {
        // Nothing may cross into the caller; the dialog has closed either way.
    }
    return 1;
}

CORVANA_EXPORT int vnShowCorvanaDialog(int displayMilliseconds, int language, const char* programPath,
                                       void* /*programInstance*/, QWidget* parent, void* /*module*/)
{
    if (!HasWidgetApplication())
        return 1;
    try {
        RunDialog<corvana::TLogoDialogInDll>(parent, [&](corvana::TLogoDialogInDll& dialog) {
            dialog.Setup(programPath, displayMilliseconds, language);
        });
    } catch (...) {
        // Nothing may cross into the caller; the dialog has closed either way.
    }
    return 1;
}
