/*
 * ComputeLayout fills a TViewLayout in a fixed order. It starts with the margins and the view
 * height left between them, then the zoom row's width, cylinder offset and pixels per metre. Next
 * comes the scale step in metres, then pixel mode's values taken from the header, and last the 3D
 * narrowing and the label column. FitDepthScale runs on a finished layout and moves the picture
 * and the labels right by however much the scale grows. Integer sums go through 64 bits and
 * SaturatedInt, so an absurd header clamps to the int range instead of wrapping.
 */
#include "viewer/window/model/ViewLayout.h"

#include <algorithm>
#include <cstdint>

#include "viewer/document/Length.h"
#include "viewer/window/model/ViewNumbers.h"

namespace {

// Multiplying a circumference by this (1/pi) gives the diameter; a 360-pixel turn becomes a
// cylinder trunc(114.59) = 114 pixels wide.
constexpr double kDiameterPerCircumference = 0.3183098862435492;
constexpr double kMetresPerFoot = 0.3048;

// One zoom step's values: the factor GetScaleSteps takes, the width of a full turn, screen pixels
// per metre of depth, and the 3D view's cylinder offset.
struct ZoomRow {
    double factor;
    int width360;
    double pixelsPerMetre;
    double cylinderOffset;
};

ZoomRow ZoomRowFor(int zoomStep)
{
    // Steps 0, 2 and 3 scale every value of the 1/1 row by 2, 0.5 and 0.2; any other step, unknown
    // ones included, gets the 1/1 row.
    switch (zoomStep) {
    case 0: return {2.0, 720, 4000, 50.0};
    case 2: return {0.5, 180, 1000, 12.5};
    case 3: return {0.2, 72, 400, 5.0};
    default: return {1.0, 360, 2000, 25.0};
    }
}

bool IsCylinderView(int viewMode) { return viewMode == 1 || viewMode == 2; }

void SetMargins(TViewLayout& layout, const TViewChoices& choices)
{
    // Only at 2/1 do the two walls differ: the outer wall takes 50 above and 60 below, the inner
    // wall the reverse, so both sum to 110.
    if (choices.ZoomStep == 0 && choices.ViewMode == 1) {
        layout.TopMargin = 50;
        layout.BottomMargin = 60;
    } else if (choices.ZoomStep == 0 && choices.ViewMode == 2) {
        layout.TopMargin = 60;
        layout.BottomMargin = 50;
    } else if (choices.ZoomStep != 0 && IsCylinderView(choices.ViewMode)) {
        layout.TopMargin = 30;
        layout.BottomMargin = 30;
    } else {
        layout.TopMargin = 30;
        layout.BottomMargin = 20;
    }
}

// One image line is one screen pixel at 1/1; the zoom step then stretches or compresses it.
void ApplyPixelMode(TViewLayout& layout, const TViewChoices& choices,
                    const tagMoxImageHeader& header)
{
    // The line step counts 0.01 mm, so one metre holds 100000 / lineStep image lines; a step of 50
    // gives 2000 pixels per metre, as the 1/1 row does.
    const std::int64_t pixelsPerTurn = header.PixelLine;
    const int lineStep = LayoutLineStep(header);
    double pixelsPerMetre = 100000.0 / lineStep;
    double pixelsPerDegree = static_cast<double>(pixelsPerTurn) / 360.0;
    const double metresPerStep = lineStep * layout.PixelsPerStep * 0.00001;
    // Uses whole pixels per degree (integer division): a PixelLine of 1000 multiplies by 2, not by
    // 2.78, and fewer than 360 pixels zero the offset. It must run after ComputeLayout has set the
    // zoom row's offset.
    layout.CylinderOffset *= static_cast<double>(pixelsPerTurn / 360);

    std::int64_t width = pixelsPerTurn;
    double depthStep = metresPerStep;
    // Zooming scales the width and both densities, and the depth step the other way; at 1/2 a
    // PixelLine of 1440 gives width 720, 2 pixels per degree and twice the metres per tick.
    switch (choices.ZoomStep) {
    case 0:
        width = 2 * pixelsPerTurn;
        pixelsPerMetre *= 2;
        pixelsPerDegree *= 2;
        depthStep = metresPerStep * 0.5;
        break;
    case 2:
        width = pixelsPerTurn / 2;
        pixelsPerMetre /= 2;
        pixelsPerDegree *= 0.5;
        depthStep = metresPerStep * 2;
        break;
    case 3:
        width = pixelsPerTurn / 5;
        pixelsPerMetre /= 5;
        pixelsPerDegree *= 0.2;
        depthStep = metresPerStep * 5;
        break;
    default: break;
    }
    // A locked option keeps one image pixel per screen pixel across, while pixels per metre and
    // the depth step keep the zoom.
    if (choices.PixelOptionLock > 0) {
        width = pixelsPerTurn;
        pixelsPerDegree = static_cast<double>(pixelsPerTurn) / 360.0;
    }
    // Twice a large PixelLine can pass the int range, so the 64-bit width is clamped.
    layout.ImageWidth = SaturatedInt(width);
    layout.PixelsPerMetre = pixelsPerMetre;
    layout.PixelsPerDegree = pixelsPerDegree;
    layout.DepthStep = depthStep;
}

}  // namespace

