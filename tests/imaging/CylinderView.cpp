/*
 * Checks RCylinderView, which paints a strip bitmap around an ellipse as a cylinder seen from
 * outside or inside. SetSize fixes the ellipse axes and outline points. Draw paints a target
 * bitmap, and DrawStretched paints straight into a 32-bit output sampled at given target rows and
 * columns. ReferenceDraw restates the painting rule point by point, and most tests compare the
 * view's output byte for byte with it, including many draws through one view. Other tests pin down
 * the axes, point counts, angles, refused draws and bounds.
 */
#include "viewer/imaging/CylinderView.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "viewer/imaging/DIBitmap.h"

namespace {

// A bitmap at 96 dpi; the expectation fails the test if creation is refused.
RDIBitmap Make(int width, int height, int bits = 24)
{
    RDIBitmap bitmap;
    int result = 0;
    EXPECT_TRUE(bitmap.Create(width, height, bits, 96, result));
    return bitmap;
}

// A strip whose pixel tells where it lies: blue = column % 256, green = column / 256, red = row.
RDIBitmap CodedStrip(int width, int height)
{
    RDIBitmap strip = Make(width, height);
    for (int row = 0; row < height; ++row) {
        std::uint8_t* bytes = strip.ScanLine(row);
        for (int x = 0; x < width; ++x) {
            bytes[3 * x] = static_cast<std::uint8_t>(x % 256);
            bytes[3 * x + 1] = static_cast<std::uint8_t>(x / 256);
            bytes[3 * x + 2] = static_cast<std::uint8_t>(row);
        }
    }
    return strip;
}

// Recovers the strip column that CodedStrip stored in blue and green at this target pixel.
int StripColumnAt(RDIBitmap& target, int x, int y)
{
    const std::uint8_t* pixel = target.ScanLine(y) + 3 * x;
    return pixel[0] + 256 * pixel[1];
}

// The painting rule as plainly as it reads: every point in turn paints its column downward,
// the last one painted winning.
void ReferenceDraw(const RCylinderView& view, const RDIBitmap& strip, RDIBitmap& target, bool inside, int rotation,
                   int pixelLine, int expandMode)
{
    const int k = view.PointCount();
    // Strip columns per degree of angle, doubled when expandMode is nonzero. A 360-pixel line
    // gives 1 per degree, or 2 in an expand mode.
    const double perDegree = pixelLine / 360.0 * (expandMode != 0 ? 2 : 1);
    // Strip rows per view row in 1/1024 fixed point. A 50-row strip on a 100-row view gives 512,
    // so view row v reads strip row v / 2.
    const auto step = static_cast<std::int64_t>(static_cast<double>(strip.Height()) / view.ViewHeight() * 1024);
    const int pixelBytes = strip.BitsPerPixel() / 8;
    // Outside views paint points 0 to 2k - 1, the half with y <= 0; inside views paint 2k to 4k -
    // 1, the half with y >= 0.
    for (int i = inside ? 2 * k : 0; i < (inside ? 4 * k : 2 * k); ++i) {
        const int column = target.Width() / 2 + view.PointX(i);
        // The clamp keeps an angle times perDegree past the strip's width on the last column, as
        // when pixelLine is 1440 on a 100-column strip.
        const int stripColumn = std::min(
            static_cast<int>(view.PointAngle(view.PointX(i), view.PointY(i), rotation, expandMode) * perDegree),
            strip.Width() - 1);
        // Outside, the column's top row is -y, which is at least 0 on the front half. Inside, the
        // top row is shifted down by AxisB.
        const int firstRow = (inside ? view.AxisB() : 0) - view.PointY(i);
        for (int v = 0; v < view.ViewHeight(); ++v) {
            const int row = firstRow + v;
            // Rows and columns outside the target are skipped, not clamped.
            if (row < 0 || row >= target.Height() || column < 0 || column >= target.Width())
                continue;
            // The fixed-point row is clamped to the strip's last row.
            const int stripRow = std::min(static_cast<int>((v * step) >> 10), strip.Height() - 1);
            std::memcpy(target.ScanLine(row) + pixelBytes * column, strip.ScanLine(stripRow) + pixelBytes * stripColumn,
                        static_cast<std::size_t>(pixelBytes));
        }
    }
}

// Copies the whole pixel block, row padding included, so the comparisons also cover padding bytes.
std::vector<std::uint8_t> Bytes(const RDIBitmap& bitmap)
{
    const std::size_t size = static_cast<std::size_t>(bitmap.BytesPerLine()) * bitmap.Height();
    return {bitmap.Bits(), bitmap.Bits() + size};
}

// For a view 360 wide the axes are 60 and 26 with 66 points a quarter. Sizes 6 and 5 shrink the
// axes to 1, 0 and 0, 0, each with a single point.
TEST(CylinderView, AxesAndPointCounts)
{
    struct Case {
        int size, a, b, k;
    };
    for (const Case& c : std::vector<Case>{{360, 60, 26, 66}, {500, 84, 36, 92}, {6, 1, 0, 1}, {5, 0, 0, 1}}) {
        int a, b;
        RCylinderView::GetEllipseAxes(c.size, a, b);
        EXPECT_EQ(a, c.a) << c.size;
        EXPECT_EQ(b, c.b) << c.size;
        EXPECT_EQ(RCylinderView::CountEllipsePoints(a, b), c.k) << c.size;
    }
    int width, height;
    // The extent is 2a + 1 = 121 wide and the view height plus b, 200 + 26 = 226, tall.
    RCylinderView::GetExtent(360, 200, false, width, height);
    EXPECT_EQ(width, 121);
    EXPECT_EQ(height, 226);
}

// Point i runs from (a, 0) through (0, -b) and (-a, 0) to (0, b) and back, with index 4k repeating
// index 0. Every point lies within 0.1 of the ellipse, and the first half has y <= 0.
TEST(CylinderView, OutlineRunsAroundTheEllipse)
{
    RCylinderView view;
    view.SetSize(360, 100);
    const int k = view.PointCount(), a = view.AxisA(), b = view.AxisB();
    ASSERT_EQ(k, 66);
    const std::vector<std::pair<int, std::pair<int, int>>> axes = {
        {0, {a, 0}}, {k, {0, -b}}, {2 * k, {-a, 0}}, {3 * k, {0, b}}, {4 * k, {a, 0}}};
    for (const auto& [index, point] : axes) {
        EXPECT_EQ(view.PointX(index), point.first) << index;
        EXPECT_EQ(view.PointY(index), point.second) << index;
    }
    for (int i = 0; i <= 4 * k; ++i) {
        const double x = view.PointX(i), y = view.PointY(i);
        EXPECT_NEAR(x * x / (a * a) + y * y / (b * b), 1.0, 0.1) << i;
        EXPECT_TRUE(i <= 2 * k ? y <= 0 : y >= 0) << i;
    }
}

// Expected angles: (a, 0) at 270, (0, -b) just below 360, (-a, 0) at 90 and (0, b) just above 180.
// Rotation 30 turns 270 into 240, and expand modes 1, 3 and 2 give 180, 0 and just above 90 at the
// points shown.
TEST(CylinderView, PointAngles)
{
    RCylinderView view;
    view.SetSize(360, 100);
    const int a = view.AxisA(), b = view.AxisB();
    EXPECT_DOUBLE_EQ(view.PointAngle(a, 0, 0, 0), 270.0);
    EXPECT_NEAR(view.PointAngle(0, -b, 0, 0), 359.99999999516, 1e-9);
    EXPECT_LT(view.PointAngle(0, -b, 0, 0), 360.0);
    EXPECT_DOUBLE_EQ(view.PointAngle(-a, 0, 0, 0), 90.0);
    EXPECT_NEAR(view.PointAngle(0, b, 0, 0), 180.00000000484, 1e-9);
    EXPECT_DOUBLE_EQ(view.PointAngle(a, 0, 30, 0), 240.0);
    EXPECT_DOUBLE_EQ(view.PointAngle(a, 0, 0, 1), 180.0);
    EXPECT_DOUBLE_EQ(view.PointAngle(-a, 0, 0, 3), 0.0);
    EXPECT_GT(view.PointAngle(0, -b, 0, 2), 90.0);
    EXPECT_LT(view.PointAngle(0, -b, 0, 2), 90.0001);
}

TEST(CylinderView, OutsideViewShowsTheFrontHalf)
{
    RCylinderView view;
    view.SetSize(360, 100);
    RDIBitmap strip = CodedStrip(360, 100);
    // 121 by 126 is the extent for a 360 by 100 view. Column 60 is the centre, so column 120 is x
    // = a.
    RDIBitmap target = Make(121, 126);
    view.Draw(strip, target, false, 0, 360, 0);
    EXPECT_EQ(StripColumnAt(target, 60 + 60, 0), 270);
    EXPECT_EQ(StripColumnAt(target, 60, 26), 359);
    EXPECT_EQ(StripColumnAt(target, 0, 0), 90);
    // One view row a strip row: the column's first row shows the strip's top row.
    EXPECT_EQ(target.ScanLine(26)[3 * 60 + 2], 0);
    EXPECT_EQ(target.ScanLine(125)[3 * 60 + 2], 99);
}

// The cases mix both sides, 24- and 8-bit strips, strips narrower, wider, shorter and taller than
// the view, rotations from 0 to 360, expand modes, and a 3000-wide view over a one-row strip.
TEST(CylinderView, PaintsAsThePlainRuleDoes)
{
    struct Case {
        int viewWidth, viewHeight, stripWidth, stripHeight, pixelLine, rotation, expandMode, bits;
        bool inside;
    };
    const std::vector<Case> cases = {
        {360, 100, 360, 100, 360, 0, 0, 24, false},  {360, 100, 360, 100, 360, 45, 0, 24, true},
        {500, 80, 720, 40, 720, 300, 0, 24, false},  {500, 80, 720, 160, 720, 360, 0, 24, true},
        {720, 60, 360, 60, 360, 10, 1, 24, false},   {300, 50, 360, 50, 360, 0, 4, 8, true},
        {2878, 40, 1439, 20, 1439, 123, 0, 24, false}, {3000, 1, 10, 1, 10, 200, 0, 24, true},
    };
    for (const Case& c : cases) {
        RCylinderView view;
        view.SetSize(c.viewWidth, c.viewHeight);
        int width, height;
        RCylinderView::GetExtent(c.viewWidth, c.viewHeight, false, width, height);
        // CodedStrip is 24-bit only, so the 8-bit strip is filled with x * 7 + row indices, and
        // both targets take the same depth.
        const RDIBitmap strip = c.bits == 24 ? CodedStrip(c.stripWidth, c.stripHeight) : [&] {
            RDIBitmap indexed = Make(c.stripWidth, c.stripHeight, 8);
            for (int row = 0; row < c.stripHeight; ++row)
                for (int x = 0; x < c.stripWidth; ++x)
                    indexed.ScanLine(row)[x] = static_cast<std::uint8_t>(x * 7 + row);
            return indexed;
        }();
        // Both targets are made the same way, so any pixel neither painter touches still compares
        // equal.
        RDIBitmap drawn = Make(width, height, c.bits), expected = Make(width, height, c.bits);
        view.Draw(strip, drawn, c.inside, c.rotation, c.pixelLine, c.expandMode);
        ReferenceDraw(view, strip, expected, c.inside, c.rotation, c.pixelLine, c.expandMode);
        EXPECT_EQ(Bytes(drawn), Bytes(expected)) << c.viewWidth << " " << c.inside;
    }
}

// One view drawn again and again as the rotation, the side, the strip and the target change:
// each drawing is the plain rule's, whatever the view kept from the drawing before.
TEST(CylinderView, RedrawsFollowEveryChange)
{
    struct Step {
        const char* change;
        int viewWidth, viewHeight, stripWidth, stripHeight, targetWidth, targetHeight, rotation, expandMode;
        bool inside;
    };
    const std::vector<Step> steps = {
        {"first", 360, 100, 360, 100, 121, 126, 0, 0, false},
        {"same again", 360, 100, 360, 100, 121, 126, 0, 0, false},
        {"rotation", 360, 100, 360, 100, 121, 126, 45, 0, false},
        {"inside", 360, 100, 360, 100, 121, 126, 45, 0, true},
        {"strip height", 360, 100, 360, 50, 121, 126, 45, 0, true},
        {"strip width", 360, 100, 720, 50, 121, 126, 45, 0, true},
        {"projection", 360, 100, 720, 50, 121, 126, 45, 2, true},
        {"target", 360, 100, 720, 50, 90, 60, 45, 2, true},
        {"view size", 500, 80, 720, 80, 169, 116, 45, 0, false},
        {"view height", 500, 40, 720, 80, 169, 76, 300, 0, false},
    };
    RCylinderView view;
    int viewWidth = 0, viewHeight = 0;
    for (const Step& s : steps) {
        // SetSize is called only when the size changes, so the other steps redraw through whatever
        // the view kept.
        if (s.viewWidth != viewWidth || s.viewHeight != viewHeight)
            view.SetSize(viewWidth = s.viewWidth, viewHeight = s.viewHeight);
        const RDIBitmap strip = CodedStrip(s.stripWidth, s.stripHeight);
        RDIBitmap drawn = Make(s.targetWidth, s.targetHeight), expected = Make(s.targetWidth, s.targetHeight);
        // pixelLine is always the strip's width here.
        view.Draw(strip, drawn, s.inside, s.rotation, s.stripWidth, s.expandMode);
        ReferenceDraw(view, strip, expected, s.inside, s.rotation, s.stripWidth, s.expandMode);
        EXPECT_EQ(Bytes(drawn), Bytes(expected)) << s.change;
    }
}

TEST(CylinderView, DrawsNothingItCannot)
{
    RDIBitmap strip = CodedStrip(360, 100);
    RCylinderView view;
    view.SetSize(360, 100);
    RDIBitmap target = Make(121, 126);
    // Taken before any draw. Rotations 361 and -1, a view too narrow for an axis, and a view of
    // height 0 must all leave these bytes as they were.
    const std::vector<std::uint8_t> blank = Bytes(target);
    view.Draw(strip, target, false, 361, 360, 0);
    view.Draw(strip, target, false, -1, 360, 0);
    RDIBitmap indexed = Make(121, 126, 8);
    view.Draw(strip, indexed, false, 0, 360, 0);
    EXPECT_EQ(Bytes(target), blank);

    RCylinderView narrow;
    narrow.SetSize(5, 100);
    narrow.Draw(strip, target, false, 0, 360, 0);
    RCylinderView flat;
    flat.SetSize(360, 0);
    flat.Draw(strip, target, false, 0, 360, 0);
    EXPECT_EQ(Bytes(target), blank);
}

// Nearest-neighbour indices: `count` outputs over `length` sources from `first`.
std::vector<int> Stretched(int first, int length, int count)
{
    std::vector<int> indices;
    for (int i = 0; i < count; ++i)
        indices.push_back(first + static_cast<int>(static_cast<long long>(i) * length / count));
    return indices;
}

// The one-pass painter against the plain way: fill a target, draw into it, stretch it.
TEST(CylinderView, DrawStretchedShowsTheFilledDrawingStretched)
{
    struct Case {
        const char* name;
        int viewWidth, viewHeight, stripWidth, stripHeight, rotation, expandMode;
        bool inside;
        int firstRow, outputWidth, outputHeight;
    };
    const std::vector<Case> cases = {
        {"one to one, shrunk", 1131, 120, 360, 120, 0, 0, false, 0, 360, 100},
        {"one to one, inside, skipped", 1131, 120, 360, 120, 77, 0, true, 30, 360, 150},
        {"stretched strip, enlarged", 500, 80, 720, 160, 300, 0, false, 0, 400, 300},
        {"shrunk strip, half", 500, 80, 720, 33, 360, 2, true, 5, 90, 40},
        {"projection mode", 720, 60, 360, 60, 10, 1, false, 0, 241, 86},
        {"out of range rotation", 360, 100, 360, 100, 361, 0, false, 0, 150, 140},
    };
    // The fill colour 0x0a, 0xc8, 0x1e packed as 0xff000000 | red << 16 | green << 8 | blue, the
    // same packing as the expected pixels.
    constexpr std::uint32_t kFill = 0xff0ac81eu;
    for (const Case& c : cases) {
        int width, height;
        RCylinderView::GetExtent(c.viewWidth, c.viewHeight, false, width, height);
        const RDIBitmap strip = CodedStrip(c.stripWidth, c.stripHeight);
        RCylinderView plain, oneStep;
        plain.SetSize(c.viewWidth, c.viewHeight);
        oneStep.SetSize(c.viewWidth, c.viewHeight);
        RDIBitmap target = Make(width, height);
        // Filling first means pixels the plain drawing leaves unpainted carry the colour that
        // DrawStretched is to output as Background.
        target.FillRows(0, height, 0x0a, 0xc8, 0x1e);
        plain.Draw(strip, target, c.inside, c.rotation, c.stripWidth, c.expandMode);

        // Output rows sample the target from firstRow to its bottom; output columns sample its
        // full width.
        const std::vector<int> rows = Stretched(c.firstRow, height - c.firstRow, c.outputHeight);
        const std::vector<int> columns = Stretched(0, width, c.outputWidth);
        // drawn has one extra word past the last row as a guard, and expected ends with a 0 for
        // it.
        std::vector<std::uint32_t> expected, drawn(rows.size() * columns.size() + 1, 0);
        for (int row : rows)
            for (int column : columns) {
                const std::uint8_t* pixel = target.ScanLine(row) + 3 * column;
                expected.push_back(0xff000000u | pixel[2] << 16 | pixel[1] << 8 | pixel[0]);
            }
        expected.push_back(0);  // past the last row: untouched
        RCylinderView::StretchedOutput output;
        output.Bits = reinterpret_cast<std::uint8_t*>(drawn.data());
        // Rows are packed with no padding, one 32-bit word a column.
        output.Stride = static_cast<std::ptrdiff_t>(columns.size() * sizeof(std::uint32_t));
        output.TargetRows = rows;
        output.TargetColumns = columns;
        output.Background = kFill;
        ASSERT_TRUE(oneStep.DrawStretched(strip, width, height, c.inside, c.rotation, c.stripWidth, c.expandMode,
                                          output));
        EXPECT_EQ(drawn, expected) << c.name;
    }

    RCylinderView view;
    view.SetSize(360, 100);
    const std::vector<int> one = {0};
    std::uint32_t untouched = 7;
    RCylinderView::StretchedOutput output;
    output.Bits = reinterpret_cast<std::uint8_t*>(&untouched);
    output.TargetRows = one;
    output.TargetColumns = one;
    // An 8-bit strip is refused, and the single output word must keep its value.
    EXPECT_FALSE(view.DrawStretched(Make(360, 100, 8), 121, 126, false, 0, 360, 0, output));
    EXPECT_EQ(untouched, 7u);
}

// A header claiming more pixels than the strip holds, and a target smaller than the drawing:
// columns are clamped to the strip and nothing is written outside the target.
TEST(CylinderView, StaysInsideBothBitmaps)
{
    RCylinderView view;
    view.SetSize(360, 100);
    RDIBitmap strip = CodedStrip(100, 50);
    RDIBitmap small = Make(40, 30);
    // pixelLine 1440 on a 100-column strip pushes angles past the strip on both sides, and the 40
    // by 30 target is smaller than the 121 by 126 drawing.
    view.Draw(strip, small, false, 0, 1440, 0);
    view.Draw(strip, small, true, 0, 1440, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_LT(StripColumnAt(small, x, y), 100);
}

}  // namespace
