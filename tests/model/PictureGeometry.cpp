// Where the paint puts the picture, the cap, the gauge, the depth ticks and the azimuth letters.
#include "viewer/window/model/PictureGeometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TViewLayout ScaleLayout(int scaleHeight, double pixelsPerStep, double depthStep)
{
    TViewLayout layout;
    layout.TopMargin = 30;
    layout.ScaleHeight = layout.ViewHeight = layout.ProjectionHeight = scaleHeight;
    layout.PixelsPerStep = pixelsPerStep;
    layout.DepthStep = depthStep;
    layout.ImageWidth = 360;
    return layout;
}

}  // namespace

TEST(DepthTicks, FractionalStepDropsTheLastTick)
{
    const TViewLayout layout = ScaleLayout(470, 200.0 / 3, 0.1);
    EXPECT_EQ(DepthScaleSpan(layout), 466);
    const std::vector<TDepthTick> ticks = DepthTicks(layout, 12.0);
    ASSERT_EQ(ticks.size(), 7u);
    EXPECT_EQ(ticks[0].Y, 30);
    EXPECT_EQ(ticks[1].Y, 96);
    EXPECT_EQ(ticks[6].Y, 430);
    EXPECT_DOUBLE_EQ(ticks[6].Depth, 12.6);
}

TEST(DepthTicks, WholeStepKeepsTheTickAtTheAxisEnd)
{
    const std::vector<TDepthTick> ticks = DepthTicks(ScaleLayout(450, 50, 0.05), 0);
    ASSERT_EQ(ticks.size(), 10u);
    EXPECT_EQ(ticks.back().Y, 480);
}

TEST(DepthTicks, NoStepNoTicks)
{
    EXPECT_TRUE(DepthTicks(ScaleLayout(450, 0, 0.1), 0).empty());
    EXPECT_EQ(DepthScaleSpan(ScaleLayout(450, 0, 0.1)), 0);
}

TEST(DepthTicks, LabelSpanReachesEveryViewTheScrollBarGives)
{
    // Ticks 0.1 m apart, 6 below the first: a view labels 0.6 m below its top.
    const TViewLayout layout = ScaleLayout(650, 100, 0.1);
    struct Row {
        double current;
        std::optional<TScrollReach> scroll;
        double first, last;
    };
    const Row rows[] = {
        {0.0, std::nullopt, 0.0, 0.6},
        // A 9990-9999.999 m image: the last view starts 94 steps down and labels 10000.0 m,
        // wherever the view stands now.
        {9990.0, TScrollReach{{9990.0, 0.1}, 94}, 9990.0, 10000.0},
        {9999.4, TScrollReach{{9990.0, 0.1}, 94}, 9990.0, 10000.0},
        // A 9990.05-9999.75 m image: the grid starts above its top; the deepest tick is one of a
        // view the bar reaches, not one step below the image.
        {9990.0, TScrollReach{{9990.0, 0.1}, 92}, 9990.0, 9999.8},
        // A view off the grid labels its own ticks.
        {9999.999, TScrollReach{{9990.0, 0.1}, 94}, 9990.0, 10000.599},
    };
    for (const Row& row : rows) {
        const TDepthSpan span = ScaleLabelSpan(layout, row.current, row.scroll);
        EXPECT_NEAR(span.First, row.first, 1e-9) << row.current;
        EXPECT_NEAR(span.Last, row.last, 1e-9) << row.current;
    }
}

TEST(SkipRows, CountedFromTheScrollOriginWithTheDecimalNudge)
{
    const TViewLayout layout = ScaleLayout(600, 200, 0.1);  // 2000 px/m
    EXPECT_EQ(SkipScreenRows(layout, 12.65, 12.7, 12.6), 200);
    EXPECT_EQ(SkipScreenRows(layout, 12.7, 12.7, 12.6), 0);  // at the top: nothing skipped
    EXPECT_EQ(SkipScreenRows(layout, 12.0, 12.7, 12.0), 600);  // never more than the picture
    EXPECT_EQ(SkipScreenRows(layout, 0.1, 0.3, 0.1), 400);  // 0.3 - 0.1 is just below 0.2
    // A damaged header's absurd top depth saturates instead of overflowing the row count.
    EXPECT_EQ(SkipScreenRows(layout, 0.0, 1e300, 0.0), 600);
}

TEST(SkipRows, BecomeSourceRowsOfTheStretchedSource)
{
    EXPECT_EQ(SkipSourceRows(100, 300, 600), 50);   // 2 screen rows a line
    EXPECT_EQ(SkipSourceRows(100, 1200, 600), 200); // half a screen row a line
    EXPECT_EQ(SkipSourceRows(7, 600, 600), 7);
    EXPECT_EQ(SkipSourceRows(0, 600, 600), 0);
}

