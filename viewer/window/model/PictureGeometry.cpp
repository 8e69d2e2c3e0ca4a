/*
 * Works out the paint's placements as plain numbers: rows skipped above the image, the 3D
 * picture's rectangle with its end cap and gauge, and the depth and azimuth scales. SkipScreenRows
 * feeds both SkipSourceRows and PlaceCylinder. DepthScaleSpan bounds DepthTicks, which
 * ScaleLabelSpan calls at depth zero to learn how much depth the scale covers. Fractional
 * positions are cut to whole pixels toward zero.
 */
#include "viewer/window/model/PictureGeometry.h"

#include "viewer/window/model/ViewNumbers.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

constexpr double kPi = 3.14159265;

int Truncated(double value)
{
    // The cast drops the fraction toward zero, so -2.7 gives -2, not -3.
    return static_cast<int>(value);
}

// Screen rows are a truncated decimal product: nudged first so 0.1 m at 1000 px/m is 100 rows.
// Depths from a damaged header can make the product huge: it saturates.
int TruncatedRows(double value)
{
    // A non-finite product, such as NaN or an infinity, gives 0 rows.
    return std::isfinite(value) ? TruncateNudged(value) : 0;
}

}  // namespace

int SkipScreenRows(const TViewLayout& layout, double currentDepth, double topDepth, double scrollOrigin)
{
    // The negated comparison also rejects a NaN step, not only zero or negative ones.
    if (currentDepth >= topDepth || !(layout.DepthStep > 0))
        return 0;
    // Top depth 12, scroll origin 10, depth step 0.5 and 20 px per step give 2 / 0.5 * 20 = 80
    // rows.
    const int skip = TruncatedRows((topDepth - scrollOrigin) * layout.PixelsPerStep / layout.DepthStep);
    // The clamp to 0..ProjectionHeight keeps the picture height left over from going negative.
    return std::max(0, std::min(skip, layout.ProjectionHeight));
}

int SkipSourceRows(int skip, int sourceRows, int projectionHeight)
{
    if (skip <= 0 || projectionHeight <= 0)
        return 0;
    // Multiplying in long long keeps skip times sourceRows from overflowing int: 80 of 400 screen
    // rows over 1000 source rows gives 200.
    return static_cast<int>(static_cast<long long>(skip) * sourceRows / projectionHeight);
}

TCylinderPlacement PlaceCylinder(const TViewLayout& layout, int skip)
{
    TCylinderPlacement place;
    const double offset = layout.Offset3D;
    const int width = layout.ImageWidth;
    // With a positive offset the cap lies above the picture, so the top moves up by the offset to
    // make room for it.
    place.Top = Truncated(layout.TopMargin + skip - (offset > 0 ? offset : 0));
    place.Height = layout.ProjectionHeight - skip;
    if (offset > 0) {
        const int y = place.Top;
        // The ellipse is twice the offset tall, and the cap rectangle is its upper half.
        place.CapEllipse = {0, y, width, Truncated(y + 2 * offset)};
        place.Cap = {0, y, width, Truncated(y + offset)};
        // A positive offset puts the gauge centre at the picture's bottom edge; otherwise it sits
        // at the top.
        place.GaugeCentreY = y + place.Height;
    } else {
        const int bottom = place.Top + place.Height;
        // With a negative offset the ellipse rises from the bottom edge: offset -10 and bottom 300
        // give an ellipse from 280 to 300 and a cap from 290 to 300.
        place.CapEllipse = {0, Truncated(bottom + 2 * offset), width, bottom};
        place.Cap = {0, Truncated(bottom + offset), width, bottom};
        place.GaugeCentreY = place.Top;
    }
    return place;
}

