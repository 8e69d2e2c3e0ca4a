// Pixel checks of the canvas: the semantics the paint code relies on.
#include "platform/ui/Canvas.h"
#include "platform/ui/QtStrings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;

QImage BlankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Pixels of one row that differ from white, as a string of '#' and '.'.
std::string RowPattern(const QImage& image, int y, int from, int to)
{
    std::string pattern;
    for (int x = from; x < to; ++x)
        pattern += image.pixel(x, y) == kWhite ? '.' : '#';
    return pattern;
}

QRect InkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

}  // namespace

struct LineCase {
    int x0, y0, x1, y1;
};

class CanvasLine : public testing::TestWithParam<LineCase> {};

TEST_P(CanvasLine, DrawsFromTheStartAndLeavesOutTheEndPixel)
{
    const LineCase line = GetParam();
    QImage image = BlankImage(40, 40);
    {
        Canvas canvas(image);
        canvas.MoveTo(line.x0, line.y0);
        canvas.LineTo(line.x1, line.y1);
        EXPECT_EQ(canvas.PenPosition().x, line.x1);
        EXPECT_EQ(canvas.PenPosition().y, line.y1);
    }
    EXPECT_EQ(image.pixel(line.x0, line.y0), kBlack);
    EXPECT_EQ(image.pixel(line.x1, line.y1), kWhite);
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            inked += image.pixel(x, y) == kBlack;
    EXPECT_EQ(inked, std::max(std::abs(line.x1 - line.x0), std::abs(line.y1 - line.y0)));
}

INSTANTIATE_TEST_SUITE_P(Directions, CanvasLine,
                         testing::Values(LineCase{2, 5, 12, 5}, LineCase{12, 5, 2, 5},
                                         LineCase{5, 2, 5, 30}, LineCase{3, 3, 20, 20},
                                         LineCase{30, 4, 4, 17}, LineCase{7, 7, 8, 7}));

TEST(Canvas, ZeroLengthLineDrawsNothing)
{
    QImage image = BlankImage(10, 10);
    {
        Canvas canvas(image);
        canvas.MoveTo(4, 4);
        canvas.LineTo(4, 4);
    }
    EXPECT_TRUE(InkBounds(image).isNull());
}

struct DashCase {
    PenStyle style;
    const char* pattern;  // first 48 pixels of a horizontal line
};

class CanvasDash : public testing::TestWithParam<DashCase> {};

TEST_P(CanvasDash, ThinPenFollowsTheStylePatternFromEachMoveTo)
{
    QImage image = BlankImage(60, 4);
    {
        Canvas canvas(image);
        canvas.SetPenStyle(GetParam().style);
        canvas.MoveTo(0, 1);
        canvas.LineTo(20, 1);
        canvas.LineTo(49, 1);  // the pattern runs on across LineTo
        canvas.MoveTo(0, 2);   // and restarts at MoveTo
        canvas.LineTo(49, 2);
    }
    EXPECT_EQ(RowPattern(image, 1, 0, 48), GetParam().pattern);
    EXPECT_EQ(RowPattern(image, 2, 0, 48), GetParam().pattern);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, CanvasDash,
    testing::Values(
        DashCase{PenStyle::Solid, "################################################"},
        DashCase{PenStyle::Dash, "##################......##################......"},
        DashCase{PenStyle::Dot, "###...###...###...###...###...###...###...###..."},
        DashCase{PenStyle::DashDot, "#########......###......#########......###......"},
        DashCase{PenStyle::DashDotDot, "#########...###...###...#########...###...###..."},
        DashCase{PenStyle::Null, "................................................"}));

