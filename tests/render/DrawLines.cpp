// The overlay drawer on an offscreen image: clipped lines, traces, marks, labels and buttons.
#include "viewer/window/render/DrawLines.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "viewer/window/model/LabelLayout.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

// The image origin sits at (kLeft, kTop) so that what clipping leaves out would show.
constexpr int kLeft = 20;
constexpr int kTop = 40;
constexpr int kImageWidth = 720;
constexpr int kViewHeight = 280;
constexpr double kPixelsPerDegree = 2.0;  // 720 pixels a turn
constexpr double kPixelsPerMetre = 100.0;
constexpr double kTopDepth = 10.0;

struct RecordedButton {
    int left, top;
    std::string name;
    int link;
};

class ButtonRecorder : public TLinkButtonHost {
public:
    void CreateLinkButton(int left, int top, const std::string& name, int link) override
    {
        made.push_back({left, top, name, link});
    }
    void DeleteLinkButtons() override { ++deletions; }
    std::vector<RecordedButton> made;
    int deletions = 0;
};

class DrawLinesTest : public testing::Test {
protected:
    DrawLinesTest() : image(kLeft + kImageWidth + 120, kTop + kViewHeight + 80, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        canvas = std::make_unique<platform::Canvas>(image);
        drawer = std::make_unique<TDrawLines>(canvas.get(), &buttons);
        drawer->SetGeometry(kLeft, kTop, kPixelsPerDegree, kPixelsPerMetre, kTopDepth, 5, 80, kViewHeight,
                            kImageWidth);
    }
    // Is the pixel at (x, y) of the image origin inked?
    bool Inked(int x, int y) const { return image.pixel(x + kLeft, y + kTop) != kWhite; }
    int InkedInRect(int left, int top, int right, int bottom) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += image.valid(x + kLeft, y + kTop) && Inked(x, y);
        return count;
    }
    platform::Canvas::Point PenAtOrigin() const
    {
        const auto pen = canvas->PenPosition();
        return {pen.x - kLeft, pen.y - kTop};
    }

    QImage image;
    std::unique_ptr<platform::Canvas> canvas;
    ButtonRecorder buttons;
    std::unique_ptr<TDrawLines> drawer;
};

std::int64_t CrossTop(std::int64_t x0, std::int64_t y0, std::int64_t x, std::int64_t y)
{
    return (x0 * y - x * y0) / (y - y0);
}
std::int64_t CrossBottom(std::int64_t x0, std::int64_t y0, std::int64_t x, std::int64_t y, std::int64_t h)
{
    return ((y - h) * x0 + (h - y0) * x) / (y - y0);
}

struct ClipCase {
    const char* name;
    int x0, y0, x1, y1;
    bool drawn;
    int startX, startY;  // first pixel drawn
    int endX, endY;      // where the canvas line ends (left out)
};

