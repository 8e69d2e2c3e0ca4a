// Rotation and auto scroll driven by hand: timer ticks, paints and finished renders in the
// order the window delivers them, with a fake clock where timing matters.
#include "viewer/window/model/Motion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

// --- Rotation -----------------------------------------------------------------------------

struct RotationStepCase {
    // The angle before one Step, the degrees per step, the direction (0 turns down, 1 up, as the
    // cases show) and the angle expected afterwards.
    int Angle;
    int Step;
    int Direction;
    int Expected;
};

class RotationStep : public testing::TestWithParam<RotationStepCase> {};

TEST_P(RotationStep, TurnsAndWrapsAround)
{
    const RotationStepCase& c = GetParam();
    TRotation rotation;
    rotation.RotAngle = c.Angle;
    rotation.RotStep = c.Step;
    rotation.RotDir = c.Direction;
    rotation.Step();
    EXPECT_EQ(rotation.RotAngle, c.Expected);
}

// 3 - 5 wraps to 358 and 350 + 20 to 10; 355 + 5 and 5 - 5 both land on 0, never 360 or -0 wrapped
// twice.
INSTANTIATE_TEST_SUITE_P(Angles, RotationStep,
                         testing::Values(RotationStepCase{3, 5, 0, 358},
                                         RotationStepCase{350, 20, 1, 10},
                                         RotationStepCase{355, 5, 1, 0},
                                         RotationStepCase{0, 3, 0, 357},
                                         RotationStepCase{5, 5, 0, 0},
                                         RotationStepCase{180, 3, 1, 183}));

// The button starts a 10 ms timer, and each tick steps by the default five: 2 - 5 - 5 = -8 wraps
// to 352. Releasing stops the timer and restores direction 1, so the next press upward turns 352
// to 357.
TEST(Rotation, HeldButtonTurnsWhileDownAndRestoresTheDefaultDirection)
{
    TMotion motion;
    motion.Rotation.RotAngle = 2;
    motion.RotButtonDown(0);
    EXPECT_TRUE(motion.Timer.Enabled);
    EXPECT_EQ(motion.Timer.Interval, 10);
    EXPECT_EQ(motion.OnRotTimer(), TMotionTick::Rotated);
    EXPECT_EQ(motion.OnRotTimer(), TMotionTick::Rotated);
    EXPECT_EQ(motion.Rotation.RotAngle, 352);
    motion.RotButtonUp();
    EXPECT_FALSE(motion.Timer.Enabled);
    EXPECT_EQ(motion.Rotation.RotDir, 1);

    motion.RotButtonDown(1);
    motion.OnRotTimer();
    EXPECT_EQ(motion.Rotation.RotAngle, 357);
}

// StepOnce first takes the default direction, overriding the current one, then steps: 1 - 5 = -4
// wraps to 356.
TEST(Rotation, CommandStepsOnceInTheDefaultDirection)
{
    TRotation rotation;
    rotation.RotDir = 1;
    rotation.DefaultRotDir = 0;
    rotation.RotAngle = 1;
    rotation.StepOnce();
    EXPECT_EQ(rotation.RotDir, 0);
    EXPECT_EQ(rotation.RotAngle, 356);
}

// A speed with the step and timer interval that auto rotation must pick for it.
struct AutoRotationCase {
    int Speed;
    int Step;
    int Interval;
};

class AutoRotation : public testing::TestWithParam<AutoRotationCase> {};