// Thin lines are written straight into a plain image; with the painter clipping they take the
// general path through the painter. Random chains of lines, short and long, inside and reaching
// out of the surface, in every style and in widths 1 to 3, must give the same pixels and dash
// phases either way and also when followed with a step pen.
TEST(Canvas, ThinPenFastPathsMatchTheGeneralPath)
{
    struct Step {
        int x = 0;
        int y = 0;
        bool draws = false;
    };
    std::mt19937 random(12345);
    auto coordinate = [&](int size) {
        switch (random() % 4) {
        case 0: return static_cast<int>(random() % static_cast<unsigned>(3 * size)) - size;  // around the surface
        case 1: return static_cast<int>(random() % 2000) - 1000;                             // far out
        default: return static_cast<int>(random() % static_cast<unsigned>(size));            // inside
        }
    };
    for (int round = 0; round < 60; ++round) {
        QImage direct = BlankImage(97, 61), general = BlankImage(97, 61), path = BlankImage(97, 61);
        Canvas directCanvas(direct), generalCanvas(general), pathCanvas(path);
        generalCanvas.Painter().setClipRect(QRect(0, 0, 97, 61));
        const auto style = static_cast<PenStyle>(round % 5);
        const int width = round < 40 ? 1 : 2 + round % 2;
        std::vector<Step> steps;
        int x = 48, y = 30;
        for (int i = 0; i < 60; ++i) {
            const bool draws = random() % 5 != 0;
            if (random() % 3 == 0) {
                // Neighbouring points, as in a trace.
                x += static_cast<int>(random() % 3) - 1;
                y += static_cast<int>(random() % 9) - 4;
            } else {
                x = coordinate(97);
                y = coordinate(61);
            }
            steps.push_back({x, y, draws});
        }
        for (Canvas* canvas : {&directCanvas, &generalCanvas, &pathCanvas}) {
            canvas->SetPenStyle(style);
            canvas->SetPenWidth(width);
            canvas->SetPenColor(colors::Red);
            canvas->MoveTo(48, 30);
        }
        for (const Step& step : steps) {
            for (Canvas* canvas : {&directCanvas, &generalCanvas}) {
                if (step.draws)
                    canvas->LineTo(step.x, step.y);
                else
                    canvas->MoveTo(step.x, step.y);
            }
        }
        {
            Canvas::StepPen pen(pathCanvas);
            for (const Step& step : steps) {
                if (step.draws)
                    pen.LineTo(step.x, step.y);
                else
                    pen.MoveTo(step.x, step.y);
            }
            pen.Finish();
        }
        // The dash phase carries on into a following line.
        for (Canvas* canvas : {&directCanvas, &generalCanvas, &pathCanvas})
            canvas->LineTo(5, 5);
        SCOPED_TRACE(testing::Message() << "round " << round << " width " << width);
        EXPECT_EQ(direct, general);
        EXPECT_EQ(path, direct);
        EXPECT_EQ(pathCanvas.PenPosition().x, 5);
        EXPECT_NE(InkBounds(direct), QRect());
    }
}

TEST(Canvas, WidePenDrawsSolidWhateverTheStyle)
{
    QImage image = BlankImage(40, 10);
    {
        Canvas canvas(image);
        canvas.SetPenWidth(3);
        canvas.SetPenStyle(PenStyle::Dot);
        canvas.MoveTo(5, 5);
        canvas.LineTo(35, 5);
    }
    EXPECT_EQ(RowPattern(image, 5, 6, 34), std::string(28, '#'));
    EXPECT_EQ(image.pixel(20, 4), kBlack);
    EXPECT_EQ(image.pixel(20, 6), kBlack);
}

TEST(Canvas, EllipseStaysInsideItsRectangleAndFillsWithTheBrush)
{
    QImage image = BlankImage(30, 20);
    {
        Canvas canvas(image);
        canvas.SetBrushColor(colors::Red);
        canvas.Ellipse(2, 2, 22, 12);
    }
    const QRect bounds = InkBounds(image);
    EXPECT_EQ(bounds, QRect(QPoint(2, 2), QPoint(21, 11)));
    EXPECT_EQ(image.pixel(12, 7), kRed);
    EXPECT_EQ(image.pixel(2, 7), kBlack);
    EXPECT_EQ(image.pixel(2, 2), kWhite);  // corner outside the curve
}

TEST(Canvas, EllipseWithClearBrushIsOnlyOutlined)
{
    QImage image = BlankImage(30, 20);
    {
        Canvas canvas(image);
        canvas.SetBrushStyle(BrushStyle::Clear);
        canvas.Ellipse(2, 2, 22, 12);
    }
    EXPECT_EQ(image.pixel(12, 7), kWhite);
    EXPECT_EQ(image.pixel(2, 7), kBlack);
}

// The outline against its plain rule: an inside pixel takes the pen when a pixel within the pen's
// width to its left, right, top or bottom lies outside; an ellipse moved sideways keeps its shape.
TEST(Canvas, EllipseOutlineIsTheInsidePixelsNearTheOutside)
{
    struct Case {
        int left, top, right, bottom, penWidth;
    };
    const std::vector<Case> cases = {{0, 0, 21, 11, 1}, {0, 3, 40, 27, 2}, {0, 1, 31, 8, 3}, {0, 0, 60, 50, 1},
                                     {0, 0, 3, 2, 1},   {0, 0, 9, 30, 2}};
    for (const Case& c : cases) {
        const auto draw = [&](int shift, bool outlined) {
            QImage image = BlankImage(c.right + 50, c.bottom + 2);
            Canvas canvas(image);
            canvas.SetBrushColor(colors::Red);
            canvas.SetPenStyle(outlined ? PenStyle::Solid : PenStyle::Null);
            canvas.SetPenWidth(c.penWidth);
            canvas.Ellipse(c.left + shift, c.top, c.right + shift, c.bottom);
            return image;
        };
        const QImage filled = draw(0, false);
        const auto inside = [&](int x, int y) { return filled.valid(x, y) && filled.pixel(x, y) == kRed; };
        QImage expected = filled;
        for (int y = 0; y < filled.height(); ++y)
            for (int x = 0; x < filled.width(); ++x) {
                bool edge = false;
                for (int k = 1; k <= c.penWidth; ++k)
                    edge = edge || !inside(x - k, y) || !inside(x + k, y) || !inside(x, y - k) || !inside(x, y + k);
                if (inside(x, y) && edge)
                    expected.setPixel(x, y, kBlack);
            }
        EXPECT_EQ(draw(0, true), expected) << c.right << "x" << c.bottom << " pen " << c.penWidth;
        EXPECT_EQ(draw(37, true).copy(37, 0, c.right + 13, expected.height()),
                  expected.copy(0, 0, c.right + 13, expected.height()))
            << c.right << "x" << c.bottom << " moved";
    }
}

