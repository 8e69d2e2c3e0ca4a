// The view painted on an offscreen canvas: strip lines at the rows the layout gives, the 3D
// caps and gauge, the scales and the auto-scroll frame.
#include "viewer/window/render/ViewPainter.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "tests/render/OverlayDocument.h"
#include "tests/support/PaintColours.h"
#include "tests/support/SampleImageTest.h"
#include "tools/MoxSample.h"
#include "viewer/document/DepthAdjustManager.h"
#include "viewer/document/DirectionAdjustManager.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/imaging/MoxImageFile.h"
#include "viewer/window/model/PictureGeometry.h"

namespace {

using platform::Canvas;
using namespace painttest;

// Every flat layout below gives the picture, the depth scale and the projection this many rows.
constexpr int kViewHeight = 400;

// The surface is filled with the background colour, so any pixel the paint leaves alone reads as
// Rgb(kBackground).
QImage Surface(int width = 900, int height = 520)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Rgb(kBackground));
    return image;
}

TViewLayout FlatLayout(int zoomStep)
{
    // Zoom by step is 2, 1, 0.5 and 0.2. Lines are 0.5 mm apart, so rows per line are 0.0005 ×
    // 2000 × zoom: 2 at step 0, 1 at step 1, 0.5 at step 2 and 0.2 at step 3.
    const double zoom[] = {2.0, 1.0, 0.5, 0.2};
    TViewLayout layout;
    layout.TopMargin = kTop;
    layout.ViewHeight = layout.ScaleHeight = layout.ProjectionHeight = kViewHeight;
    layout.ImageWidth = static_cast<int>(360 * zoom[zoomStep]);
    // Labels start 5 pixels right of the picture.
    layout.LabelLeft = layout.ImageLeft + layout.ImageWidth + 5;
    layout.PixelsPerMetre = 2000 * zoom[zoomStep];
    layout.DepthStep = 0.05;
    // A depth step is 200, 100, 50 or 20 rows, by zoom step.
    layout.PixelsPerStep = layout.DepthStep * layout.PixelsPerMetre;
    return layout;
}

// A generated image 0.5 mm a line from 10 m, its reader and the view's bitmaps.
class ViewPaint : public SampleImageTest {
protected:
    void SetUp() override
    {
        options.lineCount = 1200;
        ASSERT_NO_FATAL_FAILURE(WriteSample("VIEW.MOX"));
        // The image's header goes into the paint state once, and Load hands that copy to
        // LoadImageStrip.
        state.Header = header;
        state.Background = kBackground;
        state.Strips = &strips;
        state.ImageFile = &file;
    }

    void Load(int zoomStep, int viewMode, double depth, const TViewLayout& layout)
    {
        TStripChoices choices;
        choices.ZoomStep = zoomStep;
        choices.ViewMode = viewMode;
        TStripColours colours;
        colours.Background = kBackground;
        // The test stops unless LoadImageStrip returns 1. The view then starts at the loaded
        // depth, with the scroll origin at the same depth.
        ASSERT_EQ(LoadImageStrip(strips, file, path, choices, layout, state.Header, colours, depth), 1);
        state.Layout = layout;
        state.ViewMode = viewMode;
        state.CurrentDepth = depth;
        state.ScrollOrigin = depth;
    }

    void MarkStripRow(int row)
    {
        // Colours one strip row with kMarker across its width, so the screen rows it lands on can
        // be found by colour.
        RDIBitmap& strip = *strips.Strip();
        strip.FillRows(row, 1, qRed(kMarker), qGreen(kMarker), qBlue(kMarker));
    }

    QImage Paint(const TPaintHooks& hooks = {})
    {
        // Each paint starts from a fresh background surface, so nothing carries over between
        // paints.
        QImage image = Surface();
        Canvas canvas(image);
        DrawView(canvas, state, hooks);
        return image;
    }

    RMoxImageFile file;
    TImageStrips strips;
    TViewState state;
};

std::set<int> RowsOfColour(const QImage& image, int x, QRgb colour)
{
    std::set<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) == colour)
            rows.insert(y);
    return rows;
}