int TViewLayout::PaintBoxWidth() const
{
    return SaturatedInt(static_cast<std::int64_t>(LabelLeft) + LabelWidth);
}

int LayoutLineStep(const tagMoxImageHeader& header)
{
    return header.TagStep > 0 ? header.TagStep : 50;
}

double MetresPerScaleUnit(int lengthUnit)
{
    if (lengthUnit == kUnitFoot)
        return kMetresPerFoot;
    return LengthUnitRow(lengthUnit).MetresPerUnit;
}

TViewLayout ComputeLayout(const TViewChoices& choices, const tagMoxImageHeader& header)
{
    TViewLayout layout;
    SetMargins(layout, choices);
    // Pixel-mode margins grow by whole pixels per degree whether or not an image is open: a
    // PixelLine of 720 turns 30 and 20 into 60 and 40, and under 360 pixels they become 0.
    if (choices.PixelMode == 1) {
        const std::int64_t factor = static_cast<std::int64_t>(header.PixelLine) / 360;
        layout.TopMargin = SaturatedInt(layout.TopMargin * factor);
        layout.BottomMargin = SaturatedInt(layout.BottomMargin * factor);
    }
    // A paint box lower than its margins has no view rather than a negative one.
    const std::int64_t height =
        static_cast<std::int64_t>(choices.PaintBoxHeight) - layout.TopMargin - layout.BottomMargin;
    layout.ViewHeight = SaturatedInt(std::max<std::int64_t>(height, 0));
    layout.ScaleHeight = layout.ViewHeight;

    const ZoomRow zoom = ZoomRowFor(choices.ZoomStep);
    layout.ImageWidth = zoom.width360;
    layout.CylinderOffset = zoom.cylinderOffset;
    layout.PixelsPerMetre = zoom.pixelsPerMetre;

    // The scale's step comes in the current unit; depths are metres, so the step is converted
    // and the labels are shown back in the unit.
    const ScaleSteps steps = GetScaleSteps(zoom.factor);
    // In feet a step of 1 unit becomes 0.3048 m, and labels multiply depths by 1 / 0.3048 to show
    // feet again.
    const double metresPerUnit = MetresPerScaleUnit(CurrentLengthUnit());
    layout.DepthStep = steps.StepLength * metresPerUnit;
    layout.PixelsPerStep = steps.PixelsPerStep;
    layout.LabelUnitsPerMetre = 1.0 / metresPerUnit;

    // Outside pixel mode, 0.0005 degrees per metre-pixel gives 1 pixel per degree at 1/1 (2000 ×
    // 0.0005), so the 360-wide picture spans one turn.
    if (choices.ImageOpen && choices.PixelMode == 1)
        ApplyPixelMode(layout, choices, header);
    else
        layout.PixelsPerDegree = layout.PixelsPerMetre * 0.0005;

    if (IsCylinderView(choices.ViewMode)) {
        // The outer wall shifts by minus the offset, the inner wall by plus it.
        layout.Offset3D = choices.ViewMode == 1 ? -layout.CylinderOffset : layout.CylinderOffset;
        // No view, no projection: the cap alone would still be drawn below the margins.
        layout.ProjectionHeight =
            layout.ViewHeight > 0 ? TruncateToInt(layout.ViewHeight + layout.CylinderOffset) : 0;
        // The diameter of a cylinder whose circumference is the 360-degree width.
        layout.ImageWidth = TruncateToInt(layout.ImageWidth * kDiameterPerCircumference);
    } else {
        layout.Offset3D = 0;
        layout.ProjectionHeight = layout.ViewHeight;
    }

    // The label column starts 5 pixels right of the picture.
    layout.LabelLeft = SaturatedInt(static_cast<std::int64_t>(layout.ImageLeft) + layout.ImageWidth + 5);
    layout.LabelWidth = 80;
    return layout;
}

void FitDepthScale(TViewLayout& layout, int labelWidth)
{
    // For example, a label 60 wide needs 60 + 9 + 2 = 71; against the scale's 60 that adds 11, and
    // the picture moves from 65 to 76.
    const int needed = labelWidth + kDepthLabelInset + kDepthLabelMargin;
    if (needed <= layout.ScaleWidth)
        return;
    const int growth = needed - layout.ScaleWidth;
    layout.ScaleWidth = needed;
    layout.ImageLeft = SaturatedInt(static_cast<std::int64_t>(layout.ImageLeft) + growth);
    layout.LabelLeft = SaturatedInt(static_cast<std::int64_t>(layout.LabelLeft) + growth);
}

int PaintBoxWidthWithButtons(const TViewLayout& layout, int buttonsRightEdge)
{
    // The buttons only widen the box, never narrow it.
    return std::max(layout.PaintBoxWidth(), buttonsRightEdge);
}
