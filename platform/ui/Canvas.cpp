#include "platform/ui/Canvas.h"

#include "platform/system/CodePage932.h"
#include "platform/ui/QtStrings.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QRawFont>
#include <QStaticText>
#include <QThread>
#include <QPaintDevice>
#include <QPaintEngine>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <list>
#include <span>
#include <unordered_map>
#include <utility>

namespace platform {

QColor ToQColor(Color color)
{
    return QColor(color.red, color.green, color.blue);
}

namespace {

// Dash phases are kept below a multiple of every pattern's period (24, 6, 24, 24).
constexpr long long kDashPhaseWrap = 24 * 1024;

// On and off runs of the styled pens of width 1, in pixels.
std::span<const int> DashPattern(PenStyle style)
{
    static constexpr std::array<int, 2> dash{18, 6};
    static constexpr std::array<int, 2> dot{3, 3};
    static constexpr std::array<int, 4> dashDot{9, 6, 3, 6};
    static constexpr std::array<int, 6> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PenStyle::Dash: return dash;
    case PenStyle::Dot: return dot;
    case PenStyle::DashDot: return dashDot;
    case PenStyle::DashDotDot: return dashDotDot;
    default: return {};
    }
}

// Whether each position of a dash cycle is drawn; the cycle is a multiple of every pattern's
// period, so the position of pixel k is (phase + k) modulo the cycle.
constexpr int kDashCycle = Canvas::kDashCycle;
static_assert(kDashPhaseWrap % kDashCycle == 0);

std::array<bool, kDashCycle> MakeDashCycle(PenStyle style)
{
    std::array<bool, kDashCycle> on{};
    const std::span<const int> pattern = DashPattern(style);
    if (pattern.empty()) {
        on.fill(true);
        return on;
    }
    int position = 0;
    for (std::size_t run = 0; position < kDashCycle; run = (run + 1) % pattern.size())
        for (int i = 0; i < pattern[run] && position < kDashCycle; ++i)
            on[static_cast<std::size_t>(position++)] = run % 2 == 0;
    return on;
}

const std::array<bool, kDashCycle>& DashCycle(PenStyle style)
{
    static const std::array<std::array<bool, kDashCycle>, 5> cycles{
        MakeDashCycle(PenStyle::Solid), MakeDashCycle(PenStyle::Dash), MakeDashCycle(PenStyle::Dot),
        MakeDashCycle(PenStyle::DashDot), MakeDashCycle(PenStyle::DashDotDot)};
    switch (style) {
    case PenStyle::Dash: return cycles[1];
    case PenStyle::Dot: return cycles[2];
    case PenStyle::DashDot: return cycles[3];
    case PenStyle::DashDotDot: return cycles[4];
    default: return cycles[0];
    }
}

// The pixels of the line from (x0, y0) towards (x1, y1), the end pixel left out: pixel k of the
// `steps` along the major axis lies at the minor offset round(k * minor / major), halves away
// from the start. Only the pixels inside `bounds` are worked out, so a line that reaches far
// outside the surface costs no more than its visible part.
class LinePixels {
public:
    LinePixels(int x0, int y0, int x1, int y1)
        : x0_(x0), y0_(y0), dx_(std::abs(static_cast<long long>(x1) - x0)),
          dy_(std::abs(static_cast<long long>(y1) - y0)), stepX_(x1 >= x0 ? 1 : -1), stepY_(y1 >= y0 ? 1 : -1),
          xMajor_(dx_ >= dy_)
    {
    }
    long long Steps() const { return std::max(dx_, dy_); }
    QPoint At(long long k) const
    {
        const long long major = xMajor_ ? dx_ : dy_;
        const long long minor = (2 * k * (xMajor_ ? dy_ : dx_) + major) / (2 * major);
        const long long along = xMajor_ ? k : minor;
        const long long across = xMajor_ ? minor : k;
        return QPoint(static_cast<int>(x0_ + stepX_ * along), static_cast<int>(y0_ + stepY_ * across));
    }
    // Calls visit(k, x, y) for the steps first..last, stepping without a division per pixel.
    template <typename Visit>
    void ForEach(long long first, long long last, Visit visit) const
    {
        const long long major = xMajor_ ? dx_ : dy_;
        const long long minor = xMajor_ ? dy_ : dx_;
        // A line drawn from its start needs no division: k = 0 lies on the start's row.
        const long long numerator = 2 * first * minor + major;
        long long across = first == 0 ? 0 : numerator / (2 * major);
        long long rest = first == 0 ? major : numerator % (2 * major);
        for (long long k = first; k <= last; ++k) {
            const long long x = x0_ + stepX_ * (xMajor_ ? k : across);
            const long long y = y0_ + stepY_ * (xMajor_ ? across : k);
            visit(k, static_cast<int>(x), static_cast<int>(y));
            rest += 2 * minor;
            if (rest >= 2 * major) {
                rest -= 2 * major;
                ++across;
            }
        }
    }
    // Steps first..last (inclusive) whose pixels may lie inside `bounds`; empty when first > last.
    std::pair<long long, long long> VisibleSteps(const QRect& bounds) const
    {
        long long first = 0;
        long long last = Steps() - 1;
        // Each coordinate moves monotonically with k, so the visible steps form one run.
        auto inside = [&](long long k) { return bounds.contains(At(k)); };
        auto beforeRun = [&](long long k) {
            const QPoint p = At(k);
            return (stepX_ > 0 ? p.x() < bounds.left() : p.x() > bounds.right()) ||
                   (stepY_ > 0 ? p.y() < bounds.top() : p.y() > bounds.bottom());
        };
        long long low = first, high = last + 1;
        while (low < high) {
            const long long middle = low + (high - low) / 2;
            if (beforeRun(middle))
                low = middle + 1;
            else
                high = middle;
        }
        first = low;
        if (first > last || !inside(first))
            return {1, 0};
        low = first;
        high = last;
        while (low < high) {
            const long long middle = low + (high - low + 1) / 2;
            if (inside(middle))
                low = middle;
            else
                high = middle - 1;
        }
        return {first, low};
    }

private:
    long long x0_, y0_, dx_, dy_;
    int stepX_, stepY_;
    bool xMajor_;
};

// The pixels around a point that a pen of `width` covers: those whose centres lie within half
// the width of the pen's centre, which is the point's pixel centre for odd widths and its
// top-left corner for even ones (a pen of 2 covers the pixel and those left, above and
// above-left of it).
std::vector<QPoint> MakePenDisc(int width)
{
    std::vector<QPoint> disc;
    const double centre = width % 2 == 0 ? -0.5 : 0.0;
    const double radius = width / 2.0;
    for (int dy = -width; dy <= width; ++dy)
        for (int dx = -width; dx <= width; ++dx)
            if ((dx - centre) * (dx - centre) + (dy - centre) * (dy - centre) <= radius * radius)
                disc.emplace_back(dx, dy);
    return disc;
}

const std::vector<QPoint>& PenDisc(int width)
{
    static const std::array<std::vector<QPoint>, Canvas::kMaxStampedPenWidth + 1> discs = [] {
        std::array<std::vector<QPoint>, Canvas::kMaxStampedPenWidth + 1> made;
        for (int width = 0; width <= Canvas::kMaxStampedPenWidth; ++width)
            made[static_cast<std::size_t>(width)] = MakePenDisc(width);
        return made;
    }();
    return discs[static_cast<std::size_t>(std::clamp(width, 0, Canvas::kMaxStampedPenWidth))];
}

int PixelSizeForHeight(const QString& face, int height)
{
    if (height < 0)
        return -height;
    if (height == 0)
        return 12;
    // A positive height is the whole cell; scale from a measured reference size.
    constexpr int reference = 100;
    QFont font(face);
    font.setPixelSize(reference);
    const QFontMetrics metrics(font);
    const int cell = std::max(1, metrics.ascent() + metrics.descent());
    return std::max(1, height * reference / cell);
}

bool IsValidDib(const DibView& dib)
{
    if (dib.width <= 0 || dib.height <= 0 || dib.bits == nullptr)
        return false;
    if (dib.bitsPerPixel != 8 && dib.bitsPerPixel != 24 && dib.bitsPerPixel != 32)
        return false;
    if (dib.bitsPerPixel == 8 && (dib.palette == nullptr || dib.paletteCount <= 0))
        return false;
    const long long rowBytes = (static_cast<long long>(dib.width) * dib.bitsPerPixel + 7) / 8;
    return dib.stride >= rowBytes;
}

QRgb DibPixel(const DibView& dib, const std::uint8_t* row, int x)
{
    switch (dib.bitsPerPixel) {
    case 8: {
        const int index = row[x];
        if (index >= dib.paletteCount)
            return qRgb(0, 0, 0);
        const std::uint8_t* entry = dib.palette + 4 * index;
        return qRgb(entry[2], entry[1], entry[0]);
    }
    case 24: return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: return qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    }
}

struct Span {
    int from = 0;
    int to = 0;
};

// Columns of row y whose pixel centres lie inside the ellipse inscribed in `bounds`. Worked out
// from the left edge, so an ellipse moved sideways keeps its shape to the pixel.
Span EllipseSpan(const Rect& bounds, int y)
{
    const double centreX = (bounds.right - bounds.left) / 2.0;
    const double centreY = (bounds.top + bounds.bottom) / 2.0;
    const double radiusX = (bounds.right - bounds.left) / 2.0;
    const double radiusY = (bounds.bottom - bounds.top) / 2.0;
    if (radiusX <= 0 || radiusY <= 0)
        return {};
    const double offsetY = (y + 0.5 - centreY) / radiusY;
    if (std::abs(offsetY) > 1.0)
        return {};
    const double half = radiusX * std::sqrt(1.0 - offsetY * offsetY);
    return {bounds.left + static_cast<int>(std::ceil(centreX - half - 0.5)),
            bounds.left + static_cast<int>(std::floor(centreX + half - 0.5)) + 1};
}

}  // namespace

