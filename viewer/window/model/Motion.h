#pragma once
// The window's two animations, rotation and auto scroll, share one timer and never run at
// once. The window mirrors Timer onto its timer after every call and routes the timer's tick
// to OnRotTimer.

#include <cstdint>

#include "viewer/window/model/AutoScroll.h"
#include "viewer/window/model/Rotation.h"

enum : int { kSpeedFast = 0, kSpeedNormal = 1, kSpeedSlow = 2 };

struct TMotionTimer {
    bool Enabled = false;
    int Interval = 10;  // ms
};

enum class TMotionTick {
    Rotated,     // repaint the cylinder
    Scrolled,    // repaint the scrolling view
    RenderNext,  // render Scroll.BackBlock() through the worker, then repaint
    StopScroll,  // the image's end: stop auto scroll
};

struct TMotion {
    TMotionTimer Timer;
    TRotation Rotation;
    TAutoScroll Scroll;
    int Speed = kSpeedNormal;  // 0 fast, 1 normal, 2 slow

    TMotionTick OnRotTimer();
    void RotButtonDown(int direction) { Rotation.ButtonDown(direction, Timer); }
    void RotButtonUp() { Rotation.ButtonUp(Timer); }
    // Automatic rotation; the caller has stopped auto scroll first.
    void AutoRotationClick();
    // False when the view cannot scroll; the caller has stopped every animation first.
    bool AutoScrollClick(const TScrollView& view, double currentDepth);
    void RenderDone(std::int64_t renderMs) { Scroll.RenderDone(renderMs, Timer); }
    // Both animations off; true when auto scroll was running (its worker and images go).
    bool StopClick();
};
