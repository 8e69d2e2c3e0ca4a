// The view's geometry and the choices behind it: zoom, view mode, scale or pixel mode, the
// limits a large image puts on them and the document's pixel option; the menus and the title
// that follow them.
#include "viewer/window/Main.h"

#include "platform/ui/QtStrings.h"
#include "platform/ui/Cursor.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/window/FormControls.h"
#include "viewer/window/model/DepthNavigation.h"
#include "viewer/window/model/PanelFit.h"
#include "viewer/window/model/ZoomReach.h"
#include "viewer/window/model/ViewModes.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <QMenu>
#include <QScrollArea>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <array>

void TMainForm::UpdateLayout()
{
    View.Choices.ImageOpen = Files.ImageOpen;
    View.Choices.PaintBoxHeight = Image->height();
    View.Layout = ComputeLayout(View.Choices, Files.ImageHeader);
    // The range first: the view takes its place on the new grid, whose labels the scale
    // measures, and the strip is read once, there.
    if (Files.ImageOpen)
        UpdateScrollRange(LayoutPositionToKeep(Files.CurrentDepth, Files.ImageHeader.RecStart, View.Layout.DepthStep));
    FitDepthScale(View.Layout, DepthScaleLabelWidth());
    SetOverlayGeometry();
    FitPaintBox();
    if (Files.ImageOpen) {
        if (View.Layout.HasViewArea())
            LoadImageStrip();
        else
            CloseImage();
        UpdateViewMenus();
    }
    // The readings of another grid or view height, and the depth scale's width, move the
    // column's needs and room.
    FitColumn();
}

int TMainForm::DepthScaleLabelWidth()
{
    platform::Bitmap measure(1, 1);
    TViewState state = ViewState();
    if (!Files.ImageOpen)
        return WidestDepthScaleLabel(measure.GetCanvas(), state, ScaleLabelSpan(View.Layout, Files.CurrentDepth, {}));
    // The scale is as wide in every mode, depth mode, zoom and height, so that none of them
    // moves the picture; another document may adjust the depths to other labels.
    const TImageReach reach = OpenImageReach();
    if (scaleRoom_ && scaleRoom_->MeasuredFor == reach && scaleRoom_->DocumentLoads == overlayDocumentLoads_)
        return scaleRoom_->LabelWidth;
    const int width = WidestScaleLabelReached(
        ViewsReached(reach), [&](const TViewLayout& layout, int depthViewMode, const TDepthSpan& span) {
            state.Layout = layout;
            state.DepthViewMode = depthViewMode;
            return WidestDepthScaleLabel(measure.GetCanvas(), state, span);
        });
    scaleRoom_ = TMeasuredScaleRoom{reach, overlayDocumentLoads_, width};
    return width;
}

TImageReach TMainForm::OpenImageReach()
{
    return {Files.ImageHeader, ZoomLockOf(View.Choices), TallestPaintBox()};
}

int TMainForm::TallestPaintBox()
{
    const QScreen* screens = screen();
    const int beside = frameGeometry().height() - Image->height();
    const int onScreens = screens != nullptr ? screens->availableVirtualGeometry().height() - beside : 0;
    // Only ever taller: a window made lower again keeps the room it had, and moves nothing.
    tallestPaintBox_ = std::max({tallestPaintBox_, Image->height(), onScreens});
    return tallestPaintBox_;
}

std::string TMainForm::ReadingRoom()
{
    // The panel's file is measured as opening it will view it, so that opening it moves
    // nothing; the open image while the panel shows its header or none.
    std::optional<TImageReach> reach;
    if (panelFile_ && !(Files.ImageOpen && panelFile_->Path == Files.ImagePath))
        reach = TImageReach{Files.ListHeader, ZoomLockOnOpening(View.Choices, panelFile_->DocumentCode),
                            TallestPaintBox()};
    else if (Files.ImageOpen)
        reach = OpenImageReach();
    if (!reach)
        return {};
    // Every row of every view is measured: not again for a change that reaches no other.
    if (readingRoom_ && readingRoom_->MeasuredFor == *reach)
        return readingRoom_->Reading;
    // Thousands of readings are ranked: by their characters' advances (digits, signs and
    // letters that set side by side), each taken from the font once.
    const QFontMetricsF metrics(Loc1->font());
    std::array<std::optional<qreal>, 256> advances;
    const auto textWidth = [&](const std::string& text) {
        qreal width = 0;
        for (const char c : text) {
            auto& advance = advances[static_cast<unsigned char>(c)];
            if (!advance)
                advance = metrics.horizontalAdvance(QLatin1Char(c));
            width += *advance;
        }
        return qRound(width * 64);
    };
    const std::string widest = WidestReadingReached(ViewsReached(*reach), reach->Header.ExpandMode, textWidth);
    readingRoom_ = TMeasuredReadingRoom{*reach, widest};
    return widest;
}