Canvas::Canvas(QPaintDevice& device)
{
    painter_.begin(&device);
    KeepExtent();
    FindStraightPixels();
    ApplyPen();
    ApplyFont();
}

Canvas::Canvas(QImage& image) : image_(&image)
{
    painter_.begin(&image);
    KeepExtent();
    straight_ = {&image, QPoint(0, 0), image.rect()};
    ApplyPen();
    ApplyFont();
}

// A widget paints into its window's backing store, an image on the raster engine, moved to the
// widget's place and clipped to the part that is shown. Where that part is one rectangle the
// pixels can be written straight, as on a picture; otherwise the painter draws them.
void Canvas::FindStraightPixels()
{
    QPaintEngine* engine = painter_.paintEngine();
    if (!painter_.isActive() || engine == nullptr || engine->type() != QPaintEngine::Raster)
        return;
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image)
        return;
    auto* image = static_cast<QImage*>(device);
    const QTransform placement = painter_.deviceTransform();
    const auto dx = static_cast<int>(placement.dx());
    const auto dy = static_cast<int>(placement.dy());
    if (placement.type() > QTransform::TxTranslate || dx != placement.dx() || dy != placement.dy() ||
        image->devicePixelRatio() != 1.0)
        return;
    const QRegion shown = engine->systemClip();
    if (shown.rectCount() > 1)
        return;
    QRect bounds = shown.isEmpty() ? image->rect() : shown.boundingRect() & image->rect();
    bounds.translate(-dx, -dy);
    bounds &= QRect(0, 0, painter_.device()->width(), painter_.device()->height());
    straight_ = {image, QPoint(dx, dy), bounds};
}