TEST(Canvas, FillRectLeavesOutRightAndBottomEdgeAndClearBrushFillsNothing)
{
    QImage image = BlankImage(20, 20);
    {
        Canvas canvas(image);
        canvas.SetBrushColor(colors::Red);
        canvas.FillRect({2, 3, 8, 9});
        canvas.SetBrushStyle(BrushStyle::Clear);
        canvas.FillRect({10, 10, 15, 15});
    }
    EXPECT_EQ(InkBounds(image), QRect(QPoint(2, 3), QPoint(7, 8)));
}

TEST(Canvas, RegionFillCoversTheRectangleOutsideTheEllipseOnly)
{
    // The end cap of the outer 3D view: the lower half ellipse's corners are filled.
    QImage image = BlankImage(24, 24);
    {
        Canvas canvas(image);
        canvas.FillRectOutsideEllipse({2, 12, 22, 22}, {2, 2, 22, 22}, colors::Red);
    }
    EXPECT_EQ(image.pixel(2, 21), kRed);    // bottom-left corner
    EXPECT_EQ(image.pixel(21, 21), kRed);   // bottom-right corner
    EXPECT_EQ(image.pixel(12, 21), kWhite); // bottom of the ellipse
    EXPECT_EQ(image.pixel(2, 12), kWhite);  // widest row touches the rectangle's sides
    EXPECT_EQ(image.pixel(12, 15), kWhite); // inside
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const bool inRect = x >= 2 && x < 22 && y >= 12 && y < 22;
            if (!inRect) {
                EXPECT_EQ(image.pixel(x, y), kWhite) << x << "," << y;
            }
            // Mirror symmetry of the filled corners.
            EXPECT_EQ(image.pixel(x, y), image.pixel(23 - x, y)) << x << "," << y;
        }
    }
}

class CanvasText : public testing::Test {
protected:
    // Draws "MH" at (50, 40) with the alignment and returns the ink's bounds.
    QRect DrawAligned(TextAlign align, int* width = nullptr, int* ascent = nullptr)
    {
        QImage image = BlankImage(120, 80);
        {
            Canvas canvas(image);
            canvas.SetBrushStyle(BrushStyle::Clear);
            canvas.SetFontHeight(-20);
            canvas.SetTextAlign(align);
            canvas.TextOut(50, 40, "MH");
            if (width)
                *width = canvas.TextWidth("MH");
            if (ascent)
                *ascent = QFontMetrics(canvas.Painter().font()).ascent();
        }
        return InkBounds(image);
    }
};

TEST_F(CanvasText, HorizontalAlignmentPlacesTheTextAroundTheReferencePoint)
{
    int width = 0;
    const QRect left = DrawAligned({HorizontalAlign::Left, VerticalAlign::Top}, &width);
    const QRect right = DrawAligned({HorizontalAlign::Right, VerticalAlign::Top});
    const QRect centre = DrawAligned({HorizontalAlign::Center, VerticalAlign::Top});
    ASSERT_FALSE(left.isNull());
    EXPECT_GE(left.left(), 50);
    EXPECT_LE(left.right(), 50 + width);
    EXPECT_LE(right.right(), 50);
    EXPECT_GE(right.left(), 50 - width);
    EXPECT_EQ(left.translated(-width, 0), right);
    EXPECT_NEAR(centre.center().x(), 50, 2);
}

