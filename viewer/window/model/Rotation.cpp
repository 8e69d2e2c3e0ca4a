/*
 * Holds the rotation state of the 3D cylinder. Button, command and automatic starts set direction,
 * step size and the timer's interval and enabling, and Step applies one move. Step is the only
 * method that changes RotAngle.
 */
#include "viewer/window/model/Rotation.h"

#include "viewer/window/model/Motion.h"

namespace {

constexpr int kFullTurn = 360;

struct TAutoRotationPace {
    int Step;
    int IntervalMs;
};

TAutoRotationPace AutoRotationPace(int speed)
{
    switch (speed) {
    case kSpeedFast:
        // Fast turns 20 degrees every 50 ms and slow 3 every 60 ms; normal and any other speed
        // turn 5 every 50 ms.
        return {20, 50};
    case kSpeedSlow:
        return {3, 60};
    default:
        return {5, 50};
    }
}

}  // namespace

void TRotation::Step()
{
    const int turned = RotDir == 1 ? RotAngle + RotStep : RotAngle - RotStep;
    // Adding 360 after % brings negatives into range: angle 2, step 5, decreasing gives -3, then
    // 357.
    RotAngle = (turned % kFullTurn + kFullTurn) % kFullTurn;
}

void TRotation::ButtonDown(int direction, TMotionTimer& timer)
{
    RotDir = direction;
    timer.Enabled = true;
}

void TRotation::ButtonUp(TMotionTimer& timer)
{
    // Releasing restores the default direction, so a later Rotation command or automatic start
    // turns that way.
    RotDir = DefaultRotDir;
    timer.Enabled = false;
}

void TRotation::StepOnce()
{
    RotDir = DefaultRotDir;
    // The step uses the current RotStep, which StartAutomatic may have changed.
    Step();
}

void TRotation::StartAutomatic(int speed, TMotionTimer& timer)
{
    RotDir = DefaultRotDir;
    const TAutoRotationPace pace = AutoRotationPace(speed);
    RotStep = pace.Step;
    timer.Interval = pace.IntervalMs;
    timer.Enabled = true;
}