Canvas::~Canvas()
{
    if (painter_.isActive())
        painter_.end();
}

Size Canvas::Extent() const
{
    return extent_;
}

// A widget works its size out through its window and screen; it does not change while the
// canvas paints on it.
void Canvas::KeepExtent()
{
    const QPaintDevice* device = painter_.device();
    extent_ = device ? Size{device->width(), device->height()} : Size{};
}

// The painter's pen is made again only when it changes: the overlays set the pen for every
// item.
void Canvas::SetPenColor(Color color)
{
    if (color == penColor_)
        return;
    penColor_ = color;
    ApplyPen();
}

void Canvas::SetPenWidth(int width)
{
    width = std::max(1, width);
    if (width == penWidth_)
        return;
    penWidth_ = width;
    ApplyPen();
}

void Canvas::SetPenStyle(PenStyle style)
{
    // The painter's pen depends on the style only through the null pen; dashes are drawn here.
    const bool nullChanges = (style == PenStyle::Null) != (penStyle_ == PenStyle::Null);
    penStyle_ = style;
    if (nullChanges)
        ApplyPen();
}

void Canvas::SetBrushColor(Color color)
{
    brushColor_ = color;
}

void Canvas::SetBrushStyle(BrushStyle style)
{
    brushStyle_ = style;
}

void Canvas::SetFont(std::string_view face, int height)
{
    if (!face.empty())
        fontFace_ = std::string(face);
    fontHeight_ = height;
    ApplyFont();
}

void Canvas::SetFontHeight(int height)
{
    SetFont({}, height);
}

void Canvas::SetTextColor(Color color)
{
    textColor_ = color;
}

void Canvas::SetTextAlign(TextAlign align)
{
    textAlign_ = align;
}

// The painter's pen is set only when the painter draws with it (a line wider than the canvas
// stamps, a text): most lines are plotted without the painter, and the overlays change the pen
// for every item.
void Canvas::ApplyPen()
{
    painterPen_ = PainterPen::Other;
}

