#pragma once
// The 3D cylinder views: the wall image wrapped around a vertical cylinder and seen from outside
// or from inside. An ellipse outline (the cylinder's rim seen slightly from above) is kept as a
// table of points; each point paints one target column from the strip column whose wall angle
// it faces, stretched to the view height.

#include <cstdint>
#include <memory>
#include <vector>

class RDIBitmap;

class RCylinderView {
public:
    RCylinderView();
    ~RCylinderView();
    RCylinderView(RCylinderView&&) noexcept;
    RCylinderView& operator=(RCylinderView&&) noexcept;

    // The ellipse semi-axes for a view width: A = trunc(size x 121/360) / 2, B = A x 26 / 60.
    static void GetEllipseAxes(int size, int& axisA, int& axisB);
    // Points of one quadrant of the midpoint ellipse walk.
    static int CountEllipsePoints(int axisA, int axisB);
    // Width and height of the target drawing; `flat` leaves out the rim's rows.
    static void GetExtent(int viewWidth, int viewHeight, bool flat, int& width, int& height);

    // Sets the view size and rebuilds the outline.
    void SetSize(int viewWidth, int viewHeight);
    void Reset();

    // Paints the strip as a cylinder into the target; nothing when the rotation lies outside 0 to
    // 360, the bitmaps differ in bits per pixel, the view height is 0 or the view is narrower
    // than 6 pixels. Writes only inside the target. Where each target pixel comes from is worked
    // out once and kept until the size, the side, the rotation or a bitmap's shape changes.
    void Draw(const RDIBitmap& strip, RDIBitmap& target, bool inside, int rotation, int pixelLine,
              int expandMode);

    // The wall angle in degrees that an outline point shows.
    double PointAngle(int x, int y, int rotation, int expandMode) const;

    int AxisA() const { return AxisA_; }
    int AxisB() const { return AxisB_; }
    int PointCount() const { return PointCount_; }
    int ViewHeight() const { return ViewHeight_; }
    // Outline point i, 0 to 4 x PointCount.
    int PointX(int i) const { return PointsX[static_cast<std::size_t>(i)]; }
    int PointY(int i) const { return PointsY[static_cast<std::size_t>(i)]; }
    double RowsPerViewRow() const { return RowsPerViewRow_; }

private:
    struct DrawPlan;
    void MakeEllipse();
    void PlanLayout(bool inside, int targetWidth, int targetHeight);
    void PlanSources(const RDIBitmap& strip, int rotation, int pixelLine, int expandMode);

    int ViewWidth_ = 0;
    int ViewHeight_ = 0;
    int AxisA_ = 0;
    int AxisB_ = 0;
    std::vector<std::int32_t> PointsX;
    std::vector<std::int32_t> PointsY;
    int PointCount_ = 0;
    double RowsPerViewRow_ = 0;
    std::unique_ptr<DrawPlan> Plan;
};