// Screen rows that strip row `row` covers when lines take `rowsPerLine` screen rows from `first`.
std::set<int> ExpectedRows(int first, int row, double rowsPerLine)
{
    std::set<int> rows;
    // Strip row r covers rows from first + ceil(r × k) up to, but not including, first + ceil((r +
    // 1) × k), for k rows per line. At k = 2, row 57 covers 114 and 115. At k = 0.5, row 58 covers
    // 29 alone and row 57 covers none, so the half-zoom case marks row 58.
    for (int y = first + static_cast<int>(std::ceil(row * rowsPerLine));
         y < first + static_cast<int>(std::ceil((row + 1) * rowsPerLine)); ++y)
        rows.insert(y);
    return rows;
}

struct FlatCase {
    int zoomStep;
    double rowsPerLine;
    int markedRow;
    double aboveTop;  // metres the view's top lies above the image's top
};

class FlatView : public ViewPaint, public testing::WithParamInterface<FlatCase> {};

TEST_P(FlatView, PutsAStripLineAtTheRowsTheLayoutGives)
{
    const FlatCase c = GetParam();
    const TViewLayout layout = FlatLayout(c.zoomStep);
    Load(c.zoomStep, 0, options.topDepth - c.aboveTop, layout);
    MarkStripRow(c.markedRow);
    const QImage image = Paint();
    // Rows left blank above the image: 0.05 m at 2000, 0.025 m at 4000 and 0.1 m at 1000 pixels a
    // metre each give 100.
    const int skip = static_cast<int>(std::lround(c.aboveTop * layout.PixelsPerMetre));
    EXPECT_EQ(RowsOfColour(image, layout.ImageLeft + 3, kMarker), ExpectedRows(kTop + skip, c.markedRow, c.rowsPerLine));
    const int y = *ExpectedRows(kTop + skip, c.markedRow, c.rowsPerLine).begin();
    // The marked row must fill the picture's width exactly: its last column carries the marker,
    // and the columns just outside on either side do not.
    EXPECT_EQ(image.pixel(layout.ImageLeft + layout.ImageWidth - 1, y), kMarker);
    EXPECT_NE(image.pixel(layout.ImageLeft + layout.ImageWidth, y), kMarker);
    EXPECT_NE(image.pixel(layout.ImageLeft - 1, y), kMarker);
    // The row just above the image's first line must stay background.
    if (skip > 0) {
        EXPECT_EQ(image.pixel(layout.ImageLeft + 3, kTop + skip - 1), Rgb(kBackground));
    }
}

// The first three cases put the image's top at the view's top. The last three push it 100 rows
// down at each zoom.
INSTANTIATE_TEST_SUITE_P(ZoomSteps, FlatView,
                         testing::Values(FlatCase{1, 1.0, 57, 0}, FlatCase{0, 2.0, 57, 0}, FlatCase{2, 0.5, 58, 0},
                                         FlatCase{1, 1.0, 10, 0.05}, FlatCase{0, 2.0, 10, 0.025},
                                         FlatCase{2, 0.5, 10, 0.1}));

TEST_F(ViewPaint, FlatViewShowsTheLinesPixelsAtOneToOne)
{
    Load(1, 0, samplegen::SampleLineDepth(options, 100), FlatLayout(1));
    const QImage image = Paint();
    const std::vector<std::uint8_t> line = samplegen::SampleLineBytes(options, 120);
    for (int x : {0, 90, 359}) {
        // The test reads a line's pixels from byte 4 on, three bytes each, and takes column 65 as
        // the picture's left edge.
        const std::uint8_t* pixel = line.data() + 4 + 3 * x;
        EXPECT_EQ(image.pixel(65 + x, kTop + 20), qRgb(pixel[0], pixel[1], pixel[2])) << x;
    }
}

