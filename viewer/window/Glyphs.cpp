/*
 * Draws each of the program's glyphs in code with QPainter rather than loading image files. Every
 * drawing works on a 20-unit square, and Paint renders one onto a transparent pixmap, scaling the
 * painter so that the same drawing fills any pixel size. PaintingOf maps a ToolGlyph to its
 * drawing, and Greyed derives the disabled look from an already rendered pixmap. IconOf and
 * ToolGlyphIcon put the normal and greyed pixmaps into one QIcon. The colour constants are shared
 * across the drawings, so changing one changes every glyph that uses it.
 */
#include "viewer/window/Glyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace {

using Painting = std::function<void(QPainter&)>;

constexpr double kPi = 3.14159265358979323846;

const QColor kOutline(40, 40, 40);
const QColor kWallLight(214, 176, 128);
const QColor kWallDark(150, 110, 72);
const QColor kTrace(60, 30, 20);
const QColor kArrow(30, 130, 50);
const QColor kFolder(236, 196, 80);
const QColor kPaper(250, 250, 245);
const QColor kLens(200, 228, 250);

// Starts from a fully transparent pixmap so only what the drawing touches shows. `scale` maps the
// 20-unit drawing space to pixels; for example, size 48 with scale 2.4 makes the 20-unit square
// fill the pixmap.
QPixmap Paint(int size, double scale, const Painting& painting)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painting(painter);
    return pixmap;
}

// A dip trace across a band: one period of a sinusoid from x0 to x1.
QPainterPath Sinusoid(double x0, double x1, double centreY, double amplitude)
{
    QPainterPath path;
    // Uses 24 straight segments to approximate the curve. t runs from 0 to 1 inclusive, so the
    // path ends exactly at x1 and starts and ends on centreY. Because screen y grows downwards,
    // the curve is `amplitude` below the centre at t = 0.25.
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const QPointF point(x0 + (x1 - x0) * t, centreY + amplitude * std::sin(2 * kPi * t));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

// Fills a triangle whose point is `tip` and whose back corners lie `length` behind it, 0.5 radians
// either side of `angleRadians`; an angle of 0 points right. The pen is cleared so an outline
// cannot blunt the point, and it stays cleared for the caller. The fill uses whatever brush the
// caller set last.
void ArrowHead(QPainter& painter, QPointF tip, double angleRadians, double length)
{
    const double spread = 0.5;
    QPolygonF head;
    head << tip
         << tip - QPointF(length * std::cos(angleRadians - spread),
                          length * std::sin(angleRadians - spread))
         << tip - QPointF(length * std::cos(angleRadians + spread),
                          length * std::sin(angleRadians + spread));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(head);
}

// Draws a door with an arrow leaving it. The shaft stops at x 15.5 and the head's tip is at 19
// with length 5, so the back corners sit near x 14.6 and the head overlaps the shaft's flat end
// with no gap.
void DrawExit(QPainter& p)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(170, 120, 70));
    p.drawRect(QRectF(3.5, 2.5, 8, 15));
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(9.5, 10.5), 0.8, 0.8);
    p.setPen(QPen(kArrow, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(10, 10), QPointF(15.5, 10));
    p.setBrush(kArrow);
    ArrowHead(p, QPointF(19, 10), 0, 5);
}

// Draws the back and the tab one shade darker than the front flap, whose slanted top edge makes
// the folder look open.
void DrawFolder(QPainter& p)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kFolder.darker(115));
    p.drawRect(QRectF(1.5, 5.5, 17, 12));
    p.drawRect(QRectF(1.5, 3.5, 7, 2));
    p.setBrush(kFolder);
    QPolygonF front;
    front << QPointF(1.5, 17.5) << QPointF(4, 8.5) << QPointF(19, 8.5) << QPointF(18.5, 17.5);
    p.drawPolygon(front);
}

// Draws the folder first so that the picture card overlaps it. The trace has centre 5.5 and
// amplitude 2.5, so it runs between y 3 and 8, inside the card's 0.5 to 10.5.
void DrawOpenImage(QPainter& p)
{
    DrawFolder(p);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kWallLight);
    p.drawRect(QRectF(8.5, 0.5, 9, 10));
    p.setPen(QPen(kTrace, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Sinusoid(9, 17, 5.5, 2.5));
}