TGaugeShape GaugeShape(int imageWidth, double offset3D, int centreY, int rotation)
{
    // e is both the half width and the ellipse's horizontal radius, so x runs 0..2e. r, the
    // offset's magnitude, is the vertical radius.
    const double e = imageWidth * 0.5;
    const double c = centreY;
    const double r = std::abs(offset3D);
    // The rotation is converted from degrees to radians; the arrow's barbs lie 15 degrees either
    // side of the needle.
    const double theta = rotation * kPi / 180;
    const double turn = 15 * kPi / 180;
    auto point = [](double x, double y) { return TPoint{Truncated(x), Truncated(y)}; };
    TGaugeShape shape;
    shape.Ellipse = {0, Truncated(c - r), Truncated(2 * e), Truncated(c + r)};
    // The bar runs through the centre along theta at 0.3 of each radius, and the needle crosses it
    // at 0.95. At rotation 0 the bar is level and the tip points straight up at c - 0.95r.
    shape.BarFrom = point(e - 0.3 * e * std::cos(theta), c - 0.3 * r * std::sin(theta));
    shape.BarTo = point(e + 0.3 * e * std::cos(theta), c + 0.3 * r * std::sin(theta));
    shape.NeedleFrom = point(e - 0.95 * e * std::sin(theta), c + 0.95 * r * std::cos(theta));
    shape.NeedleTip = point(e + 0.95 * e * std::sin(theta), c - 0.95 * r * std::cos(theta));
    // The barbs sit at 0.4 of the radii, nearer the centre than the tip, so the lines from the tip
    // form the head.
    shape.ArrowLeft = point(e + 0.4 * e * std::sin(theta - turn), c - 0.4 * r * std::cos(theta - turn));
    shape.ArrowRight = point(e + 0.4 * e * std::sin(theta + turn), c - 0.4 * r * std::cos(theta + turn));
    return shape;
}

int DepthScaleSpan(const TViewLayout& layout)
{
    if (!(layout.PixelsPerStep > 0) || !std::isfinite(layout.PixelsPerStep))
        return 0;
    // Counts the whole steps that fit the scale height: 250 px at 40 px per step gives 6 steps, a
    // span of 240.
    const int steps = Truncated(layout.ScaleHeight / layout.PixelsPerStep);
    return Truncated(steps * layout.PixelsPerStep);
}

std::vector<TDepthTick> DepthTicks(const TViewLayout& layout, double currentDepth)
{
    std::vector<TDepthTick> ticks;
    const double step = layout.PixelsPerStep;
    if (!(step > 0) || !std::isfinite(step))
        return ticks;
    const double last = DepthScaleSpan(layout) / step;
    // With a span of 240 and 40 px per step, last is 6, so seven ticks fall at TopMargin plus 0,
    // 40, ... 240.
    for (int i = 0; i <= last; ++i)
        ticks.push_back({Truncated(i * step + layout.TopMargin), i * layout.DepthStep + currentDepth});
    return ticks;
}

TDepthSpan ScaleLabelSpan(const TViewLayout& layout, double currentDepth, const std::optional<TScrollReach>& scroll)
{
    // Ticks taken at depth 0 give how far the scale reaches below its first tick; that reach is
    // added below each end.
    const std::vector<TDepthTick> ticks = DepthTicks(layout, 0.0);
    const double below = ticks.empty() ? 0.0 : ticks.back().Depth;
    TDepthSpan span{currentDepth, currentDepth + below};
    if (scroll) {
        // The scroll grid's first position may lie shallower than the current view, and its last
        // position plus the scale's reach may lie deeper.
        span.First = std::min(span.First, scroll->Grid.DepthAt(0));
        span.Last = std::max(span.Last, scroll->Grid.DepthAt(scroll->LastPosition) + below);
    }
    return span;
}

std::vector<int> AzimuthTicks(int imageWidth, int expandMode)
{
    // Mode 0 gets quarter ticks. Every other mode, including values outside 1..4, gets one centre
    // tick.
    if (expandMode == 0)
        return {imageWidth / 4, imageWidth / 2, 3 * imageWidth / 4};
    return {imageWidth / 2};
}

std::vector<TAzimuthLabel> AzimuthLabels(int imageWidth, int expandMode, int dirCtrlMode)
{
    // Letters round the hole from the left edge: S W N E for the compass, D L U R for the
    // gravity ball; the half views start one letter further on each.
    const std::string_view ring = dirCtrlMode == 0 ? "SWNE" : "DLUR";
    auto letter = [&](int index) { return ring[static_cast<std::size_t>(index % 4)]; };
    const int w = imageWidth;
    if (expandMode == 0)
        return {{0, letter(0)}, {w / 4, letter(1)}, {w / 2, letter(2)}, {3 * w / 4, letter(3)}, {w, letter(4)}};
    // Modes outside 0..4 get no letters.
    if (expandMode < 1 || expandMode > 4)
        return {};
    const int first = expandMode;  // north view starts at W, east at N, south at E, west at S
    // Mode 2 with the compass gives N at 0, E at the middle and S at the right edge.
    return {{0, letter(first)}, {w / 2, letter(first + 1)}, {w, letter(first + 2)}};
}