void TMainForm::RefitDepthScale()
{
    TViewLayout fitted = ComputeLayout(View.Choices, Files.ImageHeader);
    FitDepthScale(fitted, DepthScaleLabelWidth());
    if (fitted.ScaleWidth != View.Layout.ScaleWidth)
        UpdateLayout();
    else
        FitPaintBox();
}

void TMainForm::ImageBoxResize()
{
    StopAutoScroll();
    Image->resize(Image->width(), std::max(0, ImageBox->height() - 20));
    UpdateLayout();
    if (!Files.Opening) {
        InvalidateView();
        platform::SetScreenCursor(platform::ScreenCursor::Default);
    }
}

void TMainForm::ZoomClick(int step)
{
    StopAutoScroll();
    const auto buttons = ZoomClickButtons(step, View.Choices.ZoomStep, View.Zoom21Enabled);
    if (!buttons)
        return;
    ZoomUp->setEnabled(buttons->ZoomUpEnabled);
    ZoomDown->setEnabled(buttons->ZoomDownEnabled);
    View.Choices.ZoomStep = step;
    ShowChoiceMarks();
    UpdateLayout();
    InvalidateView();
    platform::SetScreenCursor(platform::ScreenCursor::Default);
}

void TMainForm::mvZoomClick()
{
    if (const auto* item = qobject_cast<const QAction*>(sender()))
        ZoomClick(Tag(item));
}

void TMainForm::ZoomUpClick()
{
    ZoomClick(ZoomUpStep(View.Choices.ZoomStep, View.Zoom21Enabled));
}

void TMainForm::ZoomDownClick()
{
    ZoomClick(ZoomDownStep(View.Choices.ZoomStep));
}

void TMainForm::SetViewMode(int mode)
{
    StopAutoScroll();
    if (mode == View.Choices.ViewMode)
        return;
    View.Choices.ViewMode = mode;
    const TViewModeMenus menus = ViewModeMenus(mode, Files.ImageOpen);
    for (const char* name : {"mvRotation", "mvAutoRotation"})
        MenuItem(name)->setEnabled(menus.Rotation);
    RotLeftButton->setEnabled(menus.Rotation);
    RotRightButton->setEnabled(menus.Rotation);
    if (menus.AutoScroll)
        MenuItem("mvAutoScroll")->setEnabled(*menus.AutoScroll);
    UpdateLayout();
    InvalidateView();
    platform::SetScreenCursor(platform::ScreenCursor::Default);
}

void TMainForm::mvExpandModeClick()
{
    SetViewMode(0);
}

void TMainForm::mvOuterModeClick()
{
    SetViewMode(1);
}

void TMainForm::mvInnerModeClick()
{
    SetViewMode(2);
}

void TMainForm::moScaleTypeClick()
{
    SetPixelMode(0);
}

void TMainForm::moPixelTypeClick()
{
    SetPixelMode(1);
}

void TMainForm::SetPixelMode(int mode)
{
    StopAutoScroll();
    View.Choices.PixelMode = mode;
    CheckPixelLimits();
    UpdateTitle();
    UpdateLayout();
    InvalidateView();
    platform::SetScreenCursor(platform::ScreenCursor::Default);
}

void TMainForm::CheckPixelMode()
{
    View.Choices.PixelMode = ::CheckPixelMode(View.Choices.PixelMode, Files.ImageHeader);
}