void Canvas::HoldLinePen()
{
    if (painterPen_ == PainterPen::Line)
        return;
    painterPen_ = PainterPen::Line;
    if (penStyle_ == PenStyle::Null) {
        painter_.setPen(Qt::NoPen);
        return;
    }
    QPen pen(ToQColor(penColor_), penWidth_ > 1 ? penWidth_ : 0);
    pen.setCapStyle(penWidth_ > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter_.setPen(pen);
}

void Canvas::HoldTextPen()
{
    if (painterPen_ == PainterPen::Text && painterTextColor_ == textColor_)
        return;
    painterPen_ = PainterPen::Text;
    painterTextColor_ = textColor_;
    painter_.setPen(ToQColor(textColor_));
}

void Canvas::ApplyFont()
{
    const QString face = QString::fromStdString(fontFace_);
    QFont font(face);
    font.setPixelSize(PixelSizeForHeight(face, fontHeight_));
    painter_.setFont(font);
    fontKey_ = font.key();
    const QFontMetrics metrics(font);
    fontAscent_ = metrics.ascent();
    fontDescent_ = metrics.descent();
    asciiAdvances_.fill(-1.0);
}

void Canvas::MoveTo(int x, int y)
{
    SetPosition({x, y});
    dashPhase_ = 0;
}

Canvas::ThinPenTarget Canvas::ThinTarget() const
{
    ThinPenTarget target;
    target.on = &DashCycle(penStyle_);
    target.bounds = QRect(0, 0, Extent().width, Extent().height);
    if (WritesStraight()) {
        const QImage& image = *straight_.image;
        target.bounds = straight_.bounds;
        // The painter writes into the same buffer; bits() could detach a shared image from it.
        target.pixels = reinterpret_cast<QRgb*>(const_cast<uchar*>(image.constBits()));
        target.stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
        target.origin = static_cast<qsizetype>(straight_.origin.y()) * target.stride + straight_.origin.x();
        target.colour = qRgb(penColor_.red, penColor_.green, penColor_.blue);
    }
    return target;
}

// The pixels of LinePixels::ForEach for the steps first..last, written straight into the image
// by one pointer that walks the scanlines; every one of those steps lies inside the image.
inline void Canvas::PlotSteps(const ThinPenTarget& target, int x0, int y0, int x1, int y1, long long first,
                              long long last, int phase)
{
    const std::array<bool, kDashCycle>& on = *target.on;
    const long long dx = std::abs(static_cast<long long>(x1) - x0);
    const long long dy = std::abs(static_cast<long long>(y1) - y0);
    const bool xMajor = dx >= dy;
    const long long major = xMajor ? dx : dy;
    const long long minor = xMajor ? dy : dx;
    const qsizetype rowStep = target.stride;
    const qsizetype stepX = x1 >= x0 ? 1 : -1;
    const qsizetype stepY = y1 >= y0 ? rowStep : -rowStep;
    const qsizetype along = xMajor ? stepX : stepY;
    const qsizetype across = xMajor ? stepY : stepX;
    // Pixel k lies at the minor offset (2 k minor + major) / (2 major); `rest` is the remainder.
    // A line drawn from its start needs no division.
    const long long numerator = 2 * first * minor + major;
    const long long offset = first == 0 ? 0 : numerator / (2 * major);
    long long rest = first == 0 ? major : numerator % (2 * major);
    const long long x = x0 + (x1 >= x0 ? 1 : -1) * (xMajor ? first : offset);
    const long long y = y0 + (y1 >= y0 ? 1 : -1) * (xMajor ? offset : first);
    QRgb* pixel = target.pixels + (target.origin + static_cast<qsizetype>(y) * target.stride + x);
    std::size_t dash = static_cast<std::size_t>((phase + first) % kDashCycle);
    // Without branches on the dash and on the minor steps: both change from pixel to pixel.
    const QRgb colour = target.colour;
    const long long twoMinor = 2 * minor;
    const long long twoMajor = 2 * major;
    const qsizetype diagonal = along + across;
    const long long count = last - first + 1;
    if (target.on == &DashCycle(PenStyle::Solid)) {
        for (long long k = 0; k < count; ++k) {
            *pixel = colour;
            rest += twoMinor;
            const bool carry = rest >= twoMajor;
            rest = carry ? rest - twoMajor : rest;
            pixel += carry ? diagonal : along;
        }
        return;
    }
    // A pixel off the dash is written to `sink` instead, chosen by a mask: a branch on the dash
    // would often be mispredicted, and reading the pixel back would wait for its cache line.
    QRgb sink = 0;
    const auto sinkAddress = reinterpret_cast<std::uintptr_t>(&sink);
    for (long long k = 0; k < count; ++k) {
        const std::uintptr_t keep = 0 - static_cast<std::uintptr_t>(on[dash]);
        const std::uintptr_t target = sinkAddress ^ ((reinterpret_cast<std::uintptr_t>(pixel) ^ sinkAddress) & keep);
        *reinterpret_cast<QRgb*>(target) = colour;
        dash = dash + 1 == kDashCycle ? 0 : dash + 1;
        rest += twoMinor;
        const bool carry = rest >= twoMajor;
        rest = carry ? rest - twoMajor : rest;
        pixel += carry ? diagonal : along;
    }
}

void Canvas::LineTo(int x, int y)
{
    if (penStyle_ != PenStyle::Null) {
        const Point from = Position();
        if (penWidth_ > kMaxStampedPenWidth) {
            HoldLinePen();
            painter_.drawLine(from.x, from.y, x, y);
        }
        else if (penWidth_ > 1)
            DrawWideLine(from.x, from.y, x, y);
        else
            DrawThinLine(ThinTarget(), from.x, from.y, x, y);
    }
    SetPosition({x, y});
}

void Canvas::DrawThinLine(const ThinPenTarget& target, int x0, int y0, int x1, int y1)
{
    const long long dx = std::abs(static_cast<long long>(x1) - x0);
    const long long dy = std::abs(static_cast<long long>(y1) - y0);
    const long long steps = std::max(dx, dy);
    const int phase = dashPhase_;
    // The phase is below the wrap, so the division is needed only for long lines.
    const long long next = phase + steps;
    dashPhase_ = static_cast<int>(next < kDashPhaseWrap ? next : next % kDashPhaseWrap);
    if (steps == 0)
        return;
    // Most overlay lines are short and inside: no search for their visible part.
    const bool wholly = target.bounds.contains(x0, y0) && target.bounds.contains(x1, y1);
    const LinePixels line(x0, y0, x1, y1);
    const auto [first, last] =
        wholly ? std::pair<long long, long long>{0, steps - 1} : line.VisibleSteps(target.bounds);
    if (first > last)
        return;
    if (target.pixels != nullptr) {
        PlotSteps(target, x0, y0, x1, y1, first, last, phase);
        return;
    }
    auto shown = [&](long long k) { return (*target.on)[static_cast<std::size_t>((phase + k) % kDashCycle)]; };
    std::vector<QPoint> pixels;
    pixels.reserve(static_cast<std::size_t>(last - first + 1));
    line.ForEach(first, last, [&](long long k, int x, int y) {
        if (shown(k))
            pixels.emplace_back(x, y);
    });
    PlotPixels(pixels);
}

// A wide pen's line is the pen's disc stamped on every pixel of the thin line and on its end:
// a pen of a few pixels drawn along a trace's many short steps costs a few pixels a step, where
// the painter's stroke would round both ends of every step.
void Canvas::DrawWideLine(int x0, int y0, int x1, int y1)
{
    if (x0 == x1 && y0 == y1)
        return;
    const std::vector<QPoint>& disc = PenDisc(penWidth_);
    const int reach = penWidth_ / 2;
    const ThinPenTarget target = ThinTarget();
    const QRect inner = target.bounds.adjusted(reach, reach, -reach, -reach);
    if (target.pixels != nullptr && inner.contains(x0, y0) && inner.contains(x1, y1)) {
        // Every disc lies on the surface: the step pen stamps them without looking.
        StepPen pen(*this);
        pen.MoveTo(x0, y0);
        pen.LineTo(x1, y1);
        return;
    }
    const QRect reached = target.bounds.adjusted(-reach, -reach, reach, reach);
    const LinePixels line(x0, y0, x1, y1);
    // The steps whose disc may reach the surface, and the end.
    auto [first, last] = reached.contains(x0, y0) && reached.contains(x1, y1)
                             ? std::pair<long long, long long>{0, line.Steps() - 1}
                             : line.VisibleSteps(reached);
    std::vector<QPoint> covered;
    auto stamp = [&](int x, int y) {
        const bool whole = target.bounds.contains(x - reach, y - reach) && target.bounds.contains(x + reach, y + reach);
        for (const QPoint offset : disc) {
            const int px = x + offset.x();
            const int py = y + offset.y();
            if (!whole && !target.bounds.contains(px, py))
                continue;
            if (target.pixels != nullptr)
                target.pixels[target.origin + static_cast<qsizetype>(py) * target.stride + px] = target.colour;
            else
                covered.emplace_back(px, py);
        }
    };
    if (first <= last)
        line.ForEach(first, last, [&](long long, int x, int y) { stamp(x, y); });
    if (reached.contains(x1, y1))
        stamp(x1, y1);
    PlotPixels(covered);
}

const std::vector<qsizetype>* Canvas::WideDisc() const
{
    if (penWidth_ <= 1 || penWidth_ > kMaxStampedPenWidth || penStyle_ == PenStyle::Null || !WritesStraight())
        return nullptr;
    const qsizetype stride = straight_.image->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    wideDisc_.clear();
    for (const QPoint offset : PenDisc(penWidth_))
        wideDisc_.push_back(static_cast<qsizetype>(offset.y()) * stride + offset.x());
    return &wideDisc_;
}

void Canvas::PlotPixels(const std::vector<QPoint>& points)
{
    if (points.empty())
        return;
    painter_.setPen(QPen(ToQColor(penColor_), 0));
    painter_.drawPoints(points.data(), static_cast<int>(points.size()));
    painterPen_ = PainterPen::Other;
}

void Canvas::Ellipse(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    // Pixels whose centres lie inside the ellipse; those within the pen's width of the outside
    // take the pen, the others the brush.
    const Rect bounds{left, top, right, bottom};
    // Each row's span is worked out once; the outline test looks at neighbouring rows often.
    std::vector<Span> spans;
    spans.reserve(static_cast<std::size_t>(bottom - top));
    for (int y = top; y < bottom; ++y)
        spans.push_back(EllipseSpan(bounds, y));
    const bool outlined = penStyle_ != PenStyle::Null;
    const int reach = penWidth_;
    std::vector<QPoint> outline;
    for (int y = top; y < bottom; ++y) {
        const Span span = spans[static_cast<std::size_t>(y - top)];
        if (brushStyle_ == BrushStyle::Solid && span.from < span.to)
            painter_.fillRect(QRect(span.from, y, span.to - span.from, 1), ToQColor(brushColor_));
        if (!outlined || span.from >= span.to)
            continue;
        // A pixel takes the pen when a pixel within the pen's width left, right, above or below
        // it lies outside: near the span's ends, or outside a span of the rows within reach.
        int innerFrom = span.from + reach;
        int innerTo = span.to - reach;
        for (int k = 1; k <= reach; ++k) {
            for (const int neighbour : {y - k, y + k}) {
                const Span other = neighbour >= top && neighbour < bottom
                                       ? spans[static_cast<std::size_t>(neighbour - top)]
                                       : Span{};
                innerFrom = std::max(innerFrom, other.from);
                innerTo = std::min(innerTo, other.to);
            }
        }
        const int cutFrom = std::clamp(innerFrom, span.from, span.to);
        const int cutTo = std::clamp(innerTo, cutFrom, span.to);
        for (int x = span.from; x < cutFrom; ++x)
            outline.emplace_back(x, y);
        for (int x = cutTo; x < span.to; ++x)
            outline.emplace_back(x, y);
    }
    PlotPixels(outline);
}

void Canvas::FillRect(const Rect& rect)
{
    if (brushStyle_ == BrushStyle::Clear || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    painter_.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
                      ToQColor(brushColor_));
}

void Canvas::FillRectOutsideEllipse(const Rect& rect, const Rect& ellipse, Color color)
{
    const QColor fill = ToQColor(color);
    auto fillSpan = [&](int y, int from, int to) {
        from = std::max(from, rect.left);
        to = std::min(to, rect.right);
        if (from < to)
            painter_.fillRect(QRect(from, y, to - from, 1), fill);
    };
    for (int y = rect.top; y < rect.bottom; ++y) {
        const Span inside = EllipseSpan(ellipse, y);
        if (inside.from >= inside.to) {
            fillSpan(y, rect.left, rect.right);
            continue;
        }
        fillSpan(y, rect.left, inside.from);
        fillSpan(y, inside.to, rect.right);
    }
}

Canvas::Point Canvas::Position() const
{
    if (textAdvance_) {
        position_.x += QFontMetrics(textAdvance_->font).horizontalAdvance(Cp932ToQString(textAdvance_->text));
        textAdvance_.reset();
    }
    return position_;
}

namespace {

// Texts laid out once and kept across paints, the most recently drawn ones in each font: a view
// that scrolls writes the same labels at every paint, and laying a text out costs more than
// drawing it. The application owns them, so they go before the fonts they were laid out in.
class LaidOutTexts : public QObject {
public:
    // The application's, made on first use; none off its thread.
    static LaidOutTexts* OfTheApplication()
    {
        static QPointer<LaidOutTexts> texts;
        QCoreApplication* application = QCoreApplication::instance();
        if (application == nullptr || QThread::currentThread() != application->thread())
            return nullptr;
        if (texts == nullptr)
            texts = new LaidOutTexts(application);
        return texts;
    }

    // The code page 932 text laid out in `font` (whose key is `fontKey`, slow to make). None
    // for a text that the font's own face does not draw whole: a control character lays out
    // otherwise than drawn as a line, and a character taken from another face (an undecodable
    // byte's mark, a rare symbol) would stand otherwise than the font's drawing puts it.
    const QStaticText* Of(const QFont& font, const QString& fontKey, std::string_view text)
    {
        Texts& texts = byFont_[fontKey];
        const std::string key(text);
        if (const auto found = texts.byText.find(key); found != texts.byText.end()) {
            texts.recent.splice(texts.recent.begin(), texts.recent, found->second);
            return &found->second->second;
        }
        if (!texts.face)
            texts.face = QRawFont::fromFont(font);
        const QString shown = Cp932ToQString(text);
        if (std::any_of(shown.begin(), shown.end(),
                        [&](QChar c) { return c.unicode() < 0x20 || !texts.face->supportsCharacter(c); }))
            return nullptr;
        QStaticText laidOut(shown);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font);
        texts.recent.emplace_front(key, std::move(laidOut));
        texts.byText[key] = texts.recent.begin();
        if (texts.recent.size() > kKept) {
            texts.byText.erase(texts.recent.back().first);
            texts.recent.pop_back();
        }
        return &texts.recent.front().second;
    }

private:
    static constexpr std::size_t kKept = 4096;
    using LaidOutText = std::pair<std::string, QStaticText>;
    struct Texts {
        std::optional<QRawFont> face;
        std::list<LaidOutText> recent;
        std::unordered_map<std::string, std::list<LaidOutText>::iterator> byText;
    };
    explicit LaidOutTexts(QObject* owner) : QObject(owner) {}
    std::unordered_map<QString, Texts> byFont_;
};

}  // namespace

