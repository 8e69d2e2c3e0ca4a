/*
 * Runs auto scroll's timing over two images. Start checks the view and resets the state. Each Tick
 * then either asks for a repaint at CurrentDepth or, once the paint offset has passed one view
 * height, swaps the front image and asks for the next block. TakePaintOffset moves the offset on
 * by LinesPerTick for each paint. RequestBackBlock and RenderDone bracket a render, and while a
 * render is pending the offset is held at the view height instead of swapping.
 */
#include "viewer/window/model/AutoScroll.h"

#include <algorithm>
#include <cmath>

#include "viewer/window/model/Motion.h"

namespace {

struct TScrollPace {
    int LinesPerTick;
    int IntervalMs;
};

// Any speed other than fast or slow, including one out of range, gets the normal pace of 2 rows
// every 20 ms.
TScrollPace ScrollPace(int speed)
{
    switch (speed) {
    case kSpeedFast:
        return {4, 10};
    case kSpeedSlow:
        return {1, 20};
    default:
        return {2, 20};
    }
}

}  // namespace

bool TAutoScroll::Start(const TScrollView& view, double currentDepth, int speed,
                        TMotionTimer& timer)
{
    // A view without rows or depth would swap every tick without ever moving on.
    const double metresPerView = view.MetresPerView();
    if (view.ViewHeight <= 0 || !std::isfinite(metresPerView) || metresPerView <= 0)
        return false;
    view_ = view;
    AutoScrollOn = true;
    FrontBitmap = 0;
    // A start above the image's top begins at the top.
    ScrollBaseDepth = std::max(currentDepth, view.TopDepth);
    CurrentDepth = ScrollBaseDepth;
    PaintOffset = 0;
    const TScrollPace pace = ScrollPace(speed);
    LinesPerTick = pace.LinesPerTick;
    timer.Interval = pace.IntervalMs;
    RenderPending = false;
    timer.Enabled = true;
    return true;
}

TScrollBlock TAutoScroll::RequestBackBlock()
{
    // The view must not swap onto the back image before it is rendered.
    RenderPending = true;
    return BackBlock();
}

TScrollTick TAutoScroll::Tick()
{
    const int viewHeight = view_.ViewHeight;
    if (PaintOffset > viewHeight) {
        if (RenderPending) {
            // The view waits at the front image's lower half until the back image is rendered.
            PaintOffset = viewHeight;
        } else {
            PaintOffset = 0;
            ScrollBaseDepth += view_.MetresPerView();
            CurrentDepth = ScrollBaseDepth;
            // Checked after the base has moved on, so the scroll stops when the block behind the
            // new front would start at or past the image's end.
            if (BackBlock().Depth >= view_.BottomDepth)
                return TScrollTick::Stop;
            FrontBitmap = 1 - FrontBitmap;
            RenderPending = true;
            return TScrollTick::RenderNext;
        }
    }
    CurrentDepth = PaintOffset * view_.MetresPerRow() + ScrollBaseDepth;
    return TScrollTick::Repaint;
}

int TAutoScroll::TakePaintOffset()
{
    const int shown = std::min(PaintOffset, view_.ViewHeight);
    PaintOffset += LinesPerTick;
    return shown;
}

void TAutoScroll::RenderDone(std::int64_t renderMs, TMotionTimer& timer)
{
    SetScrollInterval(renderMs * 11 / 10, timer);
    RenderPending = false;
}

bool TAutoScroll::Stop()
{
    const bool wasOn = AutoScrollOn;
    AutoScrollOn = false;
    RenderPending = false;
    return wasOn;
}

TScrollBlock TAutoScroll::FrontBlock() const
{
    return {FrontBitmap, ScrollBaseDepth};
}

TScrollBlock TAutoScroll::BackBlock() const
{
    return {1 - FrontBitmap, ScrollBaseDepth + view_.MetresPerView()};
}

int TAutoScroll::ScrollIntervalFor(std::int64_t t, int linesPerTick, int viewHeight)
{
    if (viewHeight <= 0)
        return 1;
    // Example: t 550 ms, 2 lines a tick and a 400-row view give 1100 / 400, truncated to 2 ms.
    const std::int64_t interval = t * linesPerTick / viewHeight;
    return static_cast<int>(std::clamp<std::int64_t>(interval, 1, INT32_MAX));
}

void TAutoScroll::SetScrollInterval(std::int64_t t, TMotionTimer& timer)
{
    TimerInterval = ScrollIntervalFor(t, LinesPerTick, view_.ViewHeight);
    // The interval is only ever raised here, never lowered below the pace Start set.
    if (timer.Interval < TimerInterval)
        timer.Interval = TimerInterval;
}