TEST(CylinderPlacement, InnerViewCapOnTopGaugeAtTheBottom)
{
    TViewLayout layout = ScaleLayout(400, 100, 0.05);
    layout.TopMargin = 60;
    layout.Offset3D = 25;
    layout.ProjectionHeight = 425;
    const TCylinderPlacement place = PlaceCylinder(layout, 0);
    EXPECT_EQ(place.Top, 35);
    EXPECT_EQ(place.Height, 425);
    EXPECT_EQ(place.CapEllipse.top, 35);
    EXPECT_EQ(place.CapEllipse.bottom, 85);
    EXPECT_EQ(place.Cap.top, 35);
    EXPECT_EQ(place.Cap.bottom, 60);
    EXPECT_EQ(place.Cap.right, 360);
    EXPECT_EQ(place.GaugeCentreY, 460);
}

TEST(CylinderPlacement, OuterViewCapAtTheBottomGaugeOnTop)
{
    TViewLayout layout = ScaleLayout(400, 100, 0.05);
    layout.TopMargin = 50;
    layout.Offset3D = -12.5;
    layout.ProjectionHeight = 412;
    const TCylinderPlacement place = PlaceCylinder(layout, 10);
    EXPECT_EQ(place.Top, 60);
    EXPECT_EQ(place.Height, 402);
    EXPECT_EQ(place.CapEllipse.top, 437);
    EXPECT_EQ(place.CapEllipse.bottom, 462);
    EXPECT_EQ(place.Cap.top, 449);  // trunc(462 - 12.5)
    EXPECT_EQ(place.GaugeCentreY, 60);
}

TEST(Gauge, UprightAtZeroAndPointingRightAt90)
{
    const TGaugeShape up = GaugeShape(360, -25, 100, 0);
    EXPECT_EQ(up.Ellipse.left, 0);
    EXPECT_EQ(up.Ellipse.top, 75);
    EXPECT_EQ(up.Ellipse.right, 360);
    EXPECT_EQ(up.Ellipse.bottom, 125);
    EXPECT_EQ(up.NeedleFrom, (TPoint{180, 123}));
    EXPECT_EQ(up.NeedleTip, (TPoint{180, 76}));
    EXPECT_EQ(up.BarFrom, (TPoint{126, 100}));
    EXPECT_EQ(up.BarTo, (TPoint{234, 100}));
    EXPECT_LT(up.ArrowLeft.x, 180);
    EXPECT_GT(up.ArrowRight.x, 180);
    EXPECT_EQ(up.ArrowLeft.y, up.ArrowRight.y);

    const TGaugeShape right = GaugeShape(360, -25, 100, 90);
    EXPECT_EQ(right.NeedleTip.x, 351);
    EXPECT_EQ(right.NeedleFrom.x, 9);
    EXPECT_EQ(right.NeedleTip.y, 99);  // 100 - 0.95 x 25 x cos(90 deg) just below 100
    EXPECT_EQ(right.BarFrom.x, 179);
    EXPECT_EQ(right.BarFrom.y, 92);
    EXPECT_EQ(right.BarTo.y, 107);
}

struct AzimuthCase {
    int expandMode;
    int dirCtrl;
    std::string letters;
    std::vector<int> ticks;
};

class AzimuthTable : public testing::TestWithParam<AzimuthCase> {};

TEST_P(AzimuthTable, LettersAndTicksByProjectionMode)
{
    const AzimuthCase c = GetParam();
    std::string letters;
    std::vector<int> positions;
    for (const TAzimuthLabel& label : AzimuthLabels(360, c.expandMode, c.dirCtrl)) {
        letters += label.Letter;
        positions.push_back(label.X);
    }
    EXPECT_EQ(letters, c.letters);
    if (letters.size() == 5) {
        EXPECT_EQ(positions, (std::vector<int>{0, 90, 180, 270, 360}));
    }
    if (letters.size() == 3) {
        EXPECT_EQ(positions, (std::vector<int>{0, 180, 360}));
    }
    EXPECT_EQ(AzimuthTicks(360, c.expandMode), c.ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AzimuthTable,
    testing::Values(AzimuthCase{0, 0, "SWNES", {90, 180, 270}}, AzimuthCase{0, 1, "DLURD", {90, 180, 270}},
                    AzimuthCase{1, 0, "WNE", {180}}, AzimuthCase{2, 0, "NES", {180}},
                    AzimuthCase{3, 0, "ESW", {180}}, AzimuthCase{4, 0, "SWN", {180}},
                    AzimuthCase{1, 5, "LUR", {180}}, AzimuthCase{2, 1, "URD", {180}},
                    AzimuthCase{3, 1, "RDL", {180}}, AzimuthCase{4, 1, "DLU", {180}},
                    AzimuthCase{7, 0, "", {180}}, AzimuthCase{-1, 1, "", {180}}));