TEST_F(CanvasText, VerticalAlignmentPutsTopBaselineOrBottomOfTheCellAtTheReferencePoint)
{
    int ascent = 0;
    const QRect top = DrawAligned({HorizontalAlign::Left, VerticalAlign::Top}, nullptr, &ascent);
    const QRect baseline = DrawAligned({HorizontalAlign::Left, VerticalAlign::Baseline});
    const QRect bottom = DrawAligned({HorizontalAlign::Left, VerticalAlign::Bottom});
    EXPECT_GE(top.top(), 40);
    EXPECT_NEAR(top.bottom(), 40 + ascent - 1, 1);  // capitals sit on the baseline
    EXPECT_NEAR(baseline.bottom(), 39, 1);
    EXPECT_LT(bottom.bottom(), 40);
    EXPECT_LT(bottom.bottom(), baseline.bottom());
}

TEST(Canvas, TextBackgroundIsTheBrushUnlessTheBrushIsClear)
{
    for (const BrushStyle style : {BrushStyle::Solid, BrushStyle::Clear}) {
        QImage image = BlankImage(100, 40);
        Size extent;
        {
            Canvas canvas(image);
            canvas.SetBrushColor(colors::Red);
            canvas.SetBrushStyle(style);
            canvas.TextOut(10, 5, "Ab");
            extent = canvas.TextExtent("Ab");
        }
        // The cell's top-left and bottom-right corners carry no glyph ink.
        const QRgb expected = style == BrushStyle::Solid ? kRed : kWhite;
        EXPECT_EQ(image.pixel(10, 5), expected);
        EXPECT_EQ(image.pixel(10 + extent.width - 1, 5 + extent.height - 1), expected);
        EXPECT_EQ(image.pixel(10 + extent.width, 5), kWhite);
        EXPECT_EQ(image.pixel(10, 5 + extent.height), kWhite);
    }
}

// The pen stays behind the text, measured in the text's font, whatever the alignment and
// background, and a line drawn next starts there.
TEST(Canvas, TextLeavesThePenBehindItsEnd)
{
    for (const HorizontalAlign horizontal : {HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right}) {
        for (const BrushStyle style : {BrushStyle::Solid, BrushStyle::Clear}) {
            SCOPED_TRACE(testing::Message() << "alignment " << static_cast<int>(horizontal) << " brush "
                                            << static_cast<int>(style));
            QImage image = BlankImage(200, 60);
            Canvas canvas(image);
            canvas.SetBrushStyle(style);
            canvas.SetTextAlign({horizontal, VerticalAlign::Top});
            canvas.SetFontHeight(-20);
            const int width = canvas.TextWidth("MHx");
            canvas.TextOut(60, 5, "MHx");
            // A font changed after the text does not change where the text ended.
            canvas.SetFontHeight(-12);
            EXPECT_EQ(canvas.PenPosition().x, 60 + width);
            EXPECT_EQ(canvas.PenPosition().y, 5);
            canvas.TextOut(60, 30, "MHx");
            canvas.SetPenColor(colors::Red);
            canvas.LineTo(60 + width + 30, 50);
            const int end = 60 + canvas.TextWidth("MHx");
            EXPECT_EQ(image.pixel(end, 30), kRed);
            EXPECT_EQ(canvas.PenPosition().x, 60 + width + 30);
        }
    }
}

TEST(Canvas, FontHeightFollowsTheClassLibrarysSignConvention)
{
    QImage image = BlankImage(10, 10);
    Canvas canvas(image);
    canvas.SetFontHeight(30);  // positive: the whole cell
    EXPECT_NEAR(canvas.TextHeight("A"), 30, 1);
    canvas.SetFontHeight(-30);  // negative: the character height, smaller than the cell
    EXPECT_GT(canvas.TextHeight("A"), 30);
    EXPECT_EQ(canvas.FontHeight(), -30);
}

TEST(Canvas, TextFitCountsWholeCharactersOfMixedText)
{
    QImage image = BlankImage(10, 10);
    Canvas canvas(image);
    // "AB", hiragana A, "C", a kanji: byte ends of the characters 1, 2, 4, 5, 7.
    const std::string text = "AB\x82\xA0" "C\x88\x9F";
    const std::array<std::size_t, 5> ends{1, 2, 4, 5, 7};
    EXPECT_EQ(canvas.TextFit(text, -1), 0u);
    EXPECT_EQ(canvas.TextFit(text, 0), 0u);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const int width = canvas.TextWidth(text.substr(0, ends[i]));
        EXPECT_EQ(canvas.TextFit(text, width), ends[i]) << "up to byte " << ends[i];
        const std::size_t before = i == 0 ? 0 : ends[i - 1];
        EXPECT_EQ(canvas.TextFit(text, width - 1), before) << "one pixel short of " << ends[i];
    }
    EXPECT_EQ(canvas.TextFit(text, 10000), text.size());
    // A lead byte without its second byte counts as one character.
    EXPECT_EQ(canvas.TextFit("A\x82", 10000), 2u);
}