TEST_F(ViewPaint, FlatViewFallsBackToTheSpareBitmapWhenTheStretchFails)
{
    const TViewLayout layout = FlatLayout(0);
    // At zoom step 0 the view starts 0.025 m, which is 100 rows, above the image, so the picture
    // covers the remaining 300 rows.
    Load(0, 0, options.topDepth - 0.025, layout);
    MarkStripRow(10);
    int refused = 0;
    TPaintHooks hooks;
    hooks.Stretch = [&](Canvas& canvas, const platform::Rect& to, const platform::DibView& dib,
                        const platform::Rect& from) {
        // Refuses any stretch that changes size and counts the refusals; same-size copies go
        // through to the canvas.
        if (to.right - to.left != from.right - from.left || to.bottom - to.top != from.bottom - from.top) {
            ++refused;
            return false;
        }
        return canvas.StretchDib(to, dib, from);
    };
    const QImage image = Paint(hooks);
    // Only the first, scaling stretch is refused; what follows draws from the spare bitmap.
    EXPECT_EQ(refused, 1);
    ASSERT_TRUE(strips.Spare() && strips.Spare()->HasPixels());
    // The spare holds the picture already at screen size: 720 columns and the 300 rows below the
    // blank band.
    EXPECT_EQ(strips.Spare()->Width(), 720);
    EXPECT_EQ(strips.Spare()->Height(), kViewHeight - 100);
    // Strip row 10 at 2 rows per line lands on rows 20 and 21 below the blank band, checked near
    // the right end at column 765.
    EXPECT_EQ(RowsOfColour(image, 65 + 700, kMarker), ExpectedRows(kTop + 100, 10, 2.0));
}

TEST_F(ViewPaint, NoImageDrawsTheScalesAlone)
{
    // Without strips the picture area keeps the background and only the scales are drawn.
    state.Strips = nullptr;
    state.Layout = FlatLayout(1);
    state.CurrentDepth = 0;
    const QImage image = Paint();
    EXPECT_EQ(image.pixel(65 + 100, kTop + 100), Rgb(kBackground));
    EXPECT_EQ(image.pixel(60, kTop + 10), qRgb(0, 0, 0));  // the axis
}

struct CylinderCase {
    int viewMode;
    int angle;
};

class CylinderView : public ViewPaint, public testing::WithParamInterface<CylinderCase> {};

TEST_P(CylinderView, CapAndGaugeSitWhereTheViewModeSays)
{
    const CylinderCase c = GetParam();
    TViewLayout layout = FlatLayout(1);
    // Mode 2 is the inner view and mode 1 the outer. They get opposite 3D offsets and a projection
    // 25 rows taller than the view.
    const bool inner = c.viewMode == 2;
    layout.Offset3D = inner ? 25 : -25;
    layout.ProjectionHeight = kViewHeight + 25;
    state.RotAngle = c.angle;
    Load(1, c.viewMode, options.topDepth + 0.1, layout);
    const QImage image = Paint();
    // The placement is computed from the layout, to compare with where the paint put the cap and
    // the gauge.
    const TCylinderPlacement place = PlaceCylinder(layout, 0);
    const int left = layout.ImageLeft;
    const int middle = left + 180;
    const QRgb background = Rgb(kBackground);
    const QRgb black = qRgb(0, 0, 0);

    // The cap: corners of its band take the background, its middle shows the wall.
    const int capRow = inner ? place.Cap.top + 1 : place.Cap.bottom - 2;
    EXPECT_EQ(image.pixel(left + 1, capRow), background);
    EXPECT_EQ(image.pixel(left + 358, capRow), background);
    EXPECT_NE(image.pixel(middle, capRow), background);

    // The gauge at the other end: outer on top, inner at the bottom.
    const int centre = place.GaugeCentreY;
    EXPECT_EQ(centre, inner ? place.Top + place.Height : place.Top);
    if (c.angle == 0) {
        // At angle 0 the needle runs straight up and down through the centre, and nothing black
        // lies 100 pixels to the right.
        EXPECT_EQ(image.pixel(middle, centre - 20), black);  // needle upright
        EXPECT_EQ(image.pixel(middle, centre + 20), black);
        EXPECT_NE(image.pixel(middle + 100, centre), black);
    } else {
        // At 90 the needle points right, found on the centre row or the row above it.
        const bool needleRight = image.pixel(middle + 100, centre) == black || image.pixel(middle + 100, centre - 1) == black;
        EXPECT_TRUE(needleRight);
        EXPECT_NE(image.pixel(middle, centre - 20), black);
        // The arrow head lies right of the middle.
        EXPECT_EQ(RowsOfColour(image, middle + 150, black).count(centre - 1) +
                      RowsOfColour(image, middle + 150, black).count(centre),
                  1u);
    }
    // The ellipse's outline spans the view's width.
    EXPECT_EQ(image.pixel(left, centre), black);
}

