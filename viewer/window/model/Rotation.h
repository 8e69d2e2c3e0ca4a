#pragma once
// Turning the cylinder of the 3D views: one step per timer tick while a rotation button is held
// or automatic rotation runs, or one step per Rotation command.

struct TMotionTimer;

struct TRotation {
    int RotAngle = 0;       // degrees, 0 to 359
    int RotStep = 5;        // degrees a step
    int RotDir = 0;         // 0 decreasing, 1 increasing angle
    int DefaultRotDir = 1;  // direction of the Rotation command and after a button is released

    // One step in RotDir, wrapping around 0 and 360.
    void Step();
    // A rotation button pressed (0 left, 1 right) and released: the timer steps while held.
    void ButtonDown(int direction, TMotionTimer& timer);
    void ButtonUp(TMotionTimer& timer);
    // The Rotation command: one step in the default direction.
    void StepOnce();
    // Automatic rotation at a speed (0 fast, 1 normal, 2 slow): step and interval by speed.
    void StartAutomatic(int speed, TMotionTimer& timer);
};