// Draws a page with a folded top-right corner, then ruled lines at y 8.5, 11, 13.5 and 16. The
// next step, 18.5, fails the `y < 17` test, so there are exactly four lines.
void DrawOpenData(QPainter& p)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kPaper);
    QPolygonF page;
    page << QPointF(3.5, 1.5) << QPointF(12.5, 1.5) << QPointF(16.5, 5.5) << QPointF(16.5, 18.5)
         << QPointF(3.5, 18.5);
    p.drawPolygon(page);
    p.drawPolyline(QPolygonF() << QPointF(12.5, 1.5) << QPointF(12.5, 5.5) << QPointF(16.5, 5.5));
    p.setPen(QPen(QColor(40, 80, 170), 1));
    for (double y = 8.5; y < 17; y += 2.5)
        p.drawLine(QPointF(5.5, y), QPointF(14.5, y));
}

// Draws the handle first so the lens fill covers its inner end. The horizontal stroke makes a
// minus sign, and the vertical stroke that turns it into a plus is added only for zoom in.
void DrawMagnifier(QPainter& p, bool plus)
{
    p.setPen(QPen(kOutline, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 12.5), QPointF(18, 18));
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(kLens);
    p.drawEllipse(QPointF(8, 8), 6, 6);
    p.setPen(QPen(QColor(20, 20, 140), 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
    if (plus)
        p.drawLine(QPointF(8, 5), QPointF(8, 11));
}

void DrawFlatView(QPainter& p)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kWallLight);
    p.drawRect(QRectF(2.5, 3.5, 15, 13));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kTrace, 1.5));
    p.drawPath(Sinusoid(2.5, 17.5, 10, 3.5));
}

// The borehole wall as a cylinder; `inside` looks into it instead.
void DrawCylinder(QPainter& p, bool inside)
{
    // The gradient runs across x. The outer view has dark edges and a light middle like a lit
    // cylinder; the inner view reverses this so the wall reads as concave.
    QLinearGradient shade(3, 0, 17, 0);
    shade.setColorAt(0, inside ? kWallLight : kWallDark);
    shade.setColorAt(0.45, inside ? kWallDark : kWallLight);
    shade.setColorAt(1, inside ? kWallLight : kWallDark);
    QPainterPath body;
    body.moveTo(3.5, 4);
    body.lineTo(3.5, 16);
    // The outline runs down the left side, along the front half of the bottom rim, and up the
    // right side, then returns along the top rim. The full top ellipse drawn next covers that rim
    // as the opening, which is dark when looking inside.
    body.arcTo(QRectF(3.5, 13.5, 13, 5), 180, 180);
    body.lineTo(16.5, 4);
    body.arcTo(QRectF(3.5, 1.5, 13, 5), 0, -180);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(shade);
    p.drawPath(body);
    p.setBrush(inside ? QColor(60, 40, 25) : kWallLight.lighter(110));
    p.drawEllipse(QRectF(3.5, 1.5, 13, 5));
    p.setPen(QPen(kTrace, 1.3));
    p.setBrush(Qt::NoBrush);
    QPainterPath trace;
    // Both ends of the trace sit on the walls at x 3.5 and 16.5. The control points bend it down
    // across the front in the outer view and up across the far wall in the inner view.
    trace.moveTo(3.5, inside ? 13 : 8.5);
    trace.cubicTo(QPointF(7, inside ? 7 : 15), QPointF(13, inside ? 7 : 15),
                  QPointF(16.5, inside ? 13 : 8.5));
    p.drawPath(trace);
}