void Canvas::TextOut(int x, int y, std::string_view text)
{
    int baseline = y;
    if (textAlign_.vertical == VerticalAlign::Top)
        baseline = y + fontAscent_;
    else if (textAlign_.vertical == VerticalAlign::Bottom)
        baseline = y - fontDescent_;
    // Left aligned on a clear background, the text's place does not depend on its width: it is
    // measured only when the pen position is asked for.
    if (textAlign_.horizontal == HorizontalAlign::Left && brushStyle_ != BrushStyle::Solid) {
        // A text that starts right of the part of the canvas this paint shows, or lies wholly
        // above or below it (a label column scrolled away), is not laid out at all; a margin of a
        // line's height keeps glyphs that reach beyond their cell.
        const QRect visible =
            straight_.image != nullptr ? straight_.bounds : QRect(0, 0, extent_.width, extent_.height);
        const int margin = fontAscent_ + fontDescent_;
        const bool hidden = x > visible.right() + margin || baseline + fontDescent_ + margin < visible.top() ||
                            baseline - fontAscent_ - margin > visible.bottom();
        if (!hidden)
            DrawTextAt(QPoint(x, baseline), text);
        SetPosition({x, y});
        textAdvance_ = TextAdvance{painter_.font(), std::string(text)};
        return;
    }
    const int width = TextWidth(text);
    int left = x;
    if (textAlign_.horizontal == HorizontalAlign::Right)
        left = x - width;
    else if (textAlign_.horizontal == HorizontalAlign::Center)
        left = x - width / 2;
    if (brushStyle_ == BrushStyle::Solid)
        painter_.fillRect(QRect(left, baseline - fontAscent_, width, fontAscent_ + fontDescent_),
                          ToQColor(brushColor_));
    DrawTextAt(QPoint(left, baseline), text);
    // The class library leaves the pen behind the text.
    SetPosition({x + width, y});
}