// Both modes at angles 0 and 90.
INSTANTIATE_TEST_SUITE_P(Modes, CylinderView,
                         testing::Values(CylinderCase{1, 0}, CylinderCase{1, 90}, CylinderCase{2, 0},
                                         CylinderCase{2, 90}));

// The picture's column as each way of painting the 3D view leaves it: straight into the
// surface's image or through a temporary image, from the strip in one pass or through the
// projection bitmap and the canvas's stretch (what a stretch hook forces).
struct ThreeDCase {
    const char* name;
    int viewMode;
    int angle;
    double aboveTop;
    int stripRows;  // 0: as loaded
};

class ThreeDPaths : public ViewPaint, public testing::WithParamInterface<ThreeDCase> {
protected:
    // straight selects a canvas built on the QImage itself, which must expose DirectImage, rather
    // than one built on it as a plain paint device, which must not.
    QImage PaintColumn(bool straight, bool throughProjection)
    {
        TPaintHooks hooks;
        if (throughProjection)
            hooks.Stretch = [](Canvas& canvas, const platform::Rect& to, const platform::DibView& dib,
                               const platform::Rect& from) { return canvas.StretchDib(to, dib, from); };
        QImage image = Surface();
        // Every path starts from the same fill, so the comparison covers each column pixel,
        // including any the paint leaves alone.
        image.fill(qRgb(1, 2, 3));
        {
            // A canvas on the image as a paint device cannot write it straight.
            std::unique_ptr<Canvas> canvas = straight ? std::make_unique<Canvas>(image)
                                                      : std::make_unique<Canvas>(static_cast<QPaintDevice&>(image));
            EXPECT_EQ(canvas->DirectImage() != nullptr, straight);
            // A pen and brush left behind by earlier drawing change nothing.
            canvas->SetPenWidth(3);
            canvas->SetBrushStyle(platform::BrushStyle::Clear);
            canvas->SetBrushColor(kBackground);
            DrawImage(*canvas, state, hooks);
            // DrawImage must leave the pen width at 3, as the caller set it.
            EXPECT_EQ(canvas->PenWidth(), 3);
        }
        // Only the picture's columns are compared; the scales and labels lie outside them.
        return image.copy(state.Layout.ImageLeft, 0, state.Layout.ImageWidth, image.height());
    }

    // A strip of `rows` rows in which every pixel differs from its neighbours.
    void CodedStrip(int rows)
    {
        RDIBitmap& strip = strips.NewStrip();
        ASSERT_TRUE(CreateViewBitmap(strip, 360, rows));
        for (int row = 0; row < rows; ++row)
            for (int x = 0; x < 360; ++x) {
                std::uint8_t* pixel = strip.ScanLine(row) + 3 * x;
                // Each byte is cut to 8 bits, so the 400-row strip still gives every pixel a value
                // that differs from its neighbours.
                pixel[0] = static_cast<std::uint8_t>(x);
                pixel[1] = static_cast<std::uint8_t>(row);
                pixel[2] = static_cast<std::uint8_t>(x / 2 + row / 3);
            }
    }
};

TEST_P(ThreeDPaths, AllPaintTheSamePixels)
{
    const ThreeDCase c = GetParam();
    TViewLayout layout = FlatLayout(1);
    layout.Offset3D = c.viewMode == 2 ? 25 : -25;
    layout.ProjectionHeight = kViewHeight + 25;
    state.RotAngle = c.angle;
    Load(1, c.viewMode, options.topDepth - c.aboveTop, layout);
    if (c.stripRows > 0)
        CodedStrip(c.stripRows);
    // The temporary image drawn through the projection is the reference that the other three paths
    // must match pixel for pixel.
    const QImage plain = PaintColumn(false, true);
    EXPECT_EQ(PaintColumn(true, false), plain) << "straight, one pass";
    EXPECT_EQ(PaintColumn(true, true), plain) << "straight, through the projection";
    EXPECT_EQ(PaintColumn(false, false), plain) << "temporary image, one pass";
}