// Fitting cuts its heads from one conversion of the whole text: that holds because every
// character, byte or pair, and every undecodable one, shows as one unit of the screen text.
TEST(Canvas, EveryCharacterShowsAsOneUnitOfScreenText)
{
    int wrong = 0;
    for (int lead = 0; lead < 256; ++lead) {
        const std::string single(1, static_cast<char>(lead));
        wrong += platform::Cp932ToQString(single).size() != 1;
        if (!platform::IsCp932LeadByte(static_cast<unsigned char>(lead)))
            continue;
        for (int trail = 0; trail < 256; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            wrong += platform::Cp932ToQString(pair).size() != 1;
        }
    }
    EXPECT_EQ(wrong, 0);
    // Undecodable characters among others: each head fits as it is measured alone.
    QImage image = BlankImage(10, 10);
    Canvas canvas(image);
    const std::string text = "A\xFD\x81\x20" "B\x85\x40\x82\xA0" "C\x82";
    const std::array<std::size_t, 8> ends{1, 2, 4, 5, 7, 9, 10, 11};
    for (const std::size_t end : ends)
        EXPECT_EQ(canvas.TextFit(text, canvas.TextWidth(text.substr(0, end))), end) << "up to byte " << end;
}

// Widths are summed from the characters' advances: for the program's face they are the widths
// the font's shaping gives the whole text, for Latin letters that some faces pull together
// ("AV", "To"), digits and signs of labels, kana and kanji, and undecodable bytes.
TEST(Canvas, TextWidthIsTheShapedWidthOfTheText)
{
    QImage image = BlankImage(10, 10);
    Canvas canvas(image);
    std::vector<std::string> texts = {"AVATAR To Yo", "N123W 45SE", "017/89", "LEVEL", "12345.67890mm", "1234.567m",
                                      "\x8a\x84\x82\xea\x96\xda \x94\x53\x93\x79", "A\xFD\x81\x20" "B\x85\x40\x82\xA0" "C\x82"};
    std::mt19937 random(5);
    for (int i = 0; i < 200; ++i) {
        std::string text;
        for (int k = 0; k < 1 + i % 40; ++k) {
            if (random() % 3 == 0)
                text += {static_cast<char>(0x88 + random() % 8), static_cast<char>(0x9F + random() % 90)};
            else
                text += static_cast<char>(0x20 + random() % 95);
        }
        texts.push_back(text);
    }
    const QFontMetrics metrics(canvas.Painter().font());
    for (const std::string& text : texts)
        EXPECT_EQ(canvas.TextWidth(text), metrics.horizontalAdvance(Cp932ToQString(text))) << text;
}

// Rows are the heads that fitting the rest gives again and again; a character wider than the
// row takes a row of its own.
TEST(Canvas, TextRowsAreTheHeadsThatFitOneAfterAnother)
{
    QImage image = BlankImage(10, 10);
    Canvas canvas(image);
    const std::string texts[] = {"", "A", "Open joint with iron staining along both walls",
                                 "\x8a\x84\x82\xea\x96\xda \x94\x53\x93\x79\x8f\x5b\x93\x55\x95\x5c\x83\x5c\x95\xfb"
                                 "\x89\xf0\x90\xce\x96\xac\x81\x40\x8a\x84\x82\xea",
                                 "1\x8a\x84\x82\xea\x96\xda\x94\x53\x93\x79\x8f\x5b\x93\x55 WWWW iiii"};
    for (const int width : {77, 30, 5, 0}) {
        for (const std::string& text : texts) {
            std::vector<std::size_t> expected;
            for (std::size_t start = 0; start < text.size();) {
                const Canvas::TextHead head = canvas.FittingHead(text.substr(start), width);
                EXPECT_EQ(head.width, canvas.TextWidth(text.substr(start, head.bytes))) << width << " " << text;
                std::size_t fitted = canvas.TextFit(text.substr(start), width);
                if (fitted == 0)
                    fitted = Cp932CharLength(text, start);
                start += fitted;
                expected.push_back(start);
            }
            EXPECT_EQ(canvas.TextRows(text, width), expected) << width << " " << text;
        }
    }
    // Each row fits, and would not with the next character.
    const std::string text = texts[3];
    std::size_t start = 0;
    for (const std::size_t end : canvas.TextRows(text, 77)) {
        EXPECT_LE(canvas.TextWidth(text.substr(start, end - start)), 77);
        if (end < text.size())
            EXPECT_GT(canvas.TextWidth(text.substr(start, end + Cp932CharLength(text, end) - start)), 77);
        start = end;
    }
}