void Canvas::DrawTextAt(QPoint baseline, std::string_view text)
{
    HoldTextPen();
    LaidOutTexts* texts = LaidOutTexts::OfTheApplication();
    const QFont& font = painter_.font();
    if (const QStaticText* laidOut = texts != nullptr ? texts->Of(font, fontKey_, text) : nullptr) {
        // Placed by its top left, the text's baseline lies its font's ascent below it.
        painter_.drawStaticText(QPointF(baseline.x(), baseline.y() - QFontMetricsF(font).ascent()), *laidOut);
    } else {
        painter_.drawText(baseline, Cp932ToQString(text));
    }
}

namespace {

// Advances are whole 64ths of a pixel, so their sums are exact; rounded as the font's shaping
// rounds a text's width.
int RoundedWidth(double advance)
{
    return static_cast<int>(std::floor(advance + 0.5));
}

// Byte ends of each character of the text.
std::vector<std::size_t> CharacterEnds(std::string_view text)
{
    std::vector<std::size_t> ends;
    for (std::size_t index = 0; index < text.size();) {
        index += Cp932CharLength(text, index);
        ends.push_back(index);
    }
    return ends;
}

// The characters from `first` on that fit in `maxExtent`, of those whose advances are known.
std::size_t FittingCharacters(const std::vector<double>& advances, std::size_t first, int maxExtent)
{
    double width = 0;
    std::size_t count = 0;
    while (first + count < advances.size() && RoundedWidth(width + advances[first + count]) <= maxExtent)
        width += advances[first + count++];
    return count;
}

}  // namespace