// The click sets step and interval from Speed and turns in the default direction, reaching 360 -
// step. After Stop, a held button keeps that step and interval, so one upward tick returns exactly
// to 0.
TEST_P(AutoRotation, StepAndIntervalBySpeedStayForTheHeldButtons)
{
    const AutoRotationCase& c = GetParam();
    TMotion motion;
    motion.Speed = c.Speed;
    motion.Rotation.DefaultRotDir = 0;
    motion.AutoRotationClick();
    EXPECT_TRUE(motion.Timer.Enabled);
    EXPECT_EQ(motion.Timer.Interval, c.Interval);
    EXPECT_EQ(motion.Rotation.RotStep, c.Step);
    EXPECT_EQ(motion.Rotation.RotDir, 0);
    EXPECT_EQ(motion.OnRotTimer(), TMotionTick::Rotated);
    EXPECT_EQ(motion.Rotation.RotAngle, 360 - c.Step);

    motion.StopClick();
    motion.RotButtonDown(1);
    EXPECT_EQ(motion.Timer.Interval, c.Interval);
    motion.OnRotTimer();
    EXPECT_EQ(motion.Rotation.RotAngle, 0);
}

// An unknown speed such as 7 gets the normal speed's step 5 and interval 50.
INSTANTIATE_TEST_SUITE_P(Speeds, AutoRotation,
                         testing::Values(AutoRotationCase{kSpeedFast, 20, 50},
                                         AutoRotationCase{kSpeedNormal, 5, 50},
                                         AutoRotationCase{kSpeedSlow, 3, 60},
                                         AutoRotationCase{7, 5, 50}));

// --- Auto scroll --------------------------------------------------------------------------

// 500 rows a view, one row a centimetre: one view is 5 m.
TScrollView View500(double top = 10, double bottom = 100)
{
    // DepthStep 0.1 over PixelsPerStep 10 gives 0.01 m a row, so the 500-row view spans 5 m; top
    // and bottom bound where scrolling may go.
    TScrollView view;
    view.ViewHeight = 500;
    view.DepthStep = 0.1;
    view.PixelsPerStep = 10;
    view.TopDepth = top;
    view.BottomDepth = bottom;
    return view;
}

struct ScrollStartCase {
    int Speed;
    int LinesPerTick;
    int Interval;
};

class ScrollStart : public testing::TestWithParam<ScrollStartCase> {};

// Starting from depth 20 must enable the timer at the speed's pace and reset the paint offset and
// front bitmap to 0.
TEST_P(ScrollStart, PaceBySpeed)
{
    const ScrollStartCase& c = GetParam();
    TMotion motion;
    motion.Speed = c.Speed;
    ASSERT_TRUE(motion.AutoScrollClick(View500(), 20));
    EXPECT_TRUE(motion.Timer.Enabled);
    EXPECT_EQ(motion.Timer.Interval, c.Interval);
    EXPECT_EQ(motion.Scroll.LinesPerTick, c.LinesPerTick);
    EXPECT_EQ(motion.Scroll.PaintOffset, 0);
    EXPECT_EQ(motion.Scroll.FrontBitmap, 0);
}

// A negative speed falls back to the normal pace of two lines every 20 ms.
INSTANTIATE_TEST_SUITE_P(Speeds, ScrollStart,
                         testing::Values(ScrollStartCase{kSpeedFast, 4, 10},
                                         ScrollStartCase{kSpeedNormal, 2, 20},
                                         ScrollStartCase{kSpeedSlow, 1, 20},
                                         ScrollStartCase{-1, 2, 20}));

// A start depth of 4 lies above the top of 10, so the base is raised to 10; the back block is the
// next view down, bitmap 1 at 10 + 5 = 15. A start of 12.5 inside the range is kept as it is.
TEST(ScrollStart, BlocksFromTheCurrentDepthButNoHigherThanTheTop)
{
    TAutoScroll scroll;
    TMotionTimer timer;
    ASSERT_TRUE(scroll.Start(View500(10), 4, kSpeedNormal, timer));
    EXPECT_DOUBLE_EQ(scroll.ScrollBaseDepth, 10);
    EXPECT_DOUBLE_EQ(scroll.CurrentDepth, 10);
    EXPECT_EQ(scroll.FrontBlock().Bitmap, 0);
    EXPECT_DOUBLE_EQ(scroll.FrontBlock().Depth, 10);
    // The first block is rendered on the spot, the second by the worker.
    scroll.RenderDone(5, timer);
    const TScrollBlock back = scroll.RequestBackBlock();
    EXPECT_TRUE(scroll.RenderPending);
    EXPECT_EQ(back.Bitmap, 1);
    EXPECT_DOUBLE_EQ(back.Depth, 15);

    ASSERT_TRUE(scroll.Start(View500(10), 12.5, kSpeedNormal, timer));
    EXPECT_DOUBLE_EQ(scroll.ScrollBaseDepth, 12.5);
}