namespace {

// A 2 x 2 bottom-up picture: top row red, green; bottom row blue, white.
struct Dib24 {
    std::array<std::uint8_t, 16> bits{
        0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0,  // bottom row: blue, white
        0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,  // top row: red, green
    };
    DibView View() const { return {2, 2, 24, 8, bits.data(), nullptr, 0}; }
};

}  // namespace

TEST(Canvas, StretchEnlargesBottomUpRowsWithNearestNeighbours)
{
    Dib24 dib;
    QImage image = BlankImage(10, 10);
    {
        Canvas canvas(image);
        EXPECT_TRUE(canvas.StretchDib({1, 1, 5, 5}, dib.View(), {0, 0, 2, 2}));
    }
    EXPECT_EQ(image.pixel(1, 1), kRed);
    EXPECT_EQ(image.pixel(2, 2), kRed);
    EXPECT_EQ(image.pixel(3, 1), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(1, 3), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(4, 4), kWhite);
    EXPECT_EQ(InkBounds(image), QRect(QPoint(1, 1), QPoint(4, 4)));
}

TEST(Canvas, StretchTakesTheSourceRectangleCountedFromTheTopAndShrinksByDroppingPixels)
{
    // 4 x 2, 8 bits per pixel: top row indexes 0 1 2 3, bottom row 3 3 3 3.
    const std::array<std::uint8_t, 8> bits{3, 3, 3, 3, 0, 1, 2, 3};
    const std::array<std::uint8_t, 16> palette{
        0, 0, 0, 0,  0, 0, 255, 0,  0, 255, 0, 0,  255, 0, 0, 0};  // black, red, green, blue
    const DibView view{4, 2, 8, 4, bits.data(), palette.data(), 4};
    QImage image = BlankImage(4, 2);
    {
        Canvas canvas(image);
        EXPECT_TRUE(canvas.StretchDib({0, 0, 2, 1}, view, {0, 0, 4, 1}));  // top row only
        EXPECT_TRUE(canvas.StretchDib({0, 1, 2, 2}, view, {1, 1, 3, 2}));  // bottom row
    }
    EXPECT_EQ(image.pixel(0, 0), kBlack);
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));  // every second column
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(2, 0), kWhite);
}

TEST(Canvas, StretchRefusesMalformedViewsAndRectangles)
{
    Dib24 dib;
    DibView shortStride = dib.View();
    shortStride.stride = 5;
    DibView sixteenBits = dib.View();
    sixteenBits.bitsPerPixel = 16;
    DibView noPalette = dib.View();
    noPalette.bitsPerPixel = 8;
    DibView noBits = dib.View();
    noBits.bits = nullptr;
    struct Case {
        const char* name;
        DibView view;
        Rect destination;
        Rect source;
    } cases[] = {
        {"stride shorter than a row", shortStride, {0, 0, 4, 4}, {0, 0, 2, 2}},
        {"unsupported depth", sixteenBits, {0, 0, 4, 4}, {0, 0, 2, 2}},
        {"8 bits without palette", noPalette, {0, 0, 4, 4}, {0, 0, 2, 2}},
        {"no bits", noBits, {0, 0, 4, 4}, {0, 0, 2, 2}},
        {"source below the picture", dib.View(), {0, 0, 4, 4}, {0, 1, 2, 3}},
        {"source left of the picture", dib.View(), {0, 0, 4, 4}, {-1, 0, 2, 2}},
        {"empty source", dib.View(), {0, 0, 4, 4}, {0, 0, 2, 0}},
        {"empty destination", dib.View(), {0, 0, 0, 4}, {0, 0, 2, 2}},
    };
    for (const Case& c : cases) {
        QImage image = BlankImage(8, 8);
        {
            Canvas canvas(image);
            EXPECT_FALSE(canvas.StretchDib(c.destination, c.view, c.source)) << c.name;
        }
        EXPECT_TRUE(InkBounds(image).isNull()) << c.name;
    }
}

TEST(Canvas, StretchPartlyOutsideTheSurfaceDrawsTheVisiblePart)
{
    Dib24 dib;
    QImage image = BlankImage(4, 4);
    {
        Canvas canvas(image);
        EXPECT_TRUE(canvas.StretchDib({-2, -2, 2, 2}, dib.View(), {0, 0, 2, 2}));
    }
    EXPECT_EQ(image.pixel(0, 0), kWhite);  // the white bottom-right quadrant
    EXPECT_EQ(image.pixel(2, 0), kWhite);  // outside the destination
    EXPECT_EQ(InkBounds(image), QRect());
}