double Canvas::Advance(const QFontMetricsF& metrics, char16_t unit) const
{
    if (unit >= asciiAdvances_.size())
        return metrics.horizontalAdvance(QChar(unit));
    double& advance = asciiAdvances_[unit];
    if (advance < 0)
        advance = metrics.horizontalAdvance(QChar(unit));
    return advance;
}

std::vector<double> Canvas::CharacterAdvances(std::string_view text, const std::vector<std::size_t>& ends,
                                              double limit) const
{
    // A label's head is measured without converting the rest of its text.
    constexpr std::size_t kCharactersAtOnce = 16;
    const QFontMetricsF metrics(painter_.font());
    std::vector<double> advances;
    advances.reserve(ends.size());
    double width = 0;
    for (std::size_t first = 0; first < ends.size() && width <= limit;) {
        const std::size_t last = std::min(ends.size(), first + kCharactersAtOnce);
        const std::size_t from = first == 0 ? 0 : ends[first - 1];
        const std::string_view bytes = text.substr(from, ends[last - 1] - from);
        // An ASCII byte is its own code unit; other characters, an undecodable one too, become
        // one unit each (code page 932 has nothing outside the basic plane), whole characters
        // converting alike on their own.
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        const QString shown = ascii ? QString() : Cp932ToQString(bytes);
        for (std::size_t i = 0; i < last - first; ++i) {
            const char16_t unit = ascii ? static_cast<char16_t>(bytes[i])
                                        : (static_cast<qsizetype>(i) < shown.size() ? shown[static_cast<qsizetype>(i)].unicode() : u' ');
            advances.push_back(Advance(metrics, unit));
            width += advances.back();
        }
        first = last;
    }
    return advances;
}

Size Canvas::TextExtent(std::string_view text) const
{
    const int height = fontAscent_ + fontDescent_;
    // A tab or another control character takes its advance from where it stands: such a text
    // is shaped whole.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return {QFontMetrics(painter_.font()).horizontalAdvance(Cp932ToQString(text)), height};
    double width = 0;
    for (const double advance : CharacterAdvances(text, CharacterEnds(text)))
        width += advance;
    return {RoundedWidth(width), height};
}

std::size_t Canvas::TextFit(std::string_view text, int maxExtent) const
{
    return FittingHead(text, maxExtent).bytes;
}

Canvas::TextHead Canvas::FittingHead(std::string_view text, int maxExtent) const
{
    const std::vector<std::size_t> ends = CharacterEnds(text);
    const std::vector<double> advances = CharacterAdvances(text, ends, maxExtent + 1);
    const std::size_t characters = FittingCharacters(advances, 0, maxExtent);
    double width = 0;
    for (std::size_t i = 0; i < characters; ++i)
        width += advances[i];
    return {characters == 0 ? 0 : ends[characters - 1], RoundedWidth(width)};
}

