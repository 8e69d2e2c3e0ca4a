// The views of an image as the commands reach them: every pixel mode, view mode and zoom step
// its size and its document allow, at every height of the window, and the zoom a file opened
// next keeps fixed.
#include "viewer/window/model/ZoomReach.h"

#include "MetreViews.h"
#include "viewer/window/model/PanelFit.h"
#include "viewer/window/model/DepthNavigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <tuple>

namespace {

using Arrangement = std::tuple<int, int, int>;  // pixel mode, view mode, zoom step

std::set<Arrangement> Arrangements(const std::vector<TReachedView>& views)
{
    std::set<Arrangement> found;
    for (const TReachedView& view : views)
        found.insert({view.Choices.PixelMode, view.Choices.ViewMode, view.Choices.ZoomStep});
    return found;
}

std::set<Arrangement> Every(std::initializer_list<int> pixelModes, std::initializer_list<int> viewModes,
                            std::initializer_list<int> zoomSteps)
{
    std::set<Arrangement> every;
    for (const int pixelMode : pixelModes)
        for (const int viewMode : viewModes)
            for (const int zoomStep : zoomSteps)
                every.insert({pixelMode, viewMode, zoomStep});
    return every;
}

std::set<Arrangement> Joined(std::set<Arrangement> first, const std::set<Arrangement>& second)
{
    first.insert(second.begin(), second.end());
    return first;
}

// Both pixel modes whatever the view stands in; in pixel mode more than 1440 pixels a turn forbid
// 2/1 and 1440 or more the 3D views; a document's zoom is the only one.
TEST(ZoomReach, ArrangementsAreThoseTheCommandsReach)
{
    struct Case {
        const char* name;
        TImageReach reach;
        std::set<Arrangement> expected;
    };
    const Case cases[] = {
        {"360 pixels a turn", Reach(Metre()), Every({0, 1}, {0, 1}, {0, 1, 2, 3})},
        {"1440 pixels a turn", Reach(Metre(10.0, 100, 1440)),
         Joined(Every({0}, {0, 1}, {0, 1, 2, 3}), Every({1}, {0}, {0, 1, 2, 3}))},
        {"1441 pixels a turn", Reach(Metre(10.0, 100, 1441)),
         Joined(Every({0}, {0, 1}, {0, 1, 2, 3}), Every({1}, {0}, {1, 2, 3}))},
        {"zoom fixed at 1/2", Reach(Metre(), 880, TZoomLock{2, 2}), Every({0, 1}, {0, 1}, {2})},
        {"zoom fixed at 1/5, 1441 pixels", Reach(Metre(10.0, 100, 1441), 880, TZoomLock{5, 3}),
         Joined(Every({0}, {0, 1}, {3}), Every({1}, {0}, {3}))},
    };
    for (const Case& row : cases)
        EXPECT_EQ(Arrangements(ViewsReached(row.reach)), row.expected) << row.name;
}

// A document beside the file fixes the zoom its option code names, or frees it; without one the
// zoom fixed for the image before stays fixed.
TEST(ZoomReach, ZoomLockOnOpeningIsTheDocumentsOrTheOneBefore)
{
    TViewChoices free;
    TViewChoices locked;
    locked.PixelOptionLock = 5;
    locked.ZoomStep = 3;
    struct Case {
        const char* name;
        const TViewChoices& current;
        std::optional<std::string> code;
        std::optional<TZoomLock> expected;
    };
    const Case cases[] = {
        {"PIXEL_PIXEL2", free, "PIXEL_PIXEL2", TZoomLock{2, 2}},
        {"pixel_pixel5 after a lock", locked, "pixel_pixel5", TZoomLock{5, 3}},
        {"PIXEL_PIXEL1", free, "PIXEL_PIXEL1", TZoomLock{1, 1}},
        {"PIXEL_PIXEL3 frees", locked, "PIXEL_PIXEL3", std::nullopt},
        {"an empty code frees", locked, "", std::nullopt},
        {"no document keeps the lock", locked, std::nullopt, TZoomLock{5, 3}},
        {"no document, no lock", free, std::nullopt, std::nullopt},
    };
    for (const Case& row : cases)
        EXPECT_EQ(ZoomLockOnOpening(row.current, row.code), row.expected) << row.name;
}

// The views the window shows at one paint box height: the first one and, while the bar scrolls,
// the last one, as the window lays them out.
struct ViewsAtHeight {
    TViewLayout layout;
    double firstTop = 0;
    std::optional<double> lastTop;
};

ViewsAtHeight AtHeight(const TImageReach& reach, TViewChoices choices, int paintBoxHeight)
{
    choices.PaintBoxHeight = paintBoxHeight;
    ViewsAtHeight views;
    views.layout = ComputeLayout(choices, reach.Header);
    const TScrollRange range = UpdateScrollRange({reach.Header.RecStart, reach.Header.RecEnd, views.layout.DepthStep,
                                                  views.layout.PixelsPerStep, views.layout.ViewHeight, 0});
    views.firstTop = range.CurrentDepth;
    if (range.Scroll)
        views.lastTop = TDepthGrid{range.ScrollOrigin, views.layout.DepthStep}.DepthAt(range.Scroll->Maximum);
    return views;
}

bool InSomeSpan(const std::vector<TDepthSpan>& spans, double depth)
{
    return std::any_of(spans.begin(), spans.end(),
                       [&](const TDepthSpan& span) { return depth >= span.First - 1e-9 && depth <= span.Last + 1e-9; });
}

// Images whose views differ with the height: one ending at 9,999.998 m, whose last views reach
// 10,000 m at some heights only; a short one that a tall window shows whole, with rows below it.
const tagMoxImageHeader kDeep = [] {
    tagMoxImageHeader header = Metre(9990.0, 200);
    header.RecEnd = 9999.998;
    return header;
}();
const tagMoxImageHeader kShort = [] {
    tagMoxImageHeader header = Metre(99.6);
    header.RecEnd = 99.7;
    return header;
}();

// At every height up to the tallest, each label the scale writes in the first and the last view
// lies in a span, and the deepest of them ends one.
TEST(ZoomReach, ScaleSpansHoldTheLabelsOfEveryHeight)
{
    for (const tagMoxImageHeader& header : {Metre(), kDeep, kShort}) {
        const TImageReach reach = Reach(header, 1500);
        for (const TReachedView& view : ViewsReached(reach)) {
            const std::string where = std::to_string(header.RecStart) + " m, pixel mode " +
                                      std::to_string(view.Choices.PixelMode) + ", view mode " +
                                      std::to_string(view.Choices.ViewMode) + ", zoom " +
                                      std::to_string(view.Choices.ZoomStep);
            double deepest = -std::numeric_limits<double>::infinity();
            for (int height = 0; height <= reach.TallestPaintBox; ++height) {
                const ViewsAtHeight views = AtHeight(reach, view.Choices, height);
                for (const std::optional<double> top : {std::optional(views.firstTop), views.lastTop}) {
                    if (!top)
                        continue;
                    for (const TDepthTick& tick : DepthTicks(views.layout, *top)) {
                        EXPECT_TRUE(InSomeSpan(view.ScaleSpans, tick.Depth)) << where << ", " << height << " high: " << tick.Depth;
                        deepest = std::max(deepest, tick.Depth);
                    }
                }
            }
            double last = -std::numeric_limits<double>::infinity();
            for (const TDepthSpan& span : view.ScaleSpans)
                last = std::max(last, span.Last);
            EXPECT_DOUBLE_EQ(last, deepest) << where;
        }
    }
}

// The views read for the widest readings start where the first view of every height starts, and
// the deepest of them reaches the deepest row any height's last view reads: on the deep image
// the row past 10,000 m that only some heights show.
TEST(ZoomReach, ReadingViewsReachTheRowsOfEveryHeight)
{
    for (const tagMoxImageHeader& header : {Metre(), kDeep, kShort}) {
        const TImageReach reach = Reach(header, 1500);
        for (const TReachedView& view : ViewsReached(reach)) {
            if (view.Choices.ViewMode != 0) {
                EXPECT_TRUE(view.ReadingViews.empty());
                continue;
            }
            const std::string where = std::to_string(header.RecStart) + " m, pixel mode " +
                                      std::to_string(view.Choices.PixelMode) + ", zoom " +
                                      std::to_string(view.Choices.ZoomStep);
            const double rowDepth = view.Layout.DepthStep / view.Layout.PixelsPerStep;
            std::set<double> tops;
            double deepestRow = -std::numeric_limits<double>::infinity();
            for (const TViewRows& rows : view.ReadingViews) {
                tops.insert(rows.Top);
                deepestRow = std::max(deepestRow, rows.Top + rows.ViewHeight * rowDepth);
            }
            double deepest = -std::numeric_limits<double>::infinity();
            for (int height = 0; height <= reach.TallestPaintBox; ++height) {
                const ViewsAtHeight views = AtHeight(reach, view.Choices, height);
                EXPECT_TRUE(tops.contains(views.firstTop)) << where << ", " << height << " high";
                for (const std::optional<double> top : {std::optional(views.firstTop), views.lastTop})
                    if (top)
                        deepest = std::max(deepest, *top + views.layout.ViewHeight * rowDepth);
            }
            EXPECT_DOUBLE_EQ(deepestRow, deepest) << where;
            if (header.RecStart == kDeep.RecStart) {
                EXPECT_GE(deepestRow, 10000.0) << where;
            }
        }
    }
}

// Headers that no scanner writes still give views, and no reading runs away: depths that are no
// numbers or reach past the double's range, no line step, no pixels or very many a turn.
TEST(ZoomReach, DamagedHeadersGiveViewsAtOnce)
{
    const auto header = [](double top, double bottom, int lineStep, int pixelsPerTurn) {
        tagMoxImageHeader made = Metre(top, lineStep, pixelsPerTurn);
        made.RecEnd = bottom;
        return made;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = std::numeric_limits<double>::max();
    const tagMoxImageHeader headers[] = {
        header(nan, nan, 100, 360),   header(0.0, huge, 100, 360),  header(-huge, huge, 100, 360),
        header(10.0, 11.0, 0, 360),   header(10.0, 11.0, 100, 0),   header(10.0, 11.0, 1, 1000000),
        header(11.0, 10.0, 100, 360),
    };
    for (const tagMoxImageHeader& damaged : headers) {
        const std::vector<TReachedView> views = ViewsReached(Reach(damaged, 600));
        EXPECT_FALSE(views.empty()) << damaged.RecStart << " to " << damaged.RecEnd;
        for (const TReachedView& view : views)
            EXPECT_LE(view.ReadingViews.size(), 3u);
        WidestReadingReached(views, damaged.ExpandMode, [](const std::string& text) { return static_cast<int>(text.size()); });
    }
}

}  // namespace