TEST(Canvas, CopyFromAnotherBitmapIsOneToOne)
{
    Bitmap source(10, 10, colors::White);
    source.GetCanvas().SetBrushColor(colors::Red);
    source.GetCanvas().FillRect({2, 2, 4, 4});
    QImage image = BlankImage(10, 10);
    {
        Canvas canvas(image);
        EXPECT_TRUE(canvas.CopyFrom(5, 6, 3, 3, source.GetCanvas(), 1, 1));
    }
    EXPECT_EQ(InkBounds(image), QRect(QPoint(6, 7), QPoint(7, 8)));
    EXPECT_EQ(image.pixel(6, 7), kRed);
}

TEST(Canvas, CopyWithinOneBitmapReadsTheOldPixels)
{
    Bitmap bitmap(10, 4, colors::White);
    Canvas& canvas = bitmap.GetCanvas();
    canvas.SetBrushColor(colors::Red);
    canvas.FillRect({0, 0, 3, 1});
    // Overlapping: a copy that read pixels it had already written would smear the red along.
    EXPECT_TRUE(canvas.CopyFrom(1, 0, 5, 1, canvas, 0, 0));
    EXPECT_EQ(RowPattern(bitmap.Image(), 0, 0, 10), "####......");
}

TEST(Canvas, CopyFromACanvasOnAnotherKindOfDeviceFails)
{
    QImage image = BlankImage(10, 10);
    Canvas target(image);
    QImage other = BlankImage(4, 4);
    Canvas widgetLike(static_cast<QPaintDevice&>(other));
    EXPECT_FALSE(target.CopyFrom(0, 0, 4, 4, widgetLike, 0, 0));
}

namespace {

// A widget that paints through a canvas on itself and keeps the pixels its paint left in the
// window's backing store, within its own rectangle.
class CanvasWidget : public QWidget {
public:
    std::function<void(Canvas&)> paint;
    QImage painted;
    bool straight = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!paint)
            return;
        {
            Canvas canvas(static_cast<QPaintDevice&>(*this));
            paint(canvas);
        }
        QPainter reader(this);
        QPaintDevice* store = reader.paintEngine()->paintDevice();
        straight = store->devType() == QInternal::Image;
        if (!straight)
            return;
        const QPoint origin(static_cast<int>(reader.deviceTransform().dx()),
                            static_cast<int>(reader.deviceTransform().dy()));
        painted = static_cast<QImage*>(store)->copy(QRect(origin, size())).convertToFormat(QImage::Format_RGB32);
    }
};

// The window around a scroll box that shows part of a widget, the rest of it scrolled away.
struct ScrolledWidget {
    ScrolledWidget()
    {
        window.resize(300, 220);
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(kSentinel));
        window.setPalette(palette);
        box = new QScrollArea(&window);
        box->setGeometry(40, 30, 200, 150);
        box->setFrameShape(QFrame::NoFrame);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        widget = new CanvasWidget;
        widget->resize(420, 380);
        box->setWidget(widget);
        box->horizontalScrollBar()->setValue(90);
        box->verticalScrollBar()->setValue(70);
        window.show();
        QApplication::processEvents();
    }
    // The part of the widget that the box shows, in the widget's coordinates.
    QRect Shown() const { return QRect(90, 70, 200, 150); }

    static constexpr QRgb kSentinel = 0xFF123456;
    QWidget window;
    QScrollArea* box = nullptr;
    CanvasWidget* widget = nullptr;
};

}  // namespace

// A widget's canvas writes its pixels straight into the window's backing store, moved to the
// widget's place and kept to the part the box shows: thin lines of every style, wide pens, a
// stretch and lines that reach far out leave there what they leave on a picture of the widget,
// and nothing around it.
TEST(Canvas, OnAScrolledWidgetDrawsWhatItDrawsOnAPicture)
{
    Dib24 dib;
    std::mt19937 random(99);
    auto coordinate = [&] { return static_cast<int>(random() % 1400) - 500; };
    std::vector<std::array<int, 6>> lines;  // x0, y0, x1, y1, width, style
    for (int i = 0; i < 200; ++i)
        lines.push_back({coordinate(), coordinate(), coordinate(), coordinate(), 1 + static_cast<int>(random() % 4),
                         static_cast<int>(random() % 5)});
    const auto paint = [&](Canvas& canvas) {
        canvas.SetBrushColor(colors::White);
        canvas.FillRect({0, 0, 420, 380});
        EXPECT_TRUE(canvas.StretchDib({60, 50, 260, 250}, dib.View(), {0, 0, 2, 2}));
        canvas.SetPenColor(colors::Red);
        for (const auto& [x0, y0, x1, y1, width, style] : lines) {
            canvas.SetPenWidth(width);
            canvas.SetPenStyle(static_cast<PenStyle>(style));
            canvas.MoveTo(x0, y0);
            canvas.LineTo(x1, y1);
        }
        Canvas::StepPen pen(canvas);
        pen.MoveTo(95, 75);
        for (int x = 96; x < 280; ++x)
            pen.LineTo(x, 75 + (x * 7) % 60);
        pen.Finish();
        // Labels in the part shown, across its edges and beyond them; a line drawn on from the
        // end of each, which a text left unlaid-out must still leave the pen behind.
        canvas.SetBrushStyle(BrushStyle::Clear);
        canvas.SetPenWidth(1);
        canvas.SetPenStyle(PenStyle::Solid);
        const std::string label = "N123W 45SE \x8a\x84\x82\xea\x96\xda";
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{
                 {100, 80}, {60, 60}, {250, 200}, {280, 130}, {330, 100}, {100, 10}, {100, 215}, {100, 300}}) {
            canvas.TextOut(x, y, label);
            canvas.LineTo(x + 5, y + 40);
        }
    };
    QImage picture = BlankImage(420, 380);
    {
        Canvas canvas(picture);
        paint(canvas);
    }
    ScrolledWidget scrolled;
    scrolled.widget->paint = paint;
    scrolled.widget->repaint();
    ASSERT_TRUE(scrolled.widget->straight) << "the paint went into no image";
    const QRect shown = scrolled.Shown();
    EXPECT_EQ(scrolled.widget->painted.copy(shown), picture.copy(shown));
    // Around the box the window keeps its own colour.
    const QImage window = scrolled.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QPoint point : {QPoint(39, 100), QPoint(241, 100), QPoint(120, 29), QPoint(120, 181)})
        EXPECT_EQ(window.pixel(point), ScrolledWidget::kSentinel) << point.x() << "," << point.y();
}

