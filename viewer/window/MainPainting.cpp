// The view's paint: everything is drawn from the window's state through the canvas, and every
// change of what the view shows asks for a repaint through InvalidateView.
#include "viewer/window/Main.h"

#include "viewer/document/Length.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/window/FormControls.h"

#include <QScrollArea>

TViewState TMainForm::ViewState()
{
    TViewState state;
    state.Layout = View.Layout;
    state.ViewMode = View.Choices.ViewMode;
    state.DepthViewMode = View.DepthViewMode;
    state.CurrentDepth = Files.CurrentDepth;
    state.RotAngle = Motion.Rotation.RotAngle;
    state.ScrollOrigin = Scrolling.ScrollOrigin;
    state.LabelsInFeet = CurrentLengthUnit() == kUnitFoot;
    state.Background = BackgroundForChoice(Overlays.BackgroundChoice).Image;
    state.BlackBackground = Overlays.BackgroundChoice == 2;
    if (Files.ImageOpen) {
        state.Header = Files.ImageHeader;
        state.Strips = &Opened.Strips;
        state.ImageFile = &Opened.File;
    }
    state.Document = mxrqManager_.get();
    return state;
}

void TMainForm::ImagePaint(platform::Canvas& canvas)
{
    const TViewState state = ViewState();
    canvas.SetBrushColor(state.Background);
    const platform::Size extent = canvas.Extent();
    canvas.FillRect({0, 0, extent.width, extent.height});
    TPaintHooks hooks;
    hooks.DrawOverlays = DrawOverlays;
    DrawView(canvas, state, hooks);
}

void TMainForm::InvalidateView()
{
    // After a strip read the next paint places the link buttons anew (the old ones move there).
    Image->update();
    ImageBox->viewport()->update();
}
