#pragma once
// The 3D cylinder views: the wall image wrapped around a vertical cylinder and seen from outside
// or from inside. An ellipse outline (the cylinder's rim seen slightly from above) is kept as a
// table of points; each point paints one target column from the strip column whose wall angle
// it faces, stretched to the view height.

#include <cstdint>
#include <memory>
#include <span>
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

    // 32-bit rows (0xffRRGGBB) that show a Draw target through a nearest-neighbour stretch:
    // output row i shows target row TargetRows[i], output column j target column
    // TargetColumns[j] (ascending).
    struct StretchedOutput {
        std::uint8_t* Bits = nullptr;  // the first output row
        std::ptrdiff_t Stride = 0;     // bytes from one output row to the next
        std::span<const int> TargetRows;
        std::span<const int> TargetColumns;
        std::uint32_t Background = 0;  // the target's fill, for the pixels that no point paints
    };
    // The same as filling a 24-bit target of targetWidth x targetHeight with the background,
    // Draw into it and stretching it onto the output, in one pass and without the target.
    // False, with nothing written, unless the strip has 24 bits per pixel.
    bool DrawStretched(const RDIBitmap& strip, int targetWidth, int targetHeight, bool inside, int rotation,
                       int pixelLine, int expandMode, const StretchedOutput& output);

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
    // Brings the plan up to date; false when Draw paints nothing.
    bool PreparePlan(const RDIBitmap& strip, int targetBitsPerPixel, int targetWidth, int targetHeight, bool inside,
                     int rotation, int pixelLine, int expandMode);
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
