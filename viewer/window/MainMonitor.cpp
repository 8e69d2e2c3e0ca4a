// The strip behind the view and its colours: loading and reading it through the strip model,
// the brightness menu, the monitor-setting menu and the gamma test.
#include "viewer/window/Main.h"

#include "platform/system/Messages.h"
#include "platform/ui/Cursor.h"
#include "viewer/window/FormControls.h"
#include "viewer/window/MonSet.h"
#include "viewer/window/model/MonitorSettings.h"

#include <QAction>
#include <QMenu>

// Gathers the display settings that strip reading needs. Monitor points at the form's own member
// rather than a copy, so later changes to it are seen through this value.
TStripColours TMainForm::StripColours() const
{
    TStripColours colours;
    colours.Brightness = Display.Brightness;
    colours.MonitorSet = Display.MonitorSet;
    colours.Monitor = &Display.Monitor;
    colours.Background = BackgroundForChoice(Overlays.BackgroundChoice).Box;
    return colours;
}

// Sets StripReread and passes the current view choices to the global LoadImageStrip; the :: prefix
// picks the free function rather than this member. The result of that call is returned unchanged.
int TMainForm::LoadImageStrip()
{
    const TStripChoices choices{View.Choices.ZoomStep, View.Choices.PixelMode, View.Choices.ViewMode,
                                View.ProjectionEnabled};
    Overlays.StripReread = true;
    return ::LoadImageStrip(Opened.Strips, Opened.File, Files.ImagePath, choices, View.Layout, Files.ImageHeader,
                            StripColours(), Files.CurrentDepth);
}

// Also marks the strip as reread, then calls the free function at the given depth.
void TMainForm::ReadStripAt(double depth)
{
    Overlays.StripReread = true;
    ::ReadStripAt(Opened.Strips, Opened.File, Files.ImageHeader, StripColours(), depth);
}

void TMainForm::CloseImage()
{
    ::CloseImage(Opened.Strips, Opened.File);
}

// While Files.Opening is set, only the reread happens; there is no repaint and no cursor reset.
void TMainForm::RereadAndShow()
{
    StopAutoScroll();
    ReadStripAt(Files.CurrentDepth);
    if (Files.Opening)
        return;
    InvalidateView();
    platform::SetScreenCursor(platform::ScreenCursor::Default);
}

void TMainForm::mvbBrightnessClick()
{
    Display.Brightness = BrightenedBy(Display.Brightness);
    RereadAndShow();
}

void TMainForm::mvbDefaultClick()
{
    // 0 is the default brightness.
    Display.Brightness = 0;
    RereadAndShow();
}

void TMainForm::mvbDarknessClick()
{
    Display.Brightness = DarkenedBy(Display.Brightness);
    RereadAndShow();
}

void TMainForm::momSelectClick()
{
    StopAutoScroll();
    // The item that sent triggered; with no QAction sender, nothing is selected.
    auto* item = qobject_cast<QAction*>(sender());
    if (item == nullptr)
        return;
    SelectMonitorItem(item);
    if (MonitorChoiceRereads(Files.ImageOpenedOnce))
        RereadAndShow();
}

void TMainForm::SelectMonitorItem(QAction* item)
{
    // The item's tag is the monitor set index: 0 for momNone up to 7 for momAdj6.
    Display.MonitorSet = Tag(item);
    item->setChecked(true);
    LoadMonitorRatios();
}

void TMainForm::LoadMonitorRatios()
{
    ::LoadMonitorRatios(Display.Monitor, Display.MonitorSet);
}

void TMainForm::momGammaClick()
{
    StopAutoScroll();
    platform::Message advice;
    advice.text = platform::ScreenText::FromCp932(kGammaAdviceMessage);
    advice.defaultCaption = true;
    platform::ShowMessage(advice);
    if (AskMonitorGamma(this, Display.Monitor) && GammaChoiceRereads(Files.ImageOpenedOnce, Display.MonitorSet))
        RereadAndShow();
}

// The items after momSep1 are the radio items. The one whose tag equals the stored MonitorSet is
// selected, or the first after the separator when none matches; a stored set of 9, for example,
// falls back to momNone.
void TMainForm::SelectStoredMonitorItem()
{
    const QList<QAction*> items = SubMenu("moMonitorSetting")->actions();
    const auto separator = std::find_if(items.begin(), items.end(), [](const QAction* item) {
        return item->objectName() == "momSep1";
    });
    // With no separator, or nothing after it, there is no item to select.
    if (separator == items.end() || separator + 1 == items.end())
        return;
    const auto match = std::find_if(separator + 1, items.end(), [this](const QAction* item) {
        return Tag(item) == Display.MonitorSet;
    });
    SelectMonitorItem(match != items.end() ? *match : *(separator + 1));
}
