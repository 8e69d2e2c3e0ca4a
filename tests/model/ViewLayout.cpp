/*
 * Checks how ComputeLayout turns the view choices (zoom step, view mode, pixel mode, paint box
 * height, open image, pixel option lock) and an image header into margins, heights, widths and
 * scale factors. It also checks how FitDepthScale widens the depth scale afterwards and how
 * LayoutLineStep reads the line step. Nearly every case also checks that DepthStep times
 * PixelsPerMetre equals PixelsPerStep, so the depth scale and the picture agree. The feet fixture
 * changes the length unit process-wide through SetLengthUnit and sets metres again in TearDown, so
 * the tests that run after it see metres.
 */
#include "viewer/window/model/ViewLayout.h"

#include <gtest/gtest.h>

#include <climits>

#include "viewer/document/Length.h"

namespace {

tagMoxImageHeader Header(int pixelsPerTurn, int lineStep)
{
    tagMoxImageHeader header = DefaultMoxImageHeader();
    header.PixelLine = pixelsPerTurn;
    header.TagStep = lineStep;
    return header;
}

// By default an image is open and no pixel option lock is set.
TViewChoices Choices(int zoom, int view, int pixelMode, int paintHeight, bool open = true,
                     int lock = 0)
{
    TViewChoices choices;
    choices.ZoomStep = zoom;
    choices.ViewMode = view;
    choices.PixelMode = pixelMode;
    choices.PaintBoxHeight = paintHeight;
    choices.ImageOpen = open;
    choices.PixelOptionLock = lock;
    return choices;
}

struct ScaleRow {
    int zoom, view;
    int top, bottom, viewHeight, imageWidth, projectionHeight;
    double offset3D, pixelsPerMetre, pixelsPerDegree, depthStep;
};

TEST(ViewLayout, ScaleModeByZoomAndView)
{
    const ScaleRow rows[] = {
        {1, 0, 30, 20, 650, 360, 650, 0.0, 2000, 1.0, 0.02},
        {1, 1, 30, 30, 640, 114, 665, -25.0, 2000, 1.0, 0.02},
        {1, 2, 30, 30, 640, 114, 665, 25.0, 2000, 1.0, 0.02},
        {0, 0, 30, 20, 650, 720, 650, 0.0, 4000, 2.0, 0.01},
        {0, 1, 50, 60, 590, 229, 640, -50.0, 4000, 2.0, 0.01},
        {0, 2, 60, 50, 590, 229, 640, 50.0, 4000, 2.0, 0.01},
        {2, 0, 30, 20, 650, 180, 650, 0.0, 1000, 0.5, 0.04},
        {2, 1, 30, 30, 640, 57, 652, -12.5, 1000, 0.5, 0.04},
        {3, 0, 30, 20, 650, 72, 650, 0.0, 400, 0.2, 0.1},
        {3, 2, 30, 30, 640, 22, 645, 5.0, 400, 0.2, 0.1},
        {7, 0, 30, 20, 650, 360, 650, 0.0, 2000, 1.0, 0.02},  // unknown step as 1/1
    };
    const tagMoxImageHeader header = Header(1000, 100);
    for (const ScaleRow& r : rows) {
        SCOPED_TRACE(testing::Message() << "zoom " << r.zoom << " view " << r.view);
        // Pixel mode 0 ignores the header's 1000 pixels, so the 1/1 width stays 360.
        const TViewLayout l = ComputeLayout(Choices(r.zoom, r.view, 0, 700), header);
        EXPECT_EQ(l.TopMargin, r.top);
        EXPECT_EQ(l.BottomMargin, r.bottom);
        EXPECT_EQ(l.ViewHeight, r.viewHeight);
        EXPECT_EQ(l.ScaleHeight, r.viewHeight);
        EXPECT_EQ(l.ImageWidth, r.imageWidth);
        EXPECT_EQ(l.ProjectionHeight, r.projectionHeight);
        EXPECT_DOUBLE_EQ(l.Offset3D, r.offset3D);
        EXPECT_DOUBLE_EQ(l.PixelsPerMetre, r.pixelsPerMetre);
        EXPECT_DOUBLE_EQ(l.PixelsPerDegree, r.pixelsPerDegree);
        EXPECT_DOUBLE_EQ(l.DepthStep, r.depthStep);
        // The scale's step and the picture agree: a step is PixelsPerStep pixels of depth.
        EXPECT_DOUBLE_EQ(l.DepthStep * l.PixelsPerMetre, l.PixelsPerStep);
        // The scale column and the picture's left edge are fixed in every row. LabelLeft is 5 past
        // the picture's right edge, and the paint box ends 80 past LabelLeft.
        EXPECT_EQ(l.ImageLeft, 65);
        EXPECT_EQ(l.ScaleWidth, 60);
        EXPECT_EQ(l.LabelLeft, 65 + r.imageWidth + 5);
        EXPECT_EQ(l.PaintBoxWidth(), l.LabelLeft + 80);
    }
    // 65 + 360 + 5 = 430, and 430 + 80 = 510.
    const TViewLayout flat = ComputeLayout(Choices(1, 0, 0, 700), header);
    EXPECT_EQ(flat.LabelLeft, 430);
    EXPECT_EQ(flat.PaintBoxWidth(), 510);
}

struct PixelRow {
    int pixelsPerTurn, lineStep, zoom, view, lock;
    int top, bottom, imageWidth;
    double pixelsPerMetre, pixelsPerDegree, cylinderOffset;
};

// In pixel mode one image pixel maps to one screen pixel at 1/1. Width, pixels a metre and
// CylinderOffset all scale with zoom: 1000 pixels at 1 mm a line give 2000, 1000, 500 and 200
// across for steps 0 to 3, with offsets 100, 50, 25 and 10. A lock keeps the width at the image's
// own pixel count while pixels a metre still follows the zoom. An image of fewer than 360 pixels
// gets no margins and no offset.
TEST(ViewLayout, PixelModeOneLinePerPixel)
{
    const PixelRow rows[] = {
        {1000, 100, 1, 0, 0, 60, 40, 1000, 1000, 1000 / 360.0, 50},
        {1000, 100, 0, 0, 0, 60, 40, 2000, 2000, 2000 / 360.0, 100},
        {1000, 100, 2, 0, 0, 60, 40, 500, 500, 500 / 360.0, 25},
        {1000, 100, 3, 0, 0, 60, 40, 200, 200, 200 / 360.0, 10},
        {1000, 100, 1, 1, 0, 60, 60, 318, 1000, 1000 / 360.0, 50},
        // The document's lock keeps one image pixel per screen pixel across.
        {1000, 100, 2, 0, 2, 60, 40, 1000, 500, 1000 / 360.0, 25},
        {1000, 100, 3, 0, 5, 60, 40, 1000, 200, 1000 / 360.0, 10},
        // Fewer than 360 pixels: no margins at all.
        {300, 100, 1, 0, 0, 0, 0, 300, 1000, 300 / 360.0, 0},
    };
    for (const PixelRow& r : rows) {
        SCOPED_TRACE(testing::Message() << r.pixelsPerTurn << " px, zoom " << r.zoom << " view "
                                        << r.view << " lock " << r.lock);
        const TViewLayout l = ComputeLayout(Choices(r.zoom, r.view, 1, 700, true, r.lock),
                                            Header(r.pixelsPerTurn, r.lineStep));
        EXPECT_EQ(l.TopMargin, r.top);
        EXPECT_EQ(l.BottomMargin, r.bottom);
        // The view takes whatever height the margins leave of the 700.
        EXPECT_EQ(l.ViewHeight, 700 - r.top - r.bottom);
        EXPECT_EQ(l.ImageWidth, r.imageWidth);
        EXPECT_DOUBLE_EQ(l.PixelsPerMetre, r.pixelsPerMetre);
        EXPECT_DOUBLE_EQ(l.PixelsPerDegree, r.pixelsPerDegree);
        EXPECT_DOUBLE_EQ(l.CylinderOffset, r.cylinderOffset);
        EXPECT_DOUBLE_EQ(l.DepthStep * l.PixelsPerMetre, l.PixelsPerStep);
    }
    // 1 mm a line at 1/1: the step is the metres that PixelsPerStep lines cover.
    const TViewLayout l = ComputeLayout(Choices(1, 0, 1, 700), Header(1000, 100));
    EXPECT_DOUBLE_EQ(l.DepthStep, 100 * l.PixelsPerStep * 0.00001);
}

TEST(ViewLayout, PixelModeWithoutImageUsesScaleValuesButPixelMargins)
{
    // With no image open, width and scale factors are the scale mode's values, yet a 1000-pixel
    // header still brings the pixel margins of 60 and 40. The default header brings no margins, so
    // its view fills all 700 rows.
    const TViewLayout l = ComputeLayout(Choices(1, 0, 1, 700, false), Header(1000, 100));
    EXPECT_EQ(l.TopMargin, 60);
    EXPECT_EQ(l.BottomMargin, 40);
    EXPECT_EQ(l.ImageWidth, 360);
    EXPECT_DOUBLE_EQ(l.PixelsPerMetre, 2000);
    EXPECT_DOUBLE_EQ(l.PixelsPerDegree, 1.0);
    const TViewLayout none = ComputeLayout(Choices(1, 0, 1, 700, false), DefaultMoxImageHeader());
    EXPECT_EQ(none.TopMargin, 0);
    EXPECT_EQ(none.ViewHeight, 700);
}

TEST(ViewLayout, ZeroLineStepIsLaidOutAsHalfAMillimetre)
{
    // A line step of zero or below is laid out as 50, that is 0.5 mm. At 1/1 this gives 100000 /
    // 50 = 2000 pixels a metre and a positive DepthStep. LayoutLineStep passes any other step
    // through unchanged.
    for (int lineStep : {0, -20}) {
        SCOPED_TRACE(lineStep);
        const TViewLayout l = ComputeLayout(Choices(1, 0, 1, 700), Header(720, lineStep));
        EXPECT_DOUBLE_EQ(l.PixelsPerMetre, 2000);
        EXPECT_DOUBLE_EQ(l.DepthStep, 50 * l.PixelsPerStep * 0.00001);
        EXPECT_GT(l.DepthStep, 0);
    }
    EXPECT_EQ(LayoutLineStep(Header(720, 0)), 50);
    EXPECT_EQ(LayoutLineStep(Header(720, 250)), 250);
}

TEST(ViewLayout, PixelsPerMetreKeepFractionsAgainstTheScale)
{
    struct Row {
        int lineStep, zoom;
        double pixelsPerMetre;
    };
    // Integer division gave 13 (2.5 % off) and 0 for these.
    const Row rows[] = {{1500, 3, 100000.0 / 1500 / 5}, {25000, 3, 0.8}, {300, 2, 100000.0 / 300 / 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lineStep);
        const TViewLayout l = ComputeLayout(Choices(r.zoom, 0, 1, 700), Header(720, r.lineStep));
        EXPECT_DOUBLE_EQ(l.PixelsPerMetre, r.pixelsPerMetre);
        EXPECT_DOUBLE_EQ(l.DepthStep * l.PixelsPerMetre, l.PixelsPerStep);
    }
}

TEST(ViewLayout, PaintBoxLowerThanItsMarginsHasNoView)
{
    struct Row {
        int view, paintHeight;
    };
    // A box of 40 or 0 rows is lower than its margins (30 + 20 flat, 30 + 30 for the cylinder
    // views), and one of exactly 50 leaves nothing, so every height is clamped to 0 rather than
    // going negative. A box of 51 rows leaves one row, which counts as a view area.
    for (const Row r : {Row{0, 40}, Row{1, 40}, Row{2, 0}, Row{0, 50}}) {
        SCOPED_TRACE(testing::Message() << "view " << r.view << " height " << r.paintHeight);
        const TViewLayout l = ComputeLayout(Choices(1, r.view, 0, r.paintHeight), Header(720, 50));
        EXPECT_EQ(l.ViewHeight, 0);
        EXPECT_EQ(l.ScaleHeight, 0);
        EXPECT_EQ(l.ProjectionHeight, 0);
        EXPECT_FALSE(l.HasViewArea());
    }
    EXPECT_TRUE(ComputeLayout(Choices(1, 0, 0, 51), Header(720, 50)).HasViewArea());
}

TEST(ViewLayout, AbsurdPixelCountSaturatesInsteadOfOverflowing)
{
    // INT_MAX pixels at 2/1 would double past the int range, so the width and every column right
    // of it stop at INT_MAX.
    const TViewLayout l = ComputeLayout(Choices(0, 0, 1, 700), Header(INT_MAX, 50));
    EXPECT_EQ(l.ImageWidth, INT_MAX);
    EXPECT_EQ(l.ViewHeight, 0);
    EXPECT_EQ(l.LabelLeft, INT_MAX);
    EXPECT_EQ(l.PaintBoxWidth(), INT_MAX);
    // A depth scale widened for its labels moves the picture right, and the columns right of it
    // stay at the end of the range.
    TViewLayout fitted = l;
    // A label 60 wide is 11 more than the 49 the designed scale holds, so the scale becomes 60 +
    // 11 = 71 and the picture starts at 65 + 11 = 76.
    FitDepthScale(fitted, 60);
    EXPECT_EQ(fitted.ScaleWidth, 71);
    EXPECT_EQ(fitted.ImageLeft, 76);
    EXPECT_EQ(fitted.LabelLeft, INT_MAX);
    EXPECT_EQ(fitted.PaintBoxWidth(), INT_MAX);
}

TEST(ViewLayout, DepthScaleWidensForLabelsThatDoNotFitLeftOfTheTicks)
{
    struct Row {
        int labelWidth;
        int scaleWidth, imageLeft, labelLeft;
    };
    // The design's scale holds labels up to 49 pixels (right end at 51, 2 pixels left of them).
    const Row rows[] = {{0, 60, 65, 430}, {49, 60, 65, 430}, {50, 61, 66, 431}, {63, 74, 79, 444}};
    for (const Row& row : rows) {
        TViewLayout l = ComputeLayout(Choices(1, 0, 0, 700), Header(360, 50));
        FitDepthScale(l, row.labelWidth);
        EXPECT_EQ(l.ScaleWidth, row.scaleWidth) << row.labelWidth;
        EXPECT_EQ(l.ImageLeft, row.imageLeft) << row.labelWidth;
        EXPECT_EQ(l.LabelLeft, row.labelLeft) << row.labelWidth;
        EXPECT_EQ(l.PaintBoxWidth(), row.labelLeft + 80) << row.labelWidth;
        EXPECT_EQ(l.ImageWidth, 360);
    }
}

class ViewLayoutInFeet : public testing::Test {
protected:
    // Sets the unit for the whole process, so TearDown has to put metres back.
    void SetUp() override { SetLengthUnit(kUnitFoot); }
    void TearDown() override { SetLengthUnit(kUnitMetre); }
};

TEST_F(ViewLayoutInFeet, StepIsConvertedToMetresAndLabelsBackToFeet)
{
    struct Row {
        int zoom;
        double feet, pixels;
    };
    // The step is chosen in feet per zoom (0.1 ft at 1/1, 0.05 at 2/1, 0.5 at 1/5) and stored in
    // metres, while every zoom keeps PixelsPerStep at 60.9588. For example, 0.1 ft is 0.03048 m,
    // which at 2000 pixels a metre is 60.96 pixels: within a thousandth of the table's value.
    for (const Row r : {Row{1, 0.1, 60.9588}, Row{0, 0.05, 60.9588}, Row{3, 0.5, 60.9588}}) {
        SCOPED_TRACE(r.zoom);
        const TViewLayout l = ComputeLayout(Choices(r.zoom, 0, 0, 700), Header(720, 50));
        EXPECT_DOUBLE_EQ(l.DepthStep, r.feet * 0.3048);
        EXPECT_DOUBLE_EQ(l.PixelsPerStep, r.pixels);
        EXPECT_DOUBLE_EQ(l.LabelUnitsPerMetre, 1 / 0.3048);
        // The feet table's pixels match the metre scale to a thousandth.
        EXPECT_NEAR(l.DepthStep * l.PixelsPerMetre / l.PixelsPerStep, 1.0, 1e-3);
    }
    // Switches back to metres before the layout is computed, because the fixture has set feet.
    // This gives the metre values to compare against.
    const TViewLayout metres = [] {
        SetLengthUnit(kUnitMetre);
        return ComputeLayout(Choices(1, 0, 0, 700), Header(720, 50));
    }();
    EXPECT_DOUBLE_EQ(metres.LabelUnitsPerMetre, 1.0);
    EXPECT_DOUBLE_EQ(metres.DepthStep, 0.02);
}

}  // namespace
