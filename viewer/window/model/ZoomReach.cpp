/*
 * ViewsReached lists every pixel mode, view mode and zoom step that CheckPixelLimits and the zoom
 * lock allow for an image. For each one, Reached lays the view out at every view height up to the
 * tallest paint box. Along the way it collects the depth spans the scale labels and the rows the
 * pointer reads. WidestScaleLabelReached then measures these spans through the caller's function.
 * TImageReach compares equal on just the header fields these layouts read, the lock and the
 * tallest height.
 */
#include "viewer/window/model/ZoomReach.h"

#include "viewer/window/model/DepthNavigation.h"
#include "viewer/window/model/ViewModes.h"

#include <algorithm>
#include <tuple>

std::optional<TZoomLock> ZoomLockOf(const TViewChoices& choices)
{
    // A lock exists only for a positive lock digit, paired with whatever zoom step the view holds
    // now.
    if (choices.PixelOptionLock <= 0)
        return std::nullopt;
    return TZoomLock{choices.PixelOptionLock, choices.ZoomStep};
}

std::optional<TZoomLock> ZoomLockOnOpening(const TViewChoices& current,
                                           const std::optional<std::string>& documentOptionCode)
{
    if (!documentOptionCode)
        return ZoomLockOf(current);
    const TPixelOption option = ParsePixelOption(*documentOptionCode);
    // A document without a lock digit clears the lock, whereas no document at all keeps the
    // current one.
    if (option.PixelOptionLock <= 0 || !option.ZoomStep)
        return std::nullopt;
    return TZoomLock{option.PixelOptionLock, *option.ZoomStep};
}

bool TImageReach::operator==(const TImageReach& other) const
{
    // The header's values that the layouts, the scroll ranges and the angles read.
    const auto viewedOf = [](const tagMoxImageHeader& header) {
        return std::tuple(header.RecStart, header.RecEnd, header.TagStep, header.PixelLine, header.ExpandMode);
    };
    return viewedOf(Header) == viewedOf(other.Header) && Lock == other.Lock &&
           TallestPaintBox == other.TallestPaintBox;
}

namespace {

void Widen(std::optional<TDepthSpan>& span, const TDepthSpan& more)
{
    // The first span is taken as is; later ones widen it to the lowest First and the highest Last.
    if (!span)
        span = more;
    else
        span = TDepthSpan{std::min(span->First, more.First), std::max(span->Last, more.Last)};
}

// The views of one arrangement at every height up to the tallest. The scroll range and the
// scale's ticks follow the whole steps a view holds; the rows read follow every view height.
TReachedView Reached(const TImageReach& reach, TViewChoices choices)
{
    const tagMoxImageHeader& header = reach.Header;
    TReachedView reached;
    choices.PaintBoxHeight = reach.TallestPaintBox;
    reached.Choices = choices;
    reached.Layout = ComputeLayout(choices, header);
    // The margins do not depend on the paint box height, so margins + viewHeight yields each view
    // height exactly.
    const int margins = reached.Layout.TopMargin + reached.Layout.BottomMargin;
    const bool reads = choices.ViewMode == 0;

    std::optional<TDepthSpan> onGrid;
    std::optional<TDepthSpan> fromTop;
    std::optional<TViewRows> firstOnGrid;
    std::optional<TViewRows> firstFromTop;
    std::optional<TViewRows> deepest;
    double deepestRow = 0;
    std::optional<int> stepsMeasured;
    // Every height from 0 up to the tallest is laid out, so the cost grows with the tallest height
    // times the number of arrangements.
    for (int viewHeight = 0; viewHeight <= reached.Layout.ViewHeight; ++viewHeight) {
        choices.PaintBoxHeight = margins + viewHeight;
        const TViewLayout layout = ComputeLayout(choices, header);
        const TScrollRange range = UpdateScrollRange(
            {header.RecStart, header.RecEnd, layout.DepthStep, layout.PixelsPerStep, layout.ViewHeight, 0});
        std::optional<TScrollReach> scroll;
        if (range.Scroll)
            scroll = TScrollReach{{range.ScrollOrigin, layout.DepthStep}, range.Scroll->Maximum};
        // The range and the ticks change only with the whole steps the view holds.
        if (stepsMeasured != range.LargeChange) {
            stepsMeasured = range.LargeChange;
            Widen(scroll ? onGrid : fromTop, ScaleLabelSpan(layout, range.CurrentDepth, scroll));
        }
        if (!reads)
            continue;
        (scroll ? firstOnGrid : firstFromTop) = TViewRows{range.CurrentDepth, layout.ViewHeight};
        if (!scroll)
            continue;
        const double lastTop = scroll->Grid.DepthAt(scroll->LastPosition);
        // The bottom of the last scroll position's view: a DepthStep of 0.05 m per 100 pixels and
        // a height of 300 put it 0.15 m below lastTop.
        const double lastRow = lastTop + layout.ViewHeight * layout.DepthStep / layout.PixelsPerStep;
        // Only a strictly deeper bottom replaces the kept view, so on a tie the lower height
        // stays.
        if (!deepest || lastRow > deepestRow) {
            deepest = TViewRows{lastTop, layout.ViewHeight};
            deepestRow = lastRow;
        }
    }
    for (const auto& span : {onGrid, fromTop})
        if (span)
            reached.ScaleSpans.push_back(*span);
    for (const auto& rows : {firstOnGrid, firstFromTop, deepest})
        if (rows)
            reached.ReadingViews.push_back(*rows);
    return reached;
}

}  // namespace

std::vector<TReachedView> ViewsReached(const TImageReach& reach)
{
    std::vector<TReachedView> views;
    TViewChoices choices;
    choices.ImageOpen = true;
    choices.PixelOptionLock = reach.Lock ? reach.Lock->Digit : 0;
    for (const int pixelMode : {0, 1}) {
        const auto limits =
            CheckPixelLimits({true, pixelMode, 1, 0, choices.PixelOptionLock, reach.Header.PixelLine});
        choices.PixelMode = pixelMode;
        // Mode 2 is not listed because its margins sum to mode 1's at every zoom step.
        std::vector<int> viewModes{0};
        if (limits->ProjectionEnabled)
            viewModes.push_back(1);
        // A lock reaches its own step alone; otherwise steps run from 0, or from 1 when 2/1 is
        // forbidden, up to 3.
        const int firstStep = reach.Lock ? reach.Lock->ZoomStep : limits->Zoom21Enabled ? 0 : 1;
        const int lastStep = reach.Lock ? reach.Lock->ZoomStep : 3;
        for (const int viewMode : viewModes)
            for (int step = firstStep; step <= lastStep; ++step) {
                choices.ViewMode = viewMode;
                choices.ZoomStep = step;
                views.push_back(Reached(reach, choices));
            }
    }
    return views;
}

int WidestScaleLabelReached(const std::vector<TReachedView>& views, const TWidestScaleLabel& widestLabel)
{
    // With no spans at all, the result is 0.
    int widest = 0;
    for (const TReachedView& view : views)
        for (const TDepthSpan& span : view.ScaleSpans)
            for (int depthViewMode = 0; depthViewMode <= 3; ++depthViewMode)
                widest = std::max(widest, widestLabel(view.Layout, depthViewMode, span));
    return widest;
}