TEST_F(DrawLinesTest, LinesAreClippedAtTopAndBottomWithTruncatedIntegerCrossings)
{
    const int h = kViewHeight;
    const ClipCase cases[] = {
        {"inside", 10, 10, 100, 50, true, 10, 10, 100, 50},
        {"above", 10, -30, 100, -5, false, 0, 0, 0, 0},
        {"below", 10, h + 3, 100, h + 50, false, 0, 0, 0, 0},
        {"from above", 10, -30, 107, 40, true, static_cast<int>(CrossTop(10, -30, 107, 40)), 0, 107, 40},
        {"to below", 13, 200, 97, 400, true, 13, 200, static_cast<int>(CrossBottom(13, 200, 97, 400, h)), h},
        {"to above", 50, 100, 10, -77, true, 50, 100, static_cast<int>(CrossTop(50, 100, 10, -77)), 0},
        {"below to above", 300, h + 100, 20, -100, true,
         static_cast<int>(CrossBottom(300, h + 100, 20, -100, h)), h,
         static_cast<int>(CrossTop(static_cast<int>(CrossBottom(300, h + 100, 20, -100, h)), h, 20, -100)), 0},
        // Far ends overflow 32-bit products: 64-bit arithmetic keeps the crossing right.
        {"far below", 10, 100, 700, 2'000'000'000, true, 10, 100,
         static_cast<int>(CrossBottom(10, 100, 700, 2'000'000'000, h)), h},
        {"far above", 700, -2'000'000'000, 30, 200, true,
         static_cast<int>(CrossTop(700, -2'000'000'000, 30, 200)), 0, 30, 200},
    };
    for (const ClipCase& c : cases) {
        image.fill(Qt::white);
        drawer->MoveTo(c.x0, c.y0);
        drawer->LineTo(c.x1, c.y1);
        SCOPED_TRACE(c.name);
        if (!c.drawn) {
            EXPECT_EQ(InkedInRect(-kLeft, -kTop, kImageWidth + 100, kViewHeight + 80), 0);
            continue;
        }
        EXPECT_TRUE(Inked(c.startX, c.startY));
        EXPECT_EQ(PenAtOrigin().x, c.endX);
        EXPECT_EQ(PenAtOrigin().y, c.endY);
        // Nothing outside the view's rows.
        EXPECT_EQ(InkedInRect(-kLeft, -kTop, kImageWidth + 100, 0), 0);
        EXPECT_EQ(InkedInRect(-kLeft, kViewHeight + 1, kImageWidth + 100, kViewHeight + 80), 0);
    }
}

TEST_F(DrawLinesTest, LineToKeepsTheLastPointOfMoveTo)
{
    drawer->MoveTo(100, 20);
    drawer->LineTo(100, 50);
    // The second line clips against the start of the first, not its end.
    drawer->LineTo(140, -60);
    EXPECT_EQ(PenAtOrigin().x, CrossTop(100, 20, 140, -60));
    EXPECT_EQ(PenAtOrigin().y, 0);
}

TEST_F(DrawLinesTest, SegmentsAreClippedAtTheLeftEdgeOnly)
{
    drawer->DrawSegment(-40, 20, 60, 120);
    EXPECT_TRUE(Inked(0, static_cast<int>((60 * 20 - -40 * 120) / (60 - -40))));
    EXPECT_EQ(InkedInRect(-kLeft, -kTop, 0, kViewHeight), 0);

    image.fill(Qt::white);
    drawer->DrawSegment(200, 30, -100, 90);
    EXPECT_TRUE(Inked(200, 30));
    EXPECT_EQ(PenAtOrigin().x, 0);
    EXPECT_EQ(PenAtOrigin().y, static_cast<int>((-100 * 30 - 200 * 90) / (-100 - 200)));

    image.fill(Qt::white);
    drawer->DrawSegment(-10, 30, -100, 90);
    EXPECT_EQ(InkedInRect(-kLeft, -kTop, kImageWidth, kViewHeight), 0);

    // The right edge is not clipped.
    image.fill(Qt::white);
    drawer->DrawSegment(700, 100, 760, 100);
    EXPECT_TRUE(Inked(750, 100));
}

TEST_F(DrawLinesTest, ProjectionAndMirror)
{
    EXPECT_EQ(drawer->Project(kTopDepth, -180).x, 0);
    EXPECT_EQ(drawer->Project(kTopDepth, 0).x, 360);
    EXPECT_EQ(drawer->Project(kTopDepth, 270).x, 180);  // 270 is -90
    EXPECT_EQ(drawer->Project(kTopDepth + 1.234, 0).y, 123);
    drawer->SetFlags(true, false);
    EXPECT_EQ(drawer->Project(kTopDepth, -180).x, kImageWidth);
    EXPECT_EQ(drawer->Project(kTopDepth, 90).x, 180);
    // The label column stays right of the image.
    tagImageWidth width;
    width.RecDepth1 = width.RecDepth2 = kTopDepth + 1.0;
    width.Angle1 = width.Angle2 = 90;
    drawer->AddWidth(1, width, -1);
    drawer->Draw();
    EXPECT_GT(InkedInRect(kImageWidth + 5, 0, kImageWidth + 85, kViewHeight), 0);
}

TEST_F(DrawLinesTest, FarPointsAreKeptInRangeInsteadOfOverflowing)
{
    const auto far = drawer->Project(1e300, 1e300);
    EXPECT_EQ(far.y, 1'000'000'000);
    EXPECT_EQ(drawer->Project(std::nan(""), 0).y, -1'000'000'000);
    drawer->MoveTo(10, 10);
    drawer->LineTo(far.x, far.y);  // ends at the bottom edge, nothing huge is rasterised
    EXPECT_EQ(PenAtOrigin().y, kViewHeight);
}

struct TraceCase {
    int style;
    std::vector<int> pattern;
};

TEST_F(DrawLinesTest, TraceDashPatternsByPixelColumn)
{
    const TraceCase cases[] = {
        {0, {1}},
        {1, {1, 1, 1, 1, 0, 0}},
        {2, {1, 1, 0, 0}},
        {3, {1, 1, 1, 1, 0, 0, 1, 1, 0, 0}},
        {4, {1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0}},
        {9, {1}},  // unknown styles draw solid
    };
    const int row = 100;
    for (const TraceCase& c : cases) {
        image.fill(Qt::white);
        drawer->DrawTrace(c.style, 0.0, 0.0, kTopDepth + row / kPixelsPerMetre);
        SCOPED_TRACE(c.style);
        // Point i lies in column i; drawing to it inks column i - 1.
        std::string expected, drawn;
        for (int i = 1; i < kImageWidth; ++i) {
            expected += c.pattern[i % c.pattern.size()] ? '#' : '.';
            drawn += Inked(i - 1, row) ? '#' : '.';
        }
        EXPECT_EQ(drawn, expected);
    }
}

// The trace by the column formulas, one std::sin and one clipped MoveTo/LineTo per column.
void ReferenceTrace(TDrawLines& drawer, int style, double amplitude, double phase, double depth,
                    double pixelsPerDegree = kPixelsPerDegree)
{
    static const std::vector<std::vector<int>> patterns = {
        {1}, {1, 1, 1, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 1, 0, 0, 1, 1, 0, 0}, {1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0}};
    const std::vector<int>& pattern = patterns[static_cast<std::size_t>(style)];
    const double left = -180.0, right = kImageWidth / pixelsPerDegree - 180;
    const double top = kTopDepth, bottom = kTopDepth + kViewHeight / kPixelsPerMetre;
    auto moveTo = [&](double at, double angle) {
        const auto p = drawer.Project(at, angle);
        drawer.MoveTo(p.x, p.y);
    };
    const double step = (right - left) / kImageWidth;
    moveTo(depth + amplitude * std::sin((left - phase) * 0.01745329252), left);
    for (int i = 0; i < kImageWidth; ++i) {
        const double angle = i * step + left;
        const double at = depth + amplitude * std::sin((angle - phase) * 0.01745329252);
        if (at < top) {
            moveTo(top, angle);
        } else if (at > bottom) {
            moveTo(bottom, angle);
        } else if (pattern[static_cast<std::size_t>(i) % pattern.size()] != 0) {
            const auto p = drawer.Project(at, angle);
            drawer.LineTo(p.x, p.y);
        } else {
            moveTo(at, angle);
        }
    }
}

// Every column of the drawn trace (kept sines, the canvas path, its fast pixel paths) against
// the formulas, for each line style, with dashed canvas pens, steep and clipped traces, the
// mirror, columns one pixel apart and not (1.37 pixels a degree repeats and skips some), and
// again from the kept sines of a second paint.
TEST_F(DrawLinesTest, TraceIsPixelForPixelTheColumnFormulas)
{
    struct Shape {
        double amplitude, phase, depth;
    };
    const Shape shapes[] = {
        {0.3, 0.0, 11.0},          // inside the view
        {2.0, 37.25, 11.2},        // steep, leaves the view at top and bottom
        {0.05, 359.9, 10.02},      // flat, grazing the top
        {1.0, -75.5, 12.7},        // crossing the bottom edge
        {0.7, 123.456789, 11.4},   // a phase that is no multiple of the column step
        {1.3, 200.0, 11.4},        // inside the view, with steps of more than one row
    };
    QImage expected(image.size(), image.format());
    platform::Canvas referenceCanvas(expected);
    TDrawLines reference(&referenceCanvas, nullptr);
    for (const double pixelsPerDegree : {kPixelsPerDegree, 1.37}) {
        for (const bool mirror : {false, true}) {
            for (TDrawLines* target : {drawer.get(), &reference}) {
                target->SetGeometry(kLeft, kTop, pixelsPerDegree, kPixelsPerMetre, kTopDepth, 5, 80, kViewHeight,
                                    kImageWidth);
                target->SetFlags(mirror, false);
            }
            // The record's pen, and a dotted one whose dashes run on over whole traces.
            for (int style = 0; style <= 4; ++style) {
                for (const auto penStyle : {static_cast<platform::PenStyle>(style), platform::PenStyle::Dot}) {
                    for (const Shape& shape : shapes) {
                        SCOPED_TRACE(testing::Message() << pixelsPerDegree << " pixels a degree, mirror " << mirror
                                                        << " style " << style << " pen " << static_cast<int>(penStyle)
                                                        << " phase " << shape.phase);
                        canvas->SetPenStyle(penStyle);
                        referenceCanvas.SetPenStyle(penStyle);
                        expected.fill(Qt::white);
                        ReferenceTrace(reference, style, shape.amplitude, shape.phase, shape.depth, pixelsPerDegree);
                        const QImage expectedTrace = expected.copy();
                        // A line clipped from the trace's last point of the clipping.
                        reference.LineTo(kImageWidth / 2, kViewHeight + 40);
                        // The second time from the sines kept for the phase.
                        for (int paint = 0; paint < 2; ++paint) {
                            image.fill(Qt::white);
                            drawer->DrawTrace(style, shape.amplitude, shape.phase, shape.depth);
                            ASSERT_EQ(image, expectedTrace) << "paint " << paint;
                            drawer->LineTo(kImageWidth / 2, kViewHeight + 40);
                            ASSERT_EQ(image, expected) << "line after paint " << paint;
                            EXPECT_EQ(canvas->PenPosition().x, referenceCanvas.PenPosition().x);
                            EXPECT_EQ(canvas->PenPosition().y, referenceCanvas.PenPosition().y);
                        }
                    }
                }
            }
        }
    }
}

bool HasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                return true;
    return false;
}

// The trace plotted straight into the image against the canvas's general path (a painter that
// clips) drawing the same columns, for every line style, pen widths 1 to 3, and views that reach
// over the image's edges.
TEST(TraceOnAnImage, PlotsThePixelsOfTheGeneralPathUpToTheImageEdges)
{
    struct Placement {
        const char* name;
        int left, top, width, height;  // image origin and image size
    };
    const Placement placements[] = {
        {"inside", kLeft, kTop, kLeft + kImageWidth + 120, kTop + kViewHeight + 80},
        {"over the left and top edges", -37, -25, kImageWidth, kViewHeight},
        {"over the right and bottom edges", 15, 10, kImageWidth - 100, kViewHeight - 60},
        {"smaller than the view on every side", -50, -40, 400, 150},
    };
    struct Shape {
        double amplitude, phase, depth;
    };
    const Shape shapes[] = {
        {0.3, 10.0, 11.0},     // inside the view
        {2.0, 37.25, 11.2},    // steep, leaves the view at top and bottom
        {1.0, -75.5, 12.7},    // crossing the bottom edge
    };
    for (const Placement& placement : placements) {
        QImage fast(placement.width, placement.height, QImage::Format_RGB32);
        QImage general(fast.size(), fast.format());
        platform::Canvas fastCanvas(fast), generalCanvas(general);
        generalCanvas.Painter().setClipRect(QRect(QPoint(0, 0), general.size()));
        TDrawLines fastDrawer(&fastCanvas, nullptr), generalDrawer(&generalCanvas, nullptr);
        for (TDrawLines* drawer : {&fastDrawer, &generalDrawer})
            drawer->SetGeometry(placement.left, placement.top, kPixelsPerDegree, kPixelsPerMetre, kTopDepth, 5, 80,
                                kViewHeight, kImageWidth);
        for (int width = 1; width <= 3; ++width) {
            for (int style = 0; style <= 4; ++style) {
                for (const Shape& shape : shapes) {
                    SCOPED_TRACE(testing::Message() << placement.name << ", width " << width << ", style " << style
                                                    << ", phase " << shape.phase);
                    for (platform::Canvas* canvas : {&fastCanvas, &generalCanvas}) {
                        canvas->SetPenWidth(width);
                        canvas->SetPenStyle(static_cast<platform::PenStyle>(style));
                        canvas->SetPenColor(platform::colors::Red);
                    }
                    fast.fill(Qt::white);
                    general.fill(Qt::white);
                    fastDrawer.DrawTrace(style, shape.amplitude, shape.phase, shape.depth);
                    ReferenceTrace(generalDrawer, style, shape.amplitude, shape.phase, shape.depth);
                    ASSERT_EQ(fast, general);
                    EXPECT_TRUE(HasInk(fast)) << "nothing drawn";
                    EXPECT_EQ(fastCanvas.PenPosition().x, generalCanvas.PenPosition().x);
                    EXPECT_EQ(fastCanvas.PenPosition().y, generalCanvas.PenPosition().y);
                }
            }
        }
    }
}

TEST_F(DrawLinesTest, SinusoidPassesThroughItsPointsAtKnownAngles)
{
    const double depth = 11.0, amplitude = 0.5, phase = 90.0;
    drawer->DrawTrace(0, amplitude, phase, depth);
    for (double angle : {-180.0, -90.0, 0.0, 45.0, 90.0, 135.0}) {
        const double at = depth + amplitude * std::sin((angle - phase) * 0.01745329252);
        const auto point = drawer->Project(at, angle);
        EXPECT_TRUE(Inked(point.x, point.y)) << angle;
    }
    // Parts above the view move along the top instead of drawing.
    image.fill(Qt::white);
    drawer->DrawTrace(0, 1.0, 0.0, kTopDepth);
    EXPECT_EQ(InkedInRect(0, -kTop, kImageWidth, 0), 0);
    EXPECT_EQ(InkedInRect(0, 0, 359, 1), 0);
}

TEST_F(DrawLinesTest, VerticalPlaneDrawsTwoLinesHalfATurnApart)
{
    drawer->DrawTrace(0, -1.0, 30.0, 11.0);
    const int first = drawer->Project(kTopDepth, 30).x;      // 420
    const int second = drawer->Project(kTopDepth, -150).x;   // 60
    EXPECT_EQ(first, 420);
    EXPECT_EQ(second, 60);
    for (int y = 0; y < kViewHeight; ++y) {
        ASSERT_TRUE(Inked(first, y)) << y;
        ASSERT_TRUE(Inked(second, y)) << y;
    }
    EXPECT_EQ(InkedInRect(0, 0, kImageWidth, kViewHeight), 2 * kViewHeight);
}

// An image of 1 to 4 pixels a line in pixel mode at zoom 1/5 has no columns: each trace only
// moves to its start, in every line style, and the items' labels are still drawn.
TEST_F(DrawLinesTest, ViewWithoutColumnsMovesToTheTraceStartOnly)
{
    const double depth = 11.0, amplitude = 0.3, phase = 40.0;
    const double pixelsPerDegree = 4 / 360.0 * 0.2;
    for (int style = 0; style <= 4; ++style) {
        SCOPED_TRACE(style);
        // A drawer that has never had columns.
        TDrawLines narrow(canvas.get(), nullptr);
        narrow.SetGeometry(kLeft, kTop, pixelsPerDegree, kPixelsPerMetre, kTopDepth, 5, 80, kViewHeight, 0);
        image.fill(Qt::white);
        narrow.DrawTrace(style, amplitude, phase, depth);
        EXPECT_FALSE(HasInk(image));
        const auto start = narrow.Project(depth + amplitude * std::sin((-180.0 - phase) * 0.01745329252), -180.0);
        EXPECT_EQ(PenAtOrigin().x, start.x);
        EXPECT_EQ(PenAtOrigin().y, start.y);
    }
    TDrawLines narrow(canvas.get(), nullptr);
    narrow.SetGeometry(kLeft, kTop, pixelsPerDegree, kPixelsPerMetre, kTopDepth, 5, 80, kViewHeight, 0);
    tagImageDiscontinuity record{};
    record.RecDepth = depth;
    record.Amplitude = amplitude;
    record.Phase = phase;
    narrow.AddDiscontinuity(1, record, -1);
    image.fill(Qt::white);
    narrow.Draw();
    // The label's underline runs along the label column from the gap on.
    const int underline = narrow.RowHeight() * (narrow.Item(1).LabelRow + 1) - 2;
    EXPECT_EQ(InkedInRect(5, underline, 80, underline + 1), 75);
}

tagImageComment MakeComment(int type, double depth1, double depth2, const std::string& text)
{
    tagImageComment comment;
    comment.CommentType = type;
    comment.RecDepth1 = depth1;
    comment.RecDepth2 = depth2;
    text.copy(comment.CommentText, tagImageComment::kTextLength);
    return comment;
}

TEST_F(DrawLinesTest, CommentMarksByType)
{
    drawer->SetShowTraces(true);
    const int y1 = 100, y2 = 180;
    const double d1 = kTopDepth + y1 / kPixelsPerMetre, d2 = kTopDepth + y2 / kPixelsPerMetre;
    const int w = kImageWidth;
    {
        SCOPED_TRACE("range bar");
        drawer->AddComment(1, MakeComment(1, d1, d2, "range"), -1);
        drawer->Draw();
        for (int y = y1; y < y2; ++y)
            ASSERT_TRUE(Inked(w - 2, y)) << y;
    }
    {
        SCOPED_TRACE("line across image and gap");
        image.fill(Qt::white);
        drawer->Clear();
        drawer->AddComment(1, MakeComment(2, d1, d1, "line"), -1);
        drawer->Draw();
        for (int x = 0; x < w + 5; ++x)
            ASSERT_TRUE(Inked(x, y1)) << x;
    }
    {
        SCOPED_TRACE("marker");
        image.fill(Qt::white);
        drawer->Clear();
        drawer->SetShowTraces(false);
        drawer->AddComment(1, MakeComment(3, d1, d1, "mark"), -1);
        drawer->Draw();
        EXPECT_FALSE(Inked(100, y1));  // no line without the cutting lines
        EXPECT_TRUE(Inked(w - 2, y1 - 5));
        EXPECT_TRUE(Inked(w - 11, y1 - 5));
        EXPECT_TRUE(Inked(w - 12, y1 - 4) || Inked(w - 11, y1 - 4));  // the triangle's side
        EXPECT_TRUE(Inked(w - 2, y1 + 2));
        EXPECT_TRUE(Inked(w - 4, y1 + 4));
        EXPECT_FALSE(Inked(w - 11, y1 + 4));
        EXPECT_EQ(drawer->Item(1).LineCount, 2);  // depth label and one text row
    }
}

TEST_F(DrawLinesTest, TextIsCutIntoColumnRowsTheSameWayForCountingAndDrawing)
{
    const std::string longText(60, 'W');
    const int rows = drawer->CountTextLines(longText);
    EXPECT_GT(rows, 1);
    for (std::size_t from = 0, row = 0; from < longText.size(); ++row) {
        const std::size_t fit = canvas->TextFit(std::string_view(longText).substr(from), 77);
        ASSERT_GT(fit, 0u);
        from += fit;
        if (from >= longText.size()) {
            EXPECT_EQ(static_cast<int>(row) + 1, rows);
        }
    }
    EXPECT_EQ(drawer->CountTextLines(""), 0);
    // Shift-JIS characters are never split: each row is whole double-byte characters.
    const std::string japanese = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\x93\xfa\x96\x7b"
                                 "\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67";
    EXPECT_GE(drawer->CountTextLines(japanese), 2);

    // The drawn rows are exactly the counted ones: nothing below them.
    tagImageComment comment = MakeComment(0, kTopDepth + 0.6, kTopDepth + 0.6, longText);
    drawer->AddComment(1, comment, -1);
    drawer->Draw();
    const int first = drawer->Item(1).LabelRow;
    const int h = drawer->RowHeight();
    const int left = kImageWidth + 5, right = kImageWidth + 5 + 80;
    EXPECT_GT(InkedInRect(left + 1, (first + rows - 1) * h, right, (first + rows) * h), 0);
    EXPECT_EQ(InkedInRect(left + 1, (first + rows) * h, right, (first + rows + 2) * h), 0);
}

// Rows are kept from paint to paint while the text and the canvas's font stay; a larger font, a
// canvas of another font or another text is cut anew.
TEST_F(DrawLinesTest, KeptRowsFollowTheTextAndTheFont)
{
    const std::string text = "Broken zone with clay filling and slickensides along both joint walls";
    const tagImageComment comment = MakeComment(0, kTopDepth + 0.6, kTopDepth + 0.6, text);
    auto paintedRows = [&](const tagImageComment& shown) {
        drawer->Clear();
        drawer->AddComment(1, shown, -1);
        drawer->Draw();
        EXPECT_EQ(drawer->Item(1).LineCount, drawer->CountTextLines(shown.CommentText));
        return drawer->Item(1).LineCount;
    };
    const int rows = paintedRows(comment);
    EXPECT_EQ(paintedRows(comment), rows);
    canvas->SetFontHeight(-20);
    const int larger = paintedRows(comment);
    EXPECT_GT(larger, rows);
    QImage other(image.size(), QImage::Format_RGB32);
    platform::Canvas otherCanvas(other);
    otherCanvas.SetFontHeight(-12);
    drawer->SetCanvas(&otherCanvas);
    EXPECT_EQ(paintedRows(comment), rows);
    EXPECT_GT(paintedRows(MakeComment(0, kTopDepth + 0.6, kTopDepth + 0.6, text + text)), rows);
    drawer->SetCanvas(canvas.get());
    EXPECT_EQ(paintedRows(comment), larger);
}

TEST_F(DrawLinesTest, AddsShiftRecordIndicesAndRefuseWhenFullOrOutOfRange)
{
    tagImageDiscontinuity record;
    record.RecDepth = 11.0;
    EXPECT_EQ(drawer->AddDiscontinuity(3, record, -1), 1);
    EXPECT_EQ(drawer->AddDiscontinuity(5, record, -1), 2);
    EXPECT_EQ(drawer->AddDiscontinuity(3, record, -1), 3);
    EXPECT_EQ(drawer->Item(1).RecordIndex, 4);
    EXPECT_EQ(drawer->Item(2).RecordIndex, 6);
    EXPECT_EQ(drawer->Item(3).RecordIndex, 3);
    EXPECT_EQ(drawer->Item(3).LabelRow, 2);  // AssignRow: the next free row

    tagImageWidth width;
    width.Angle1 = 361;
    EXPECT_EQ(drawer->AddWidth(1, width, -1), 0);
    width.Angle1 = 350;  // -10
    width.Angle2 = 25;
    EXPECT_EQ(drawer->AddWidth(1, width, -1), 4);
    EXPECT_EQ(drawer->Item(4).LabelAngle, 7.0);

    for (int i = drawer->Count(); i < TDrawLines::kMaxItems; ++i)
        drawer->AddDiscontinuity(100 + i, record, -1);
    EXPECT_EQ(drawer->AddDiscontinuity(1, record, -1), TDrawLines::kMaxItems);
    EXPECT_EQ(drawer->AddLinkedComment(1, 1, MakeComment(4, 0, 0, "x")), TDrawLines::kMaxItems);
    EXPECT_EQ(drawer->Count(), TDrawLines::kMaxItems);
    drawer->Clear();
    EXPECT_EQ(drawer->Count(), 0);
}

// Each add moves the held records of its kind at or after its index, also those moved before
// and attached comments, and only those.
TEST_F(DrawLinesTest, AddsShiftEveryEarlierMovedRecordOfTheirKind)
{
    tagImageDiscontinuity record;
    record.RecDepth = 11.0;
    tagImageWidth width;
    drawer->AddDiscontinuity(3, record, -1);
    drawer->AddDiscontinuity(5, record, -1);
    drawer->AddDiscontinuity(3, record, -1);  // 4, 6, 3
    drawer->AddWidth(9, width, -1);
    drawer->AddLinkedComment(1, 7, MakeComment(4, 0, 0, "x"));
    drawer->AddDiscontinuity(6, record, -1);  // the second, moved to 6 before, moves on
    drawer->AddComment(7, MakeComment(0, 11.0, 11.0, "y"), -1);
    const int expected[] = {4, 7, 3, 9, 8, 6, 7};
    ASSERT_EQ(drawer->Count(), 7);
    for (int number = 1; number <= 7; ++number)
        EXPECT_EQ(drawer->Item(number).RecordIndex, expected[number - 1]) << "item " << number;
}

TEST_F(DrawLinesTest, PairedWidthWithAThreeRowCommentTakesFiveRows)
{
    std::string threeRows = "W";
    while (drawer->CountTextLines(threeRows) < 3)
        threeRows += 'W';
    ASSERT_EQ(drawer->CountTextLines(threeRows), 3);
    tagImageWidth width;
    width.RecDepth1 = width.RecDepth2 = 11.0;
    const int widthItem = drawer->AddWidth(1, width, -1);
    tagImageDiscontinuity record;
    record.RecDepth = 11.0;
    record.LabelAngle = 90;
    const int owner = drawer->AddDiscontinuity(1, record, -1);
    drawer->AddLinkedComment(owner, 7, MakeComment(4, 11.0, 11.0, threeRows));
    EXPECT_EQ(drawer->PairWidth(1, 1), 0);
    EXPECT_EQ(drawer->Item(owner).LineCount, 5);
    EXPECT_EQ(std::get<tagImageDiscontinuity>(drawer->Item(owner).Record).CommentIndex, 7);
    EXPECT_EQ(drawer->PairWidth(1, 9), -1);
    record.RecDepth = 11.01;
    const int next = drawer->AddDiscontinuity(2, record, -1);
    drawer->Draw();
    const int row = drawer->Item(owner).LabelRow;
    EXPECT_EQ(drawer->Item(widthItem).LabelRow, row + 1);
    EXPECT_EQ(drawer->Item(next).LabelRow, row + 5);
    // The comment's rows (the third to fifth) carry text.
    const int h = drawer->RowHeight();
    EXPECT_GT(InkedInRect(kImageWidth + 6, (row + 4) * h, kImageWidth + 85, (row + 5) * h - 3), 0);
}

TEST_F(DrawLinesTest, AnAttachedCommentIsDrawnOnlyThroughItsOwner)
{
    drawer->SetShowTraces(true);
    tagImageDiscontinuity record;
    record.RecDepth = 11.0;
    const int owner = drawer->AddDiscontinuity(1, record, -1);
    // A line comment at 12 m would draw a line across the image if drawn by its type.
    drawer->AddLinkedComment(owner, 1, MakeComment(2, 12.0, 12.0, "attached"));
    drawer->Draw();
    EXPECT_FALSE(Inked(50, 200));
    const int h = drawer->RowHeight();
    const int row = drawer->Item(owner).LabelRow;
    EXPECT_GT(InkedInRect(kImageWidth + 6, (row + 1) * h, kImageWidth + 85, (row + 2) * h - 3), 0);
}

TEST_F(DrawLinesTest, LinkButtonsAreMadeByTheFirstDrawAfterAStripRead)
{
    tagImageDiscontinuity record;
    record.RecDepth = 11.0;
    drawer->AddDiscontinuity(1, record, 3);
    drawer->AddDiscontinuity(2, record, -1);
    drawer->Draw();
    EXPECT_TRUE(buttons.made.empty());

    drawer->SetMakeButtons(true);
    drawer->Draw();
    ASSERT_EQ(buttons.made.size(), 1u);
    const int y = (drawer->Item(1).LabelRow + 1) * drawer->RowHeight() - drawer->RowHeight();
    EXPECT_EQ(buttons.made[0].name, "NoDE" + std::to_string(y) + "x3");
    EXPECT_EQ(buttons.made[0].left, kImageWidth + 5 + kLeft + 60);
    EXPECT_EQ(buttons.made[0].top, y + kTop);
    EXPECT_EQ(buttons.made[0].link, 3);
    EXPECT_FALSE(drawer->MakeButtons());

    drawer->Draw();
    EXPECT_EQ(buttons.made.size(), 1u);
    drawer->RenewLinkButtons();
    EXPECT_EQ(buttons.deletions, 1);
    drawer->Draw();
    EXPECT_EQ(buttons.made.size(), 2u);
}

TEST_F(DrawLinesTest, WidthDecimalsAreBounded)
{
    drawer->SetWidthDecimals(2147483647);
    tagImageWidth width;
    width.RecDepth1 = width.RecDepth2 = 11.0;
    width.WidthValue = 1.25;
    drawer->AddWidth(1, width, -1);
    drawer->Draw();  // a bounded label; an unbounded one would be a huge text
    EXPECT_GT(InkedInRect(kImageWidth + 6, 0, kImageWidth + 85, kViewHeight), 0);
}

TEST_F(DrawLinesTest, RowsFollowTheFontAndAreCapped)
{
    EXPECT_EQ(drawer->RowHeight(), 14);
    EXPECT_EQ(drawer->Rows(), kViewHeight / 14);
    drawer->SetGeometry(kLeft, kTop, kPixelsPerDegree, kPixelsPerMetre, kTopDepth, 5, 80, 100000, kImageWidth);
    EXPECT_EQ(drawer->Rows(), kMaxLabelRows);
}

TEST(ThinPen, FarReachingLineDrawsOnlyItsVisiblePartWithTheSamePixels)
{
    QImage near(100, 100, QImage::Format_RGB32), far(100, 100, QImage::Format_RGB32);
    near.fill(Qt::white);
    far.fill(Qt::white);
    {
        platform::Canvas canvas(far);
        canvas.MoveTo(-1'000'000'000, -300'000'000);
        canvas.LineTo(1'000'000'000, 300'000'000);
    }
    {
        // The same line's pixels around the surface, from a start just outside it.
        platform::Canvas canvas(near);
        const int x0 = -1'000'000'000, y0 = -300'000'000;
        // Bresenham on the full line: pixel k lies at (x0 + k, y0 + round(0.3 k)).
        for (long long k = 1'000'000'000 - 5; k < 1'000'000'000 + 105; ++k) {
            const long long y = y0 + (2 * k * 600'000'000LL + 2'000'000'000LL) / 4'000'000'000LL;
            const long long x = x0 + k;
            if (x >= 0 && x < 100 && y >= 0 && y < 100)
                near.setPixel(static_cast<int>(x), static_cast<int>(y), qRgb(0, 0, 0));
        }
    }
    EXPECT_EQ(near, far);
}

}  // namespace