std::vector<std::size_t> Canvas::TextRows(std::string_view text, int maxExtent) const
{
    const std::vector<std::size_t> ends = CharacterEnds(text);
    const std::vector<double> advances = CharacterAdvances(text, ends);
    std::vector<std::size_t> rows;
    for (std::size_t first = 0; first < ends.size();) {
        first += std::max<std::size_t>(1, FittingCharacters(advances, first, maxExtent));
        rows.push_back(ends[first - 1]);
    }
    return rows;
}

bool Canvas::StretchDib(const Rect& destination, const DibView& dib, const Rect& source)
{
    if (!IsValidDib(dib))
        return false;
    const int destinationWidth = destination.right - destination.left;
    const int destinationHeight = destination.bottom - destination.top;
    const int sourceWidth = source.right - source.left;
    const int sourceHeight = source.bottom - source.top;
    if (destinationWidth <= 0 || destinationHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return false;
    if (source.left < 0 || source.top < 0 || source.right > dib.width || source.bottom > dib.height)
        return false;
    // Only the part inside the surface is worked out; straight into the target image when
    // nothing lies between (no transform, no clip of the paint's own), only the part it shows.
    const bool direct = WritesStraight();
    const Size extent = Extent();
    const QRect surface = direct ? straight_.bounds : QRect(0, 0, extent.width, extent.height);
    const int fromX = std::max(destination.left, surface.left());
    const int toX = std::min(destination.right, surface.right() + 1);
    const int fromY = std::max(destination.top, surface.top());
    const int toY = std::min(destination.bottom, surface.bottom() + 1);
    if (fromX >= toX || fromY >= toY)
        return true;
    std::vector<int> sourceColumns;
    sourceColumns.reserve(static_cast<std::size_t>(toX - fromX));
    for (int x = fromX; x < toX; ++x)
        sourceColumns.push_back(StretchSourceIndex(source.left, sourceWidth, x - destination.left, destinationWidth));
    // Otherwise through a block drawn by the painter.
    QImage block;
    if (!direct)
        block = QImage(toX - fromX, toY - fromY, QImage::Format_RGB32);
    // The painter writes into the same buffer; scanLine() could detach a shared image from it.
    auto outputRow = [&](int y) {
        const QPoint origin = straight_.origin;
        return direct ? reinterpret_cast<QRgb*>(const_cast<uchar*>(straight_.image->constScanLine(y + origin.y()))) +
                            (fromX + origin.x())
                      : reinterpret_cast<QRgb*>(block.scanLine(y - fromY));
    };
    const std::size_t rowBytes = sourceColumns.size() * sizeof(QRgb);
    int previousSourceRow = -1;
    const QRgb* previous = nullptr;
    for (int y = fromY; y < toY; ++y) {
        const int sourceRow = StretchSourceIndex(source.top, sourceHeight, y - destination.top, destinationHeight);
        QRgb* out = outputRow(y);
        // A source row shown on several rows is converted once.
        if (sourceRow == previousSourceRow) {
            std::memcpy(out, previous, rowBytes);
            continue;
        }
        const std::uint8_t* row =
            dib.bits + static_cast<std::size_t>(dib.height - 1 - sourceRow) *
                           static_cast<std::size_t>(dib.stride);
        if (dib.bitsPerPixel == 24) {
            for (std::size_t i = 0; i < sourceColumns.size(); ++i) {
                const std::uint8_t* pixel = row + 3 * sourceColumns[i];
                out[i] = qRgb(pixel[2], pixel[1], pixel[0]);
            }
        } else {
            for (std::size_t i = 0; i < sourceColumns.size(); ++i)
                out[i] = DibPixel(dib, row, sourceColumns[i]);
        }
        previousSourceRow = sourceRow;
        previous = out;
    }
    if (!direct)
        painter_.drawImage(QPoint(fromX, fromY), block);
    return true;
}

bool Canvas::CopyFrom(int x, int y, int width, int height, const Canvas& source, int sourceX,
                      int sourceY)
{
    if (source.image_ == nullptr)
        return false;
    if (width <= 0 || height <= 0)
        return true;
    const QRect area(sourceX, sourceY, width, height);
    if (&source == this)
        painter_.drawImage(QPoint(x, y), image_->copy(area));
    else
        painter_.drawImage(QPoint(x, y), *source.image_, area);
    return true;
}

bool Canvas::WritesStraight() const
{
    const QImage* image = straight_.image;
    return image != nullptr && !painter_.hasClipping() && painter_.worldTransform().isIdentity() &&
           painter_.compositionMode() == QPainter::CompositionMode_SourceOver &&
           (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied);
}

QImage* Canvas::DirectImage()
{
    return image_ != nullptr && WritesStraight() ? image_ : nullptr;
}

Bitmap::Bitmap(int width, int height, Color fill)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32)
{
    image_.fill(ToQColor(fill));
    canvas_ = std::make_unique<Canvas>(image_);
}

}  // namespace platform
