/*
 * Routes the single timer between rotation and auto scroll, and turns each scroll tick into what
 * the window does next.
 */
#include "viewer/window/model/Motion.h"

TMotionTick TMotion::OnRotTimer()
{
    // While auto scroll is off, every tick rotates.
    if (!Scroll.AutoScrollOn) {
        Rotation.Step();
        return TMotionTick::Rotated;
    }
    switch (Scroll.Tick()) {
    case TScrollTick::RenderNext:
        return TMotionTick::RenderNext;
    case TScrollTick::Stop:
        return TMotionTick::StopScroll;
    case TScrollTick::Repaint:
        break;
    }
    return TMotionTick::Scrolled;
}

void TMotion::AutoRotationClick()
{
    Scroll.Stop();
    Rotation.StartAutomatic(Speed, Timer);
}

bool TMotion::AutoScrollClick(const TScrollView& view, double currentDepth)
{
    return Scroll.Start(view, currentDepth, Speed, Timer);
}

bool TMotion::StopClick()
{
    Timer.Enabled = false;
    // The timer is disabled first, whatever Stop reports.
    return Scroll.Stop();
}