void DrawRotation(QPainter& p, bool clockwise)
{
    p.setPen(QPen(QColor(20, 90, 170), 2.2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF circle(3, 3, 14, 14);
    // Qt's angles run counter-clockwise with y up.
    p.drawArc(circle, clockwise ? 150 * 16 : 30 * 16, clockwise ? -270 * 16 : 270 * 16);
    const double endDegrees = clockwise ? 150 - 270 : 30 + 270;
    const double end = endDegrees * kPi / 180;
    // Subtracts the sine because screen y grows downwards. For counter-clockwise the end is at 300
    // degrees, giving a tip of (13.5, about 16.1).
    const QPointF tip(10 + 7 * std::cos(end), 10 - 7 * std::sin(end));
    // The tangent in screen coordinates, pointing along the arc's direction of travel.
    const double tangent = clockwise ? std::atan2(std::cos(end), -std::sin(end)) + kPi
                                     : std::atan2(-std::cos(end), std::sin(end)) + kPi;
    p.setBrush(QColor(20, 90, 170));
    // Places the head 2 units beyond the arc's end along the tangent, with length 6, so the head
    // clears the flat end of the 2.2-wide stroke.
    ArrowHead(p, tip + QPointF(2 * std::cos(tangent), 2 * std::sin(tangent)), tangent, 6);
}

Painting PaintingOf(ToolGlyph glyph)
{
    // Maps every enumerator to a drawing. A value outside the enumeration gets the empty drawing
    // at the end, which renders as a fully transparent pixmap.
    switch (glyph) {
    case ToolGlyph::Exit: return DrawExit;
    case ToolGlyph::OpenImage: return DrawOpenImage;
    case ToolGlyph::OpenData: return DrawOpenData;
    case ToolGlyph::ZoomIn: return [](QPainter& p) { DrawMagnifier(p, true); };
    case ToolGlyph::ZoomOut: return [](QPainter& p) { DrawMagnifier(p, false); };
    case ToolGlyph::FlatView: return DrawFlatView;
    case ToolGlyph::OuterView: return [](QPainter& p) { DrawCylinder(p, false); };
    case ToolGlyph::InnerView: return [](QPainter& p) { DrawCylinder(p, true); };
    case ToolGlyph::RotateLeft: return [](QPainter& p) { DrawRotation(p, false); };
    case ToolGlyph::RotateRight: return [](QPainter& p) { DrawRotation(p, true); };
    }
    return [](QPainter&) {};
}

// The greyed twin: light grey shades with the glyph's own transparency.
QPixmap Greyed(const QPixmap& pixmap)
{
    // Converts to non-premultiplied ARGB32 so each scan line can be read as one QRgb per pixel and
    // qGray sees straight colour.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Maps grey into 128 to 255: black becomes 128 and white becomes 255, so every glyph
            // lightens. Alpha drops to three quarters, so 255 becomes 191 and transparent pixels
            // stay transparent.
            const int grey = 128 + qGray(row[x]) / 2;
            row[x] = qRgba(grey, grey, grey, qAlpha(row[x]) * 3 / 4);
        }
    }
    return QPixmap::fromImage(image);
}

QIcon IconOf(const Painting& painting, int size)
{
    // Scales the 20-unit drawing to the requested size; the link glyph at 15 pixels uses scale
    // 0.75.
    const QPixmap normal = Paint(size, size / 20.0, painting);
    QIcon icon(normal);
    icon.addPixmap(Greyed(normal), QIcon::Disabled);
    return icon;
}

}  // namespace

QPixmap ToolGlyphPixmap(ToolGlyph glyph, bool enabled)
{
    // At kToolGlyphSize with scale 1, the tool drawings' 20-unit coordinates are pixels.
    const QPixmap pixmap = Paint(kToolGlyphSize, 1.0, PaintingOf(glyph));
    return enabled ? pixmap : Greyed(pixmap);
}

QIcon ToolGlyphIcon(ToolGlyph glyph)
{
    QIcon icon(ToolGlyphPixmap(glyph, true));
    // Supplying the disabled pixmap makes disabled buttons and menu items use Greyed's look
    // instead of Qt's own.
    icon.addPixmap(ToolGlyphPixmap(glyph, false), QIcon::Disabled);
    return icon;
}

QIcon RetryGlyphIcon()
{
    // Reuses the counter-clockwise rotation drawing, the same one as the rotate-left tool glyph.
    return IconOf([](QPainter& p) { DrawRotation(p, false); }, 20);
}

QIcon AddGlyphIcon()
{
    return IconOf(
        [](QPainter& p) {
            // Flat caps make the strokes end exactly at 3 and 17, giving a plus sign centred at
            // (10, 10).
            p.setPen(QPen(kArrow, 4, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(10, 3), QPointF(10, 17));
            p.drawLine(QPointF(3, 10), QPointF(17, 10));
        },
        20);
}

QIcon LinkGlyphIcon()
{
    return IconOf(
        [](QPainter& p) {
            // Draws two overlapping rounded rectangles as chain links; at 15 pixels the drawing is
            // scaled by 0.75.
            p.setPen(QPen(QColor(20, 90, 170), 2.2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(1.5, 6.5, 10, 7), 3.5, 3.5);
            p.drawRoundedRect(QRectF(8.5, 6.5, 10, 7), 3.5, 3.5);
        },
        15);
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Renders each size from the same 20-unit outer-cylinder drawing, so 128 pixels uses scale
    // 6.4, and QIcon chooses among the sizes.
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(Paint(size, size / 20.0, [](QPainter& p) { DrawCylinder(p, false); }));
    return icon;
}