// The cases cover both modes, a view starting 0.05 m above the image, angles up to 359 and one
// past 360, a strip with one row per view row, and one of 133 rows stretched over 400.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThreeDPaths,
    testing::Values(ThreeDCase{"outer", 1, 0, 0, 0}, ThreeDCase{"inner", 2, 200, 0, 0},
                    ThreeDCase{"outer above the top", 1, 45, 0.05, 0}, ThreeDCase{"inner above the top", 2, 0, 0.05, 0},
                    ThreeDCase{"one strip row a view row", 1, 90, 0, kViewHeight},
                    ThreeDCase{"rows repeated", 2, 359, 0, kViewHeight / 3},
                    ThreeDCase{"rotation out of range", 1, 361, 0, 0}),
    [](const testing::TestParamInfo<ThreeDCase>& info) {
        // Spaces become underscores so each case name is a valid test name.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(ViewPaint, ThreeDViewWithoutAProjectionDrawsNoPicture)
{
    TViewLayout layout = FlatLayout(1);
    layout.Offset3D = -25;
    layout.ProjectionHeight = kViewHeight + 25;
    Load(1, 1, options.topDepth, layout);
    // After NewProjection the paint must draw no picture, so the middle stays background.
    strips.NewProjection();
    const QImage image = Paint();
    EXPECT_EQ(image.pixel(65 + 180, kTop + 200), Rgb(kBackground));
}

// Pixels of a colour inside a rectangle.
int CountColour(const QImage& image, QRect area, QRgb colour)
{
    // Counts over the rectangle's inclusive edges, as QRect gives them.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

class DepthScale : public ViewPaint {
protected:
    QImage PaintScale(int mode, const TMxrqManager* document = nullptr)
    {
        // With no strips only the scale is drawn: 470 rows tall, from depth 12.0, with a 0.1 m
        // tick every 200/3 rows.
        state.Strips = nullptr;
        state.Layout = FlatLayout(1);
        state.Layout.ScaleHeight = 470;
        state.Layout.PixelsPerStep = 200.0 / 3;
        state.Layout.DepthStep = 0.1;
        state.CurrentDepth = 12.0;
        state.DepthViewMode = mode;
        state.Document = document;
        return Paint();
    }
};

TEST_F(DepthScale, TicksFallWhereTheStepPutsThem)
{
    const QImage image = PaintScale(0);
    // Ticks fall at row 30 plus i × 200/3, cut to a whole row: 96.67 becomes 96 and 163.33 becomes
    // 163.
    for (int y : {30, 96, 163, 230, 296, 363, 430})
        EXPECT_EQ(image.pixel(55, y), qRgb(0, 0, 0)) << y;
    EXPECT_NE(image.pixel(55, 496), qRgb(0, 0, 0));  // i = 7 falls away
    EXPECT_EQ(image.pixel(60, 495), qRgb(0, 0, 0));  // axis to y0 + 466
    EXPECT_NE(image.pixel(60, 496), qRgb(0, 0, 0));
    // Mode 0 centres the label on the tick.
    EXPECT_GT(CountColour(image, QRect(0, 96 - 6, 51, 12), qRgb(0, 0, 0)), 0);
}

TEST_F(DepthScale, ModesColourTheirLabels)
{
    // The label column, 51 pixels wide, from row 20 down.
    const QRect labels(0, 20, 51, 480);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb teal = qRgb(0, 128, 128);
    const QRgb black = qRgb(0, 0, 0);
    QImage image = PaintScale(1);
    // Mode 1 draws labels in red and black; mode 2 draws them in red alone.
    EXPECT_GT(CountColour(image, labels, red), 0);
    EXPECT_GT(CountColour(image, labels, black), 0);
    image = PaintScale(2);
    EXPECT_GT(CountColour(image, labels, red), 0);
    EXPECT_EQ(CountColour(image, labels, black), 0);
    image = PaintScale(3);
    EXPECT_EQ(CountColour(image, labels, teal), 0);  // no document: no elevations
    // A manager built with no data but marked loaded is enough for mode 3's teal labels.
    TMxrqManager document(nullptr);
    document.DocumentLoaded = true;
    image = PaintScale(3, &document);
    EXPECT_GT(CountColour(image, labels, teal), 0);
    image = PaintScale(7);
    EXPECT_EQ(CountColour(image, labels, black), 0);  // axis only
}

TEST_F(DepthScale, WhiteOnTheBlackBackground)
{
    state.BlackBackground = true;
    const QImage image = PaintScale(0);
    // With the black background, the tick at row 96 is drawn white.
    EXPECT_EQ(image.pixel(55, 96), qRgb(255, 255, 255));
}

// A depth adjustment that runs 0 -> 0, 10 -> 10,000, 20 -> 21 and 1000 -> 1000, and a hole
// that runs down to 500 m and back up: the widest adjusted and elevation labels stand in the
// middle of the scale's span, wider than the record depths. The widest measured is the widest
// of every tick's labels.
TEST(DepthScaleWidth, IsTheWidestLabelOfEveryTickOfTheSpan)
{
    OverlayDocument document;
    TDepthAdjustManager& adjust = *DataManager->DepthAdjust;
    // Both lists are emptied from position 1 before the test's own records go in.
    while (adjust.PairCount() > 0)
        adjust.Pairs->Delete(1);
    for (const auto& [record, adjusted] : {std::pair{0.0, 0.0}, {10.0, 10000.0}, {20.0, 21.0}, {1000.0, 1000.0}}) {
        tagDepthPair pair;
        pair.RecDepth = record;
        pair.AdjDepth = adjusted;
        adjust.Pairs->Add(&pair);
    }
    TDirectionAdjustManager& directions = *DataManager->DirectionAdjust;
    while (directions.GetCount() > 0)
        directions.Records->Delete(1);
    for (const auto& [depth, inclination] : {std::pair{0.0, -90.0}, {500.0, 90.0}}) {
        tagDirectionRecord record;
        record.RecDepth = record.AdjDepth = depth;
        record.Inclination = inclination;
        directions.Records->Add(&record);
    }
    // A tiny surface, because the canvas is only used to measure text.
    QImage image = Surface(8, 8);
    Canvas canvas(image);
    TViewState state;
    state.Layout = FlatLayout(3);
    state.Layout.DepthStep = 0.25;
    state.Document = &document.front;
    const TDepthSpan span{0.0, 999.0};
    for (const int mode : {1, 2, 3}) {
        state.DepthViewMode = mode;
        int widest = 0;
        // Ticks every 0.25 m from 0 to 999 m, 3997 of them, cover the same span that
        // WidestDepthScaleLabel gets in one call.
        for (int tick = 0; tick <= 3996; ++tick)
            for (const TDepthScaleLabel& label : DepthScaleLabels(state, tick * 0.25))
                widest = std::max(widest, canvas.TextWidth(label.Text));
        // The width from the one call must equal the widest label found by measuring every tick.
        EXPECT_EQ(WidestDepthScaleLabel(canvas, state, span), widest) << "mode " << mode;
    }
}

TEST(DepthLabels, ThreeDecimalsInMetresOrFeet)
{
    EXPECT_EQ(DepthLabel(12.3456, false), "12.346");
    EXPECT_EQ(DepthLabel(0, false), "0.000");
    // A tiny negative depth rounds to zero without a minus sign.
    EXPECT_EQ(DepthLabel(-0.0001, false), "0.000");
    // In feet, 3.048 m reads 10.000, at 0.3048 m a foot.
    EXPECT_EQ(DepthLabel(3.048, true), "10.000");
}

struct LetterCase {
    int expandMode;
    int dirCtrl;
    std::string letters;
};

class AzimuthLetters : public ViewPaint, public testing::WithParamInterface<LetterCase> {};

// The letter drawn alone at the label's place, for comparison.
QImage LetterAlone(int x, int bottom, char letter)
{
    // The letter is drawn on the same background, centred and bottom-aligned, so an equal box
    // means the paint drew that letter in that place.
    QImage image = Surface();
    Canvas canvas(image);
    canvas.SetBrushColor(kBackground);
    canvas.SetTextAlign({platform::HorizontalAlign::Center, platform::VerticalAlign::Bottom});
    canvas.TextOut(x, bottom, std::string(1, letter));
    return image;
}

TEST_P(AzimuthLetters, StandAtTheirPositionsByProjectionMode)
{
    const LetterCase c = GetParam();
    state.Strips = nullptr;
    state.Layout = FlatLayout(1);
    state.Header.ExpandMode = c.expandMode;
    state.Header.DirCtrlMode = c.dirCtrl;
    const QImage image = Paint();
    // The letters stand with their bottoms 10 rows above the picture's top.
    const int bottom = kTop - 10;
    // Five letters sit 90 pixels apart across the 360-pixel width; three sit 180 apart.
    const int step = c.letters.size() == 5 ? 90 : 180;
    for (std::size_t i = 0; i < c.letters.size(); ++i) {
        const int x = 65 + static_cast<int>(i) * step;
        // Each letter's box is 24 pixels wide around its centre and runs from row 0 to its bottom.
        const QRect box(x - 12, 0, 24, bottom);
        EXPECT_EQ(image.copy(box), LetterAlone(x, bottom, c.letters[i]).copy(box)) << c.letters[i];
    }
    // The bracket's ends and the middle tick.
    for (int x : {65, 65 + 180, 65 + 360 - 1})
        EXPECT_EQ(image.pixel(x, bottom + 5), qRgb(0, 0, 0)) << x;
    // The middle tick rises to the row just below the letters.
    EXPECT_EQ(image.pixel(65 + 180, bottom + 1), qRgb(0, 0, 0));
    // Quarter ticks at column 155 appear only with expand mode 0, the two five-letter cases.
    const bool quarterTicks = c.expandMode == 0;
    EXPECT_EQ(image.pixel(65 + 90, bottom + 1) == qRgb(0, 0, 0), quarterTicks);
}

INSTANTIATE_TEST_SUITE_P(Modes, AzimuthLetters,
                         testing::Values(LetterCase{0, 0, "SWNES"}, LetterCase{0, 1, "DLURD"},
                                         LetterCase{1, 0, "WNE"}, LetterCase{3, 1, "RDL"},
                                         LetterCase{4, 0, "SWN"}));

TEST_F(ViewPaint, FlatViewOnlyHasTheAzimuthScale)
{
    state.Strips = nullptr;
    state.Layout = FlatLayout(1);
    state.ViewMode = 1;
    const QImage image = Paint();
    // With ViewMode 1, the bracket's middle column at row kTop - 5 stays background, where the
    // letter cases find it black.
    EXPECT_EQ(image.pixel(65 + 180, kTop - 5), Rgb(kBackground));
}

TEST_F(ViewPaint, OverlaysAreDrawnLastOverThePicture)
{
    Load(1, 0, options.topDepth, FlatLayout(1));
    int calls = 0;
    TPaintHooks hooks;
    hooks.DrawOverlays = [&](Canvas& canvas) {
        ++calls;
        canvas.SetBrushColor({1, 2, 3});
        // A pixel inside the picture, painted by the hook.
        canvas.FillRect({100, 100, 101, 101});
    };
    const QImage image = Paint(hooks);
    EXPECT_EQ(calls, 1);
    // The hook's colour survives, so nothing is painted over it after the hook.
    EXPECT_EQ(image.pixel(100, 100), qRgb(1, 2, 3));
}

TEST_F(ViewPaint, ScrollViewCopiesTheFrontBitmapWindow)
{
    state.Strips = nullptr;
    state.Layout = FlatLayout(1);
    platform::Bitmap front(360, kViewHeight + 200);
    for (int y = 0; y < front.Height(); ++y) {
        // Each front row is coloured by its own number, y mod 256, y / 256 and 7, so each row can
        // be told from every other.
        front.GetCanvas().SetBrushColor({static_cast<std::uint8_t>(y % 256), static_cast<std::uint8_t>(y / 256), 7});
        front.GetCanvas().FillRect({0, y, 360, y + 1});
    }
    QImage image = Surface();
    image.fill(qRgb(99, 99, 99));
    int overlays = 0;
    TPaintHooks hooks;
    hooks.DrawOverlays = [&](Canvas&) { ++overlays; };
    {
        Canvas canvas(image);
        // With offset 37, screen row r shows front row 37 + r, so row 250 shows row 287, coloured
        // (31, 1, 7).
        DrawScrollView(canvas, state, front, 37, hooks);
    }
    EXPECT_EQ(overlays, 1);
    for (int row : {0, 1, 250, kViewHeight - 1}) {
        const int source = 37 + row;
        EXPECT_EQ(image.pixel(65 + 10, kTop + row), qRgb(source % 256, source / 256, 7)) << row;
    }
    EXPECT_EQ(image.pixel(65 + 360 + 20, 50), Rgb(kBackground));  // label column cleared
    EXPECT_EQ(image.pixel(60, kTop + 10), qRgb(0, 0, 0));         // depth scale over it
}

}  // namespace
