/*
 * Turns depths into scroll bar positions and back on a grid of an origin plus whole multiples of
 * DepthStep. UpdateScrollRange works out the origin, the steps in one view and the last position,
 * then clamps the position to keep and reads the depth back from the grid. LayoutPositionToKeep
 * uses the same origin rule, so a relayout lands on the same depth. The paging helpers clamp a
 * target into the bar's range. The scroll-code and box functions decide what a drag or a release
 * does and where the depth box stands.
 */
#include "viewer/window/model/DepthNavigation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "viewer/window/model/ViewNumbers.h"

int TDepthGrid::PositionAt(double depth) const
{
    // A zero, negative or NaN step maps every depth to position 0.
    if (!(Step > 0))
        return 0;
    return std::max(TruncateNudged((depth - Origin) / Step), 0);
}

double ScrollOriginFor(double topDepth, double depthStep)
{
    const double whole = std::trunc(topDepth);
    if (std::fabs(topDepth - whole) <= 0.0001 || !(depthStep > 0))
        return topDepth;
    // trunc rounds toward zero, so a negative top counts from the metre below it: -1.35 counts
    // from -2.
    const double metreBelow = topDepth > 0 ? whole : whole - 1;
    const double centimetres = (topDepth - metreBelow) * 100;
    // Example: a top of 12.37 and a step of 0.05 give 37 cm / 5 cm, truncated to 7, so the origin
    // is 12.35.
    return metreBelow + TruncateNudged(centimetres / (depthStep * 100)) * depthStep;
}

TScrollRange UpdateScrollRange(const TScrollRangeInput& input)
{
    TScrollRange range;
    range.ScrollOrigin = ScrollOriginFor(input.TopDepth, input.DepthStep);
    range.CurrentDepth = range.ScrollOrigin;
    range.LargeChange =
        input.PixelsPerStep > 0 ? TruncateToInt(input.ViewHeight / input.PixelsPerStep) : 0;
    const double lastPosition = input.DepthStep > 0
        ? (input.BottomDepth - range.ScrollOrigin) / input.DepthStep - range.LargeChange + 1
        : -1;
    // The negated test also takes NaN, and a zero step gives -1. An image that fits into one view
    // shows from its own top rather than from the grid origin.
    if (!(lastPosition >= 0)) {
        range.CurrentDepth = input.TopDepth;
        return range;
    }
    TDepthScrollState scroll;
    scroll.Enabled = true;
    scroll.Maximum = TruncateNudged(lastPosition);
    scroll.Position = std::clamp(input.PositionToKeep, 0, scroll.Maximum);
    scroll.LargeChange = range.LargeChange;
    range.CurrentDepth = TDepthGrid{range.ScrollOrigin, input.DepthStep}.DepthAt(scroll.Position);
    range.Scroll = scroll;
    return range;
}

bool IsStartDepthInImage(double depth, double topDepth, double bottomDepth)
{
    constexpr double kHalfTag = 0.000005;
    return depth >= topDepth - kHalfTag && depth < bottomDepth - kHalfTag;
}

int LayoutPositionToKeep(double currentDepth, double topDepth, double depthStep)
{
    return TDepthGrid{ScrollOriginFor(topDepth, depthStep), depthStep}.PositionAt(currentDepth);
}

namespace {

std::optional<int> MoveTo(const TDepthScrollState& scroll, std::int64_t position)
{
    if (!scroll.Enabled)
        return std::nullopt;
    // Positions arrive widened to 64 bits, so Position plus LargeChange cannot overflow before the
    // clamp.
    return static_cast<int>(std::clamp<std::int64_t>(position, 0, scroll.Maximum));
}

}  // namespace

std::optional<int> PreviousPagePosition(const TDepthScrollState& scroll)
{
    return MoveTo(scroll, static_cast<std::int64_t>(scroll.Position) - scroll.LargeChange);
}

std::optional<int> NextPagePosition(const TDepthScrollState& scroll)
{
    return MoveTo(scroll, static_cast<std::int64_t>(scroll.Position) + scroll.LargeChange);
}

std::optional<int> TopPosition(const TDepthScrollState& scroll) { return MoveTo(scroll, 0); }

std::optional<int> BottomPosition(const TDepthScrollState& scroll)
{
    return MoveTo(scroll, scroll.Maximum);
}

std::optional<double> DepthForScrollChange(const TDepthGrid& grid, int position,
                                           double currentDepth, bool changeLocked)
{
    if (changeLocked)
        return std::nullopt;
    const double depth = grid.DepthAt(position);
    // An exact compare: a depth differing only by rounding still counts as a change.
    if (depth == currentDepth)
        return std::nullopt;
    return depth;
}

TScrollCodeAction DepthScrollAction(int scrollCode)
{
    TScrollCodeAction action;
    switch (scrollCode) {
    case kScrollThumbTrack:
        action.ShowDepth = true;
        action.DepthBoxVisible = true;
        action.ScrollChangeLocked = true;
        action.FollowThumb = true;
        break;
    case kScrollEndScroll:
        action.ShowDepth = true;
        action.CallChange = true;
        action.FollowThumb = true;
        break;
    default:
        action.CallChange = true;
        break;
    }
    return action;
}

std::optional<TBoxPlace> DepthBoxPlace(int scrollBarHeight, int boxHeight, int boxWidth,
                                       int imageBoxWidth, int position, int maximum)
{
    if (maximum == 0)
        return std::nullopt;
    // Example: a 300-pixel bar and a 20-pixel box leave 260 pixels of travel, so position 50 of
    // 100 puts the box top at 130.
    const std::int64_t travel = static_cast<std::int64_t>(scrollBarHeight) - boxHeight - 20;
    TBoxPlace place;
    place.Top = static_cast<int>(travel * position / maximum);
    place.Left = imageBoxWidth - boxWidth - 10;
    return place;
}
