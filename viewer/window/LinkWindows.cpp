/*
 * Provides the factory that the document front end calls to open link windows, together with the
 * error guard their steps run under. A picture window is created on the heap and shown modelessly,
 * and frees itself when closed. A media window is owned by a unique_ptr and run modally with exec,
 * so it is destroyed when exec returns. Failures go to the installed reporter, or to the exception
 * box when none is installed.
 */
#include "viewer/window/LinkWindows.h"

#include "platform/ui/ExceptionBox.h"
#include "viewer/document/LinkWindowFactory.h"
#include "viewer/window/ImgPly.h"
#include "viewer/window/Main.h"
#include "viewer/window/MdaPly.h"

#include <memory>
#include <utility>

namespace {

LinkErrorReporter& Reporter()
{
    // A function-local static is constructed on first use, so the reporter exists before any step
    // or installer reaches it.
    static LinkErrorReporter reporter;
    return reporter;
}

class TLinkWindows : public TLinkWindowFactory {
public:
    void ShowPictureWindow(TMainForm* owner, int linkNumber) override
    {
        auto* form = new TImagePlayerForm(owner);
        ImagePlayerForm = form;
        form->LinkNo = linkNumber;
        form->show();
    }

    void ShowMediaWindow(TMainForm* owner, int linkNumber) override
    {
        const std::unique_ptr<TMediaPlayerForm> form = std::make_unique<TMediaPlayerForm>(owner);
        MediaPlayerForm = form.get();
        form->LinkNo = linkNumber;
        form->exec();
    }
};

}  // namespace

TLinkWindowFactory* InstallLinkWindows()
{
    // The factory is static so the pointer handed to InstallLinkWindowFactory stays valid for the
    // rest of the program.
    static TLinkWindows factory;
    return InstallLinkWindowFactory(&factory);
}

void RunLinkWindowStep(const std::function<void()>& step)
{
    const LinkErrorReporter& reporter = Reporter();
    // An empty reporter falls back to the exception box on each call, so installing an empty
    // function restores the default.
    platform::RunGuarded(step, reporter ? reporter : LinkErrorReporter(platform::ShowExceptionBox));
}

LinkErrorReporter InstallLinkErrorReporter(LinkErrorReporter reporter)
{
    // Swaps in the new reporter and hands back the old one, so a test can put it back when it
    // finishes.
    return std::exchange(Reporter(), std::move(reporter));
}