bool TMainForm::CheckPixelLimits()
{
    const auto limits = ::CheckPixelLimits({Files.ImageOpen, View.Choices.PixelMode, View.Choices.ZoomStep,
                                            View.Choices.ViewMode, View.Choices.PixelOptionLock,
                                            Files.ImageHeader.PixelLine});
    if (!limits)
        return false;
    View.Choices.ZoomStep = limits->ZoomStep;
    View.Choices.ViewMode = limits->ViewMode;
    View.Zoom21Enabled = limits->Zoom21Enabled;
    View.ProjectionEnabled = limits->ProjectionEnabled;
    MenuItem("N211")->setEnabled(limits->Zoom21Enabled);
    ZoomUp->setEnabled(limits->ZoomUpEnabled);
    UpdateViewMenus();
    ShowChoiceMarks();
    return limits->Changed;
}

void TMainForm::UpdateViewMenus()
{
    // Without a strip there is nothing to roll into a cylinder or to scroll.
    const bool stripMade = Opened.Strips.HasPicture();
    const auto states = ::UpdateViewMenus(Files.ImageOpen, View.ProjectionEnabled && stripMade, View.Choices.ViewMode);
    if (!states)
        return;
    for (const char* name : {"mvRotation", "mvAutoRotation"})
        MenuItem(name)->setEnabled(states->Rotation);
    RotLeftButton->setEnabled(states->Rotation);
    RotRightButton->setEnabled(states->Rotation);
    MenuItem("mvAutoScroll")->setEnabled(states->AutoScroll);
    for (const char* name : {"mvOuterMode", "mvInnerMode"})
        MenuItem(name)->setEnabled(states->CylinderViews);
    ImageOuterButton->setEnabled(states->CylinderViews);
    ImageInnerButton->setEnabled(states->CylinderViews);
}

void TMainForm::UpdateTitle()
{
    setWindowTitle(platform::ToQString(WindowTitle(View.Choices.PixelMode, Files.ImageOpen, Files.ImagePath)));
}

void TMainForm::ApplyPixelOption()
{
    if (mxrqManager_ == nullptr)
        return;
    const TPixelOption option = ParsePixelOption(mxrqManager_->OptionCode);
    View.Choices.PixelOptionLock = option.PixelOptionLock;
    if (option.PixelMode)
        View.Choices.PixelMode = 1;
    const bool zoomFree = option.PixelOptionLock == 0;
    if (!zoomFree && option.ZoomStep) {
        // The opening lays the view out next; the zoom is taken without a layout of its own.
        View.Choices.ZoomStep = *option.ZoomStep;
    }
    ZoomUp->setEnabled(zoomFree);
    ZoomDown->setEnabled(zoomFree);
    for (const char* name : {"mvZoom", "ZoomUpDumm", "ZoomDownDumm"})
        MenuItem(name)->setEnabled(zoomFree);
}

void TMainForm::ShowChoiceMarks()
{
    const auto mark = [this](const char* name, bool on) { MenuItem(name)->setChecked(on); };
    for (const char* name : {"N211", "N111", "N121", "N151"})
        mark(name, Tag(MenuItem(name)) == View.Choices.ZoomStep);
    SetTag(MenuItem("mvZoom"), View.Choices.ZoomStep);
    const char* const modes[] = {"mvExpandMode", "mvOuterMode", "mvInnerMode"};
    QToolButton* const modeButtons[] = {ImageFlatButton, ImageOuterButton, ImageInnerButton};
    for (int mode = 0; mode < 3; ++mode) {
        mark(modes[mode], View.Choices.ViewMode == mode);
        // An exclusive group refuses to lose its checked button; checking the right one moves it.
        if (View.Choices.ViewMode == mode)
            modeButtons[mode]->setChecked(true);
    }
    mark("moScaleType", View.Choices.PixelMode == 0);
    mark("moPixelType", View.Choices.PixelMode == 1);
    const char* const depthModes[] = {"moRecordOnly", "moBoth", "moAdjustOnly", "moRecordAndElv"};
    for (int mode = 0; mode < 4; ++mode)
        mark(depthModes[mode], View.DepthViewMode == mode);
    for (QAction* item : SubMenu("moMonitorSetting")->actions())
        if (item->isCheckable() && Tag(item) == Display.MonitorSet)
            item->setChecked(true);
    ShowOverlayMarks();
}
