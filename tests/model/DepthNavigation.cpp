/*
 * Checks the arithmetic that ties a depth-scrolled image view to its scroll bar, using
 * table-driven gtest cases. ScrollOriginFor snaps the image top onto a grid of fixed depth steps.
 * UpdateScrollRange turns the depth range, step, pixels per step, view height and a wanted
 * position into bar settings plus the depth at the view's top, and TDepthGrid maps bar positions
 * back to depths from that origin. LayoutPositionToKeep feeds a depth back into the next
 * UpdateScrollRange, so the two must agree on the origin, while the paging helpers,
 * DepthForScrollChange, DepthScrollAction and DepthBoxPlace cover what follows as the user drives
 * the bar.
 */
#include "viewer/window/model/DepthNavigation.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(DepthNavigation, ScrollOriginOnTheGridFromTheMetreBelow)
{
    struct Row {
        double top, step, origin;
    };
    // The grid counts whole steps up from the metre at or below the top: 2.1 with step 0.03048
    // lands on 2.0 + 3 × 0.03048 = 2.09144, and -1.25 with step 0.1 counts up from -2.0 to -1.3.
    const Row rows[] = {
        {12.345, 0.1, 12.3}, {12.0, 0.1, 12.0},   {12.00005, 0.1, 12.00005},
        {-1.25, 0.1, -1.3},  {-1.0, 0.1, -1.0},   {0.0, 0.02, 0.0},
        // On the grid already: the truncation must not fall one step short.
        {12.7, 0.1, 12.7},   {0.29, 0.01, 0.29},  {3.3, 0.1, 3.3},
        {12.345, 0.02, 12.34}, {5.5, 0.2, 5.4},   {2.1, 0.03048, 2.09144},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(ScrollOriginFor(r.top, r.step), r.origin, 1e-9) << r.top << " step " << r.step;
}

TEST(DepthNavigation, ScrollRangeOfTheWorkedExample)
{
    // At 40 px per step a 650 px view holds 16 whole steps, which gives the page size, and the bar
    // maximum 485 maps back to 0 + 485 × 0.02 = 9.70 m.
    const TScrollRange range = UpdateScrollRange({0.0, 10.0, 0.02, 40, 650, 0});
    EXPECT_EQ(range.LargeChange, 16);
    ASSERT_TRUE(range.Scroll);
    EXPECT_TRUE(range.Scroll->Enabled);
    EXPECT_EQ(range.Scroll->Maximum, 485);
    EXPECT_EQ(range.Scroll->Position, 0);
    EXPECT_EQ(range.Scroll->LargeChange, 16);
    EXPECT_DOUBLE_EQ(range.CurrentDepth, 0.0);
    EXPECT_NEAR((TDepthGrid{range.ScrollOrigin, 0.02}.DepthAt(485)), 9.70, 1e-9);
}

TEST(DepthNavigation, ScrollRangeKeepsOrClampsThePosition)
{
    struct Row {
        int keep, position;
        double depth;
    };
    // A kept position inside 0..485 survives and gives origin + position × step, so 100 gives 2.0
    // m; 1000 clamps to the maximum and -3 to zero.
    const Row rows[] = {{100, 100, 2.0}, {485, 485, 9.7}, {1000, 485, 9.7}, {-3, 0, 0.0}};
    for (const Row& r : rows) {
        const TScrollRange range = UpdateScrollRange({0.0, 10.0, 0.02, 40, 650, r.keep});
        ASSERT_TRUE(range.Scroll);
        EXPECT_EQ(range.Scroll->Position, r.position) << r.keep;
        EXPECT_EQ(range.Scroll->Maximum, 485) << r.keep;
        EXPECT_NEAR(range.CurrentDepth, r.depth, 1e-9) << r.keep;
    }
}

TEST(DepthNavigation, ImageWithinOneViewPinsTheTop)
{
    // 0.16 m below the origin is 8 steps; a view of 650 px holds 16.
    const TScrollRange range = UpdateScrollRange({12.345, 12.5, 0.02, 40, 650, 7});
    // With fewer steps than one page there is no bar, the view starts at the image top rather than
    // at the origin, and the wanted position 7 is dropped.
    EXPECT_FALSE(range.Scroll.has_value());
    EXPECT_DOUBLE_EQ(range.CurrentDepth, 12.345);
    EXPECT_NEAR(range.ScrollOrigin, 12.34, 1e-9);
    // The paging commands then leave a disabled bar alone.
    const TDepthScrollState disabled{false, 40, 485, 16};
    EXPECT_FALSE(PreviousPagePosition(disabled));
    EXPECT_FALSE(NextPagePosition(disabled));
    EXPECT_FALSE(TopPosition(disabled));
    EXPECT_FALSE(BottomPosition(disabled));
}

TEST(DepthNavigation, AbsurdDepthRangeSaturates)
{
    // 10^300 m over 0.02 m steps is far beyond int, so the maximum saturates at INT_MAX while the
    // small kept position 5 stays.
    const TScrollRange range = UpdateScrollRange({0.0, 1e300, 0.02, 40, 650, 5});
    ASSERT_TRUE(range.Scroll);
    EXPECT_EQ(range.Scroll->Maximum, INT_MAX);
    EXPECT_EQ(range.Scroll->Position, 5);
}

TEST(DepthNavigation, RelayoutKeepsTheViewWhereItIs)
{
    // Counted from the top depth instead of the origin, each relayout moved up one step.
    const double top = 12.345;
    const double step = 0.1;
    double current = 14.3;
    // With origin 12.3, depth 14.3 is (14.3 - 12.3) / 0.1 = 20 steps, and feeding that back must
    // give 14.3 again on every pass.
    for (int relayout = 0; relayout < 5; ++relayout) {
        const int keep = LayoutPositionToKeep(current, top, step);
        EXPECT_EQ(keep, 20);
        current = UpdateScrollRange({top, 40.0, step, 50, 650, keep}).CurrentDepth;
        EXPECT_NEAR(current, 14.3, 1e-9);
    }
}

TEST(DepthNavigation, GoingToAGridDepthStartsTheViewThere)
{
    struct Row {
        double chosen;
        int position;
        double viewTop;
    };
    // Positions count whole steps from origin 12.3: 14.95 is 26.5 steps, truncated to 26, so the
    // view starts at 14.9.
    const Row rows[] = {
        {15.0, 27, 15.0},
        {14.95, 26, 14.9},  // between grid depths: the grid depth above it
        {12.345, 0, 12.3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.chosen);
        const int keep = LayoutPositionToKeep(r.chosen, 12.345, 0.1);
        EXPECT_EQ(keep, r.position);
        const TScrollRange range = UpdateScrollRange({12.345, 40.0, 0.1, 50, 650, keep});
        EXPECT_NEAR(range.CurrentDepth, r.viewTop, 1e-9);
    }
}

TEST(DepthNavigation, ShortImageAfterAChosenDepthStartsAtTheTop)
{
    // The image is shorter than a page, so the kept position 5 is ignored and the view starts at
    // the image top itself.
    const TScrollRange range = UpdateScrollRange({12.345, 12.5, 0.02, 40, 650, 5});
    EXPECT_NEAR(range.CurrentDepth, 12.345, 1e-9);
}

TEST(DepthNavigation, StartDepthFromTheTopUpToJustAboveTheBottom)
{
    // The header library makes the depths from line tags in 0.01 mm: the bottom of an image
    // ending at 24.999 m is held as 24.999000000000002, above the typed 24.999.
    const double top = 10.0;
    const double bottom = 10.0 + 1499900 * 0.00001;
    struct Row {
        double depth;
        bool inImage;
    };
    // Depths from the top to just below the bottom count; 24.999 is out although it sits a hair
    // under the stored bottom, and 9.99999, just above the top, is out as well.
    const Row rows[] = {
        {10.0, true},     {12.5, true},      {24.998, true},   {24.99899, true},
        {24.999, false},  {24.9995, false},  {25.0, false},    {9.999, false},
        {9.99999, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(IsStartDepthInImage(r.depth, top, bottom), r.inImage) << r.depth;
    EXPECT_FALSE(IsStartDepthInImage(-0.001, 0.0, 1.0));
    EXPECT_TRUE(IsStartDepthInImage(-1.25, -1.25, 1.0));
}

TEST(DepthNavigation, PagingClampsToTheRange)
{
    struct Row {
        int position;
        int previous, next;
    };
    // Pages are 16 steps, clamped to 0 and 485: from 10 a previous page stops at 0, and from 480 a
    // next page stops at 485.
    const Row rows[] = {{0, 0, 16}, {10, 0, 26}, {100, 84, 116}, {480, 464, 485}, {485, 469, 485}};
    for (const Row& r : rows) {
        const TDepthScrollState scroll{true, r.position, 485, 16};
        EXPECT_EQ(PreviousPagePosition(scroll), r.previous) << r.position;
        EXPECT_EQ(NextPagePosition(scroll), r.next) << r.position;
        EXPECT_EQ(TopPosition(scroll), 0);
        EXPECT_EQ(BottomPosition(scroll), 485);
    }
    // INT_MAX - 1 plus a page of 16 would overflow int, so the result must clamp to INT_MAX.
    const TDepthScrollState nearTheEnd{true, INT_MAX - 1, INT_MAX, 16};
    EXPECT_EQ(NextPagePosition(nearTheEnd), INT_MAX);
}

TEST(DepthNavigation, ScrollChangeMovesOnlyWhenUnlockedAndElsewhere)
{
    const TDepthGrid grid{12.3, 0.1};
    // A locked change, or a position whose depth equals the current one, gives nothing; position 5
    // from origin 12.3 moves to 12.8.
    EXPECT_FALSE(DepthForScrollChange(grid, 5, 12.8, true));
    EXPECT_FALSE(DepthForScrollChange(grid, 0, 12.3, false));
    const auto moved = DepthForScrollChange(grid, 5, 12.3, false);
    ASSERT_TRUE(moved);
    EXPECT_NEAR(*moved, 12.8, 1e-12);
}

TEST(DepthNavigation, ScrollCodes)
{
    struct Row {
        int code;
        bool show, visible, locked, change, follow;
    };
    // While the thumb is dragged, the depth box shows and changes are locked without a change
    // call; at end of scroll the box hides and the change runs; the other codes only call the
    // change.
    const Row rows[] = {
        {kScrollThumbTrack, true, true, true, false, true},
        {kScrollEndScroll, true, false, false, true, true},
        {0, false, false, false, true, false},  // line up
        {2, false, false, false, true, false},  // page up
        {4, false, false, false, true, false},  // thumb position
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        const TScrollCodeAction a = DepthScrollAction(r.code);
        EXPECT_EQ(a.ShowDepth, r.show);
        EXPECT_EQ(a.DepthBoxVisible, r.visible);
        EXPECT_EQ(a.ScrollChangeLocked, r.locked);
        EXPECT_EQ(a.CallChange, r.change);
        EXPECT_EQ(a.FollowThumb, r.follow);
    }
}

TEST(DepthNavigation, DepthBoxFollowsTheThumb)
{
    // The box top scales position over maximum across 460 px of travel here, so 100 of 485 gives
    // 94 after integer division; a zero maximum gives no place.
    const auto middle = DepthBoxPlace(500, 20, 80, 700, 100, 485);
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->Top, 460 * 100 / 485);
    EXPECT_EQ(middle->Left, 610);
    EXPECT_EQ(DepthBoxPlace(500, 20, 80, 700, 485, 485)->Top, 460);
    EXPECT_FALSE(DepthBoxPlace(500, 20, 80, 700, 0, 0));
    // Large ranges must not overflow the product.
    EXPECT_EQ(DepthBoxPlace(1020, 20, 80, 700, 2000000000, 2000000000)->Top, 980);
    // Grid position 7 from origin 12.3 at step 0.1 is 13.0.
    EXPECT_NEAR((TDepthGrid{12.3, 0.1}.DepthAt(7)), 13.0, 1e-12);
}

}  // namespace