// Each lambda zeroes one of the three factors that give the rows-to-depth scale; the unary plus
// turns the captureless lambdas into function pointers of one type for the list. Any zero must
// refuse the click and leave scroll and timer off.
TEST(ScrollStart, RefusesAViewThatCannotMove)
{
    for (const auto& spoil : {+[](TScrollView& v) { v.ViewHeight = 0; },
                              +[](TScrollView& v) { v.PixelsPerStep = 0; },
                              +[](TScrollView& v) { v.DepthStep = 0; }}) {
        TScrollView view = View500();
        spoil(view);
        TMotion motion;
        EXPECT_FALSE(motion.AutoScrollClick(view, 20));
        EXPECT_FALSE(motion.Scroll.AutoScrollOn);
        EXPECT_FALSE(motion.Timer.Enabled);
    }
}

// A tick and the paint it causes, as the window does them.
TMotionTick TickAndPaint(TMotion& motion, int* shownFrom = nullptr)
{
    // The tick must come before the offset is taken, since the tick is what advances it.
    const TMotionTick tick = motion.OnRotTimer();
    const int offset = motion.Scroll.TakePaintOffset();
    if (shownFrom)
        *shownFrom = offset;
    return tick;
}

class ScrollTicks : public testing::Test {
protected:
    // Both bitmaps are rendered before any tick: the front block on the spot, then the back block
    // requested and finished, so no tick waits on a render.
    void SetUp() override
    {
        ASSERT_TRUE(motion.AutoScrollClick(View500(), 20));
        motion.RenderDone(5);
        motion.Scroll.RequestBackBlock();
        motion.RenderDone(5);
    }
    TMotion motion;
};

// At two lines a tick, 251 ticks scroll before the swap. The paint after it shows from 0 of bitmap
// 1, and the base moves one view down from 20 to 25.
TEST_F(ScrollTicks, SwapsAfterTheOffsetPassesOneViewHeight)
{
    int paints = 0;
    int shownFrom = 0;
    while (TickAndPaint(motion, &shownFrom) != TMotionTick::RenderNext) {
        ++paints;
        ASSERT_LE(paints, 1000);
    }
    EXPECT_EQ(paints, 251);
    EXPECT_EQ(shownFrom, 0);
    EXPECT_EQ(motion.Scroll.FrontBitmap, 1);
    EXPECT_TRUE(motion.Scroll.RenderPending);
    EXPECT_DOUBLE_EQ(motion.Scroll.ScrollBaseDepth, 25);
    EXPECT_DOUBLE_EQ(motion.Scroll.CurrentDepth, 25);
    // The former front image takes the next block.
    EXPECT_EQ(motion.Scroll.BackBlock().Bitmap, 0);
    EXPECT_DOUBLE_EQ(motion.Scroll.BackBlock().Depth, 30);
}

TEST_F(ScrollTicks, DepthFollowsTheOffset)
{
    // Fifty ticks are painted and the fifty-first is checked: the depth reads 21, the base 20 plus
    // 100 rows at 0.01 m.
    for (int i = 0; i < 50; ++i)
        TickAndPaint(motion);
    EXPECT_EQ(motion.OnRotTimer(), TMotionTick::Scrolled);
    EXPECT_DOUBLE_EQ(motion.Scroll.CurrentDepth, 20 + 100 * 0.01);
}

