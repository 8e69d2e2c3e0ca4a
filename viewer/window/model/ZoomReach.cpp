#include "viewer/window/model/ZoomReach.h"

#include "viewer/window/model/DepthNavigation.h"
#include "viewer/window/model/ViewModes.h"

TImageView ViewOnOpening(const TImageView& current, const tagMoxImageHeader& header)
{
    TImageView opened = current;
    TViewChoices& choices = opened.Choices;
    choices.ImageOpen = true;
    choices.PixelMode = CheckPixelMode(choices.PixelMode, header);
    const auto limits = CheckPixelLimits(
        {true, choices.PixelMode, choices.ZoomStep, choices.ViewMode, choices.PixelOptionLock, header.PixelLine});
    choices.ZoomStep = limits->ZoomStep;
    choices.ViewMode = limits->ViewMode;
    opened.Zoom21Enabled = limits->Zoom21Enabled;
    return opened;
}

namespace {

std::vector<int> ReachableZoomSteps(const TImageView& view)
{
    if (view.Choices.PixelOptionLock > 0)
        return {view.Choices.ZoomStep};
    std::vector<int> steps;
    for (int step = view.Zoom21Enabled ? 0 : 1; step <= 3; ++step)
        steps.push_back(step);
    return steps;
}

}  // namespace

std::vector<TZoomViews> ViewsOverZooms(const TImageView& view, const tagMoxImageHeader& header)
{
    std::vector<TZoomViews> zooms;
    for (const int step : ReachableZoomSteps(view)) {
        TViewChoices choices = view.Choices;
        choices.ZoomStep = step;
        choices.ImageOpen = true;
        TZoomViews zoom;
        zoom.ZoomStep = step;
        zoom.Layout = ComputeLayout(choices, header);
        const TScrollRange range = UpdateScrollRange(
            {header.RecStart, header.RecEnd, zoom.Layout.DepthStep, zoom.Layout.PixelsPerStep, zoom.Layout.ViewHeight, 0});
        zoom.FirstTop = range.CurrentDepth;
        if (range.Scroll)
            zoom.Scroll = TScrollReach{{range.ScrollOrigin, zoom.Layout.DepthStep}, range.Scroll->Maximum};
        zooms.push_back(zoom);
    }
    return zooms;
}