// Texts are laid out once and then drawn from that layout, in the pixels the font's own
// drawing gives them, at every alignment and background.
TEST(Canvas, TextsLaidOutOnceDrawThePixelsOfTheFontsOwnDrawing)
{
    const std::string texts[] = {"N123W 45SE", "0.50mm", "\x8a\x84\x82\xea\x96\xda \x94\x53\x93\x79\x8f\x5b",
                                 "A\xFD\x81\x20" "B\x85\x40\x82\xA0" "C\x82", "12.345m", "Tab\there"};
    for (const std::string& text : texts) {
        for (const auto horizontal : {HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right}) {
            for (const BrushStyle brush : {BrushStyle::Clear, BrushStyle::Solid}) {
                QImage expected = BlankImage(200, 30);
                {
                    QPainter painter(&expected);
                    QFont font(kDefaultFontFace);
                    font.setPixelSize(12);
                    painter.setFont(font);
                    const QString shown = Cp932ToQString(text);
                    const QFontMetrics metrics(font);
                    const int width = metrics.horizontalAdvance(shown);
                    const int left = horizontal == HorizontalAlign::Left     ? 100
                                     : horizontal == HorizontalAlign::Center ? 100 - width / 2
                                                                             : 100 - width;
                    if (brush == BrushStyle::Solid)
                        painter.fillRect(QRect(left, 5, width, metrics.ascent() + metrics.descent()), QColor(kRed));
                    painter.drawText(QPoint(left, 5 + metrics.ascent()), shown);
                }
                for (int paint = 0; paint < 2; ++paint) {
                    QImage image = BlankImage(200, 30);
                    {
                        Canvas canvas(image);
                        canvas.SetBrushColor(colors::Red);
                        canvas.SetBrushStyle(brush);
                        canvas.SetTextAlign({horizontal, VerticalAlign::Top});
                        canvas.TextOut(100, 5, text);
                    }
                    EXPECT_EQ(image, expected) << text << " paint " << paint << " align " << static_cast<int>(horizontal);
                }
            }
        }
    }
}

// A pen wider than one pixel covers its disc around every pixel of the line, both ends included.
TEST(Canvas, WidePensCoverTheirDiscAlongTheLine)
{
    struct Case {
        int width;
        std::vector<std::string> rows;  // rows 1 to 6 around a line from (3, 4) to (8, 4)
    } cases[] = {
        // The disc of an even width is centred on the pixels' top-left corner.
        {2, {"............", "............", "..#######...", "..#######...", "............", "............"}},
        {3, {"............", "............", "..########..", "..########..", "..########..", "............"}},
        {4, {"............", "..#######...", ".#########..", ".#########..", "..#######...", "............"}},
    };
    for (const Case& c : cases) {
        QImage image = BlankImage(12, 9);
        {
            Canvas canvas(image);
            canvas.SetPenWidth(c.width);
            canvas.MoveTo(3, 4);
            canvas.LineTo(8, 4);
        }
        std::vector<std::string> rows;
        for (int y = 1; y < 7; ++y)
            rows.push_back(RowPattern(image, y, 0, 12));
        EXPECT_EQ(rows, c.rows) << "width " << c.width;
    }
}