// After the swap, the back render is left unfinished; once the new front is used up, ticks still
// report Scrolled but the paint stays at offset 500 and depth 30 until RenderDone. The next tick
// then swaps to bitmap 0.
TEST_F(ScrollTicks, PendingRenderHoldsTheLastFullFrame)
{
    while (TickAndPaint(motion) != TMotionTick::RenderNext) {
    }
    for (int i = 0; i < 251; ++i)
        TickAndPaint(motion);
    for (int i = 0; i < 5; ++i) {
        int shownFrom = 0;
        EXPECT_EQ(TickAndPaint(motion, &shownFrom), TMotionTick::Scrolled);
        EXPECT_EQ(shownFrom, 500);
        EXPECT_DOUBLE_EQ(motion.Scroll.CurrentDepth, 30);
        EXPECT_EQ(motion.Scroll.FrontBitmap, 1);
    }
    motion.RenderDone(5);
    EXPECT_EQ(TickAndPaint(motion), TMotionTick::RenderNext);
    EXPECT_EQ(motion.Scroll.FrontBitmap, 0);
    EXPECT_DOUBLE_EQ(motion.Scroll.CurrentDepth, 30);
}

TEST_F(ScrollTicks, ExtraPaintsNeverShowPastTheLowerHalf)
{
    // After 250 ticks the offset sits at the edge, yet repeated takes without ticks must never go
    // beyond one view height.
    for (int i = 0; i < 250; ++i)
        TickAndPaint(motion);
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(motion.Scroll.TakePaintOffset(), 500);
}

// Bottom 30 leaves room for blocks at 20 and 25 only, so scrolling stops with the depth at 25.
// StopClick reports true once, turning off timer and scroll, and false when nothing is running.
TEST(ScrollEnd, StopsWhenTheNextViewReachesTheBottom)
{
    TMotion motion;
    // Blocks at 20, 25; the view starting at 25 would need rows from 30 on.
    ASSERT_TRUE(motion.AutoScrollClick(View500(10, 30), 20));
    motion.RenderDone(5);
    motion.Scroll.RequestBackBlock();
    motion.RenderDone(5);
    std::optional<TMotionTick> last;
    for (int i = 0; i < 300 && last != TMotionTick::StopScroll; ++i)
        last = TickAndPaint(motion);
    EXPECT_EQ(last, TMotionTick::StopScroll);
    EXPECT_DOUBLE_EQ(motion.Scroll.CurrentDepth, 25);
    EXPECT_TRUE(motion.StopClick());
    EXPECT_FALSE(motion.Timer.Enabled);
    EXPECT_FALSE(motion.Scroll.AutoScrollOn);
    EXPECT_FALSE(motion.StopClick());
}

struct IntervalCase {
    // The render time reported, the pace, the view's rows, the interval the scroll asks for, and
    // the timer's resulting interval.
    std::int64_t RenderMs;
    int LinesPerTick;
    int ViewHeight;
    int Requested;  // TimerInterval
    int Interval;   // the timer's interval after it
};

class ScrollInterval : public testing::TestWithParam<IntervalCase> {};

TEST_P(ScrollInterval, RaisedToCoverTheRenderTime)
{
    const IntervalCase& c = GetParam();
    TScrollView view = View500();
    view.ViewHeight = c.ViewHeight;
    const int speed = c.LinesPerTick == 4 ? kSpeedFast : c.LinesPerTick == 1 ? kSpeedSlow
                                                                              : kSpeedNormal;
    TAutoScroll scroll;
    TMotionTimer timer;
    ASSERT_TRUE(scroll.Start(view, 20, speed, timer));
    scroll.RenderDone(c.RenderMs, timer);
    EXPECT_EQ(scroll.TimerInterval, c.Requested);
    EXPECT_EQ(timer.Interval, c.Interval);
    EXPECT_FALSE(scroll.RenderPending);
}

// A 300 ms or instant render asks only 1 and leaves the speed's 20; 9000 ms over 500 rows raises
// both to 39.
INSTANTIATE_TEST_SUITE_P(Renders, ScrollInterval,
                         testing::Values(IntervalCase{300, 2, 500, 1, 20},
                                         IntervalCase{9000, 2, 500, 39, 39},
                                         IntervalCase{0, 2, 500, 1, 20},
                                         IntervalCase{1000, 4, 400, 11, 11},
                                         IntervalCase{1000, 1, 50, 22, 22}));

TEST(ScrollInterval, IsNeverLowered)
{
    // A quick render after a slow one drops the request back to 1 but leaves the timer at 39,
    // since the interval is raised and never lowered.
    TAutoScroll scroll;
    TMotionTimer timer;
    ASSERT_TRUE(scroll.Start(View500(), 20, kSpeedNormal, timer));
    scroll.RenderDone(9000, timer);
    scroll.RenderDone(300, timer);
    EXPECT_EQ(scroll.TimerInterval, 1);
    EXPECT_EQ(timer.Interval, 39);
}

// Ticks at the timer's interval on a fake clock; each requested render finishes `renderMs`
// after it was asked for, as the worker reports it.
struct ScrollRun {
    TMotion Motion;
    std::int64_t RenderMs = 0;
    std::int64_t Now = 0;
    std::int64_t RenderEnds = 0;
    int HeldTicks = 0;
    int Swaps = 0;

    // Each pass advances the clock by the current interval, delivers a pending render whose end
    // time has passed, and counts a tick as held while a render is pending and the offset is past
    // one view. Each swap schedules the next render RenderMs later.
    void RunUntil(std::int64_t end)
    {
        while (Now < end && Motion.Scroll.AutoScrollOn) {
            Now += Motion.Timer.Interval;
            if (Motion.Scroll.RenderPending && Now >= RenderEnds)
                Motion.RenderDone(RenderMs);
            if (Motion.Scroll.RenderPending &&
                Motion.Scroll.PaintOffset > Motion.Scroll.View().ViewHeight)
                ++HeldTicks;
            if (TickAndPaint(Motion) == TMotionTick::RenderNext) {
                ++Swaps;
                RenderEnds = Now + RenderMs;
            }
        }
    }
};

TEST(ScrollRun, SlowRendersRaiseTheIntervalSoOnlyTheFirstBlockIsWaitedFor)
{
    ScrollRun run;
    run.RenderMs = 9000;
    // The back block is requested by hand to end at 9000 ms, so ticks are held until then and the
    // interval rises to 39. At that pace later renders finish in time: ten or more swaps follow
    // with no further held tick.
    ASSERT_TRUE(run.Motion.AutoScrollClick(View500(10, 1000), 20));
    run.Motion.Scroll.RequestBackBlock();
    run.RenderEnds = 9000;
    run.RunUntil(9000);
    EXPECT_GT(run.HeldTicks, 0);
    EXPECT_EQ(run.Motion.Timer.Interval, 39);

    const int heldBefore = run.HeldTicks;
    run.RunUntil(120000);
    EXPECT_GE(run.Swaps, 10);
    EXPECT_EQ(run.HeldTicks, heldBefore);
}

TEST(Motion, AutoScrollTakesTheTimerFromRotation)
{
    // While auto scroll runs, ticks scroll and the angle stays at 40; AutoRotationClick turns
    // scrolling off and ticks rotate again.
    TMotion motion;
    motion.Rotation.RotAngle = 40;
    ASSERT_TRUE(motion.AutoScrollClick(View500(), 20));
    EXPECT_EQ(motion.OnRotTimer(), TMotionTick::Scrolled);
    EXPECT_EQ(motion.Rotation.RotAngle, 40);

    motion.AutoRotationClick();
    EXPECT_FALSE(motion.Scroll.AutoScrollOn);
    EXPECT_EQ(motion.OnRotTimer(), TMotionTick::Rotated);
    EXPECT_NE(motion.Rotation.RotAngle, 40);
}

}  // namespace
