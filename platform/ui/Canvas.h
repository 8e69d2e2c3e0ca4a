#pragma once
// The drawing surface of all paint code (screen, exported picture and tests alike), with the
// semantics of the Windows graphics interface that the paint code was written for: lines leave
// out their end pixel, rectangles leave out their right and bottom edge, text is code page 932
// bytes placed by an alignment point, and the text background follows the brush.

#include <QImage>
#include <QPainter>

#include "platform/system/Pixels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QFontMetricsF;
class QPaintDevice;

namespace platform {

// Face of the Japanese proportional Gothic that all windows use (fonts-ipafont-gothic).
inline constexpr const char* kDefaultFontFace = "IPAPGothic";

// The source pixel that a nearest-neighbour stretch of `sourceLength` pixels from `sourceStart`
// over `destinationLength` pixels shows `offset` pixels into the destination.
inline int StretchSourceIndex(int sourceStart, int sourceLength, int offset, int destinationLength)
{
    return sourceStart + static_cast<int>(static_cast<long long>(offset) * sourceLength / destinationLength);
}

QColor ToQColor(Color color);

class Canvas {
public:
    // Paints on a widget (inside its paint event) or any other paint device; pixels go straight
    // into the image behind it where the painter paints into one.
    explicit Canvas(QPaintDevice& device);
    // Paints on an image; such a canvas can also be the source of CopyFrom.
    explicit Canvas(QImage& image);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Size Extent() const;

    void SetPenColor(Color color);
    void SetPenWidth(int width);
    // Dash styles apply to pens of width 1; wider pens draw solid.
    void SetPenStyle(PenStyle style);
    Color PenColor() const { return penColor_; }
    int PenWidth() const { return penWidth_; }
    PenStyle GetPenStyle() const { return penStyle_; }

    void SetBrushColor(Color color);
    void SetBrushStyle(BrushStyle style);
    Color BrushColor() const { return brushColor_; }
    BrushStyle GetBrushStyle() const { return brushStyle_; }

    // Height as the class library gives it: negative for the character height in pixels,
    // positive for the cell height. The face is UTF-8; empty keeps the current one.
    void SetFont(std::string_view face, int height);
    void SetFontHeight(int height);
    int FontHeight() const { return fontHeight_; }
    const std::string& FontFace() const { return fontFace_; }
    void SetTextColor(Color color);
    Color TextColor() const { return textColor_; }
    void SetTextAlign(TextAlign align);
    TextAlign GetTextAlign() const { return textAlign_; }

    void MoveTo(int x, int y);
    // Draws from the pen position to (x, y) without (x, y) itself; the pen moves there. A pen
    // wider than one pixel (up to kMaxStampedPenWidth) covers the disc of its width around
    // every pixel of the line, both ends included.
    void LineTo(int x, int y);
    // Wider pens are stroked by the painter with round ends.
    static constexpr int kMaxStampedPenWidth = 8;
    struct Point {
        int x = 0;
        int y = 0;
    };
    Point PenPosition() const { return Position(); }
    class StepPen;

    // Outlined with the pen, filled with the brush, inside left..right-1, top..bottom-1.
    void Ellipse(int left, int top, int right, int bottom);
    // Fills with the brush (nothing with a clear brush).
    void FillRect(const Rect& rect);
    // Fills the part of `rect` that lies outside the ellipse inscribed in `ellipse`.
    void FillRectOutsideEllipse(const Rect& rect, const Rect& ellipse, Color color);

    // Code page 932 text at the alignment point; opaque in the brush colour unless the brush is
    // clear.
    void TextOut(int x, int y, std::string_view text);
    // A text's width is the sum of its characters' advances, rounded: what the font's shaping
    // gives the whole text where no two characters change each other's advance (so with the
    // program's faces), measured without shaping.
    Size TextExtent(std::string_view text) const;
    int TextWidth(std::string_view text) const { return TextExtent(text).width; }
    int TextHeight(std::string_view text) const { return TextExtent(text).height; }
    // Bytes of the text's head that fit in `maxExtent` pixels; a double-byte character is
    // never split.
    std::size_t TextFit(std::string_view text, int maxExtent) const;
    // TextFit's bytes with their width.
    struct TextHead {
        std::size_t bytes = 0;
        int width = 0;
    };
    TextHead FittingHead(std::string_view text, int maxExtent) const;
    // The text cut into rows that each fit in `maxExtent` pixels, as the byte ends of the rows:
    // each row is the longest head of the rest that fits, and a character wider than that takes
    // a row of its own. No rows for an empty text.
    std::vector<std::size_t> TextRows(std::string_view text, int maxExtent) const;

    // Nearest-neighbour stretch of the source rectangle (rows counted from the top of the
    // picture) onto the destination rectangle. False, with nothing drawn, for a malformed view
    // or a rectangle that is empty or outside the bitmap.
    bool StretchDib(const Rect& destination, const DibView& dib, const Rect& source);
    // 1:1 copy of width x height pixels from an image-backed canvas. False when the source has
    // no image.
    bool CopyFrom(int x, int y, int width, int height, const Canvas& source, int sourceX,
                  int sourceY);

    QPainter& Painter() { return painter_; }
    // The image that pixels may be written into straight (32 bits a pixel, no clip, no
    // transform), so they show as the painter's own would; null otherwise.
    QImage* DirectImage();

    // The dash patterns repeat within this many pixels; pixel k of a line from dash phase p is
    // drawn when position (p + k) modulo the cycle is on.
    static constexpr int kDashCycle = 24;

private:
    // What a run of thin-pen lines needs to know of the surface, worked out once per run.
    struct ThinPenTarget {
        const std::array<bool, kDashCycle>* on = nullptr;
        // The part of the canvas that is drawn on, in canvas coordinates.
        QRect bounds;
        // Set when pixels are written straight into the image: its first pixel, and the index
        // there of the canvas's origin.
        QRgb* pixels = nullptr;
        qsizetype stride = 0;  // pixels a row
        qsizetype origin = 0;
        QRgb colour = 0;
    };
    // Where pixels may be written straight: the image the painter paints into (the picture
    // itself, or the window's backing store behind a widget), where the canvas's origin lies in
    // it and the part of the canvas that the paint may change (canvas coordinates).
    struct StraightPixels {
        QImage* image = nullptr;
        QPoint origin;
        QRect bounds;
    };

    void KeepExtent();
    // The backing image of a widget's paint, when its pixels can be written straight.
    void FindStraightPixels();
    // True when pixels may be written straight into the image: no clip, no transform, plain
    // drawing onto 32-bit pixels.
    bool WritesStraight() const;
    void ApplyPen();
    void HoldLinePen();
    void HoldTextPen();
    void ApplyFont();
    ThinPenTarget ThinTarget() const;
    void DrawThinLine(const ThinPenTarget& target, int x0, int y0, int x1, int y1);
    void DrawWideLine(int x0, int y0, int x1, int y1);
    // The pen's disc as offsets in the straight image's pixels, for a wide pen whose lines are
    // stamped; null otherwise.
    const std::vector<qsizetype>* WideDisc() const;
    static void PlotSteps(const ThinPenTarget& target, int x0, int y0, int x1, int y1, long long first,
                          long long last, int phase);
    void PlotPixels(const std::vector<QPoint>& points);
    void DrawTextAt(QPoint baseline, std::string_view text);
    // The advance of each character of the text (a byte, a pair, or an undecodable byte; `ends`
    // their byte ends) in the canvas's font, in pixels and parts of a pixel, from the first on
    // until their sum passes `limit`.
    std::vector<double> CharacterAdvances(std::string_view text, const std::vector<std::size_t>& ends,
                                          double limit = std::numeric_limits<double>::infinity()) const;
    double Advance(const QFontMetricsF& metrics, char16_t unit) const;
    // The pen position, which may still lack the width of the last text (see TextOut).
    Point Position() const;
    void SetPosition(Point position)
    {
        position_ = position;
        textAdvance_.reset();
    }

    QImage* image_ = nullptr;
    Size extent_;
    StraightPixels straight_;
    QPainter painter_;
    Color penColor_ = colors::Black;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    Color brushColor_ = colors::White;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    std::string fontFace_ = kDefaultFontFace;
    int fontHeight_ = -12;
    Color textColor_ = colors::Black;
    TextAlign textAlign_;
    mutable Point position_;
    // The text whose width the pen position still lacks, with its font: a label drawn left
    // aligned needs no width unless a line starts from its end.
    struct TextAdvance {
        QFont font;
        std::string text;
    };
    mutable std::optional<TextAdvance> textAdvance_;
    // Position in the dash pattern; restarts at every MoveTo.
    int dashPhase_ = 0;
    // The advances of the ASCII characters in the current font, as they are first measured
    // (negative: not yet).
    mutable std::array<double, 128> asciiAdvances_;
    mutable std::vector<qsizetype> wideDisc_;
    // What the painter's pen is set to.
    enum class PainterPen { Other, Line, Text };
    PainterPen painterPen_ = PainterPen::Other;
    Color painterTextColor_;
    // The key of the painter's font, for texts laid out in it, and its cell.
    QString fontKey_;
    int fontAscent_ = 0;
    int fontDescent_ = 0;
};

// A pen for paths of many short steps, such as a trace's columns: a thin pen's steps between
// points inside an image are plotted here, inline, with the pixels and dash phases of the
// canvas's MoveTo and LineTo; every other step is the canvas's own LineTo. The canvas takes the
// pen's position and phase back at Finish, before anything else draws on it.
class Canvas::StepPen {
public:
    // A copy is a pen of its own: a pen passed by value stays in registers.
    explicit StepPen(Canvas& canvas) : canvas_(&canvas) { Reload(); }

    void MoveTo(int x, int y)
    {
        x_ = x;
        y_ = y;
        phase_ = 0;
        endStamped_ = false;
    }

    void LineTo(int x, int y)
    {
        if (disc_ != nullptr) {
            WideLineTo(x, y);
            return;
        }
        if (pixels_ != nullptr && Beside(x, y, 0)) {
            // Nothing to plot: the dash runs on over the line's pixels.
            const long long steps = std::max(std::llabs(static_cast<long long>(x) - x_),
                                             std::llabs(static_cast<long long>(y) - y_));
            phase_ = static_cast<int>((phase_ + steps) % kDashCycle);
            x_ = x;
            y_ = y;
            return;
        }
        if (pixels_ == nullptr || !Inside(x_, y_) || !Inside(x, y)) {
            LineThroughCanvas(x, y);
            return;
        }
        LineToInside(x, y);
    }

    // Whether every point of the rectangle left..right, top..bottom (inclusive) can be plotted
    // here; steps between such points may take LineToInside.
    bool Plots(int left, int top, int right, int bottom) const
    {
        if (left > right || top > bottom)
            return false;
        if (disc_ != nullptr)
            return DiscInside(left, top) && DiscInside(right, bottom);
        return pixels_ != nullptr && Inside(left, top) && Inside(right, bottom);
    }
    // LineTo for a pen position and an end that both lie in a rectangle that Plots.
    void LineToInside(int x, int y)
    {
        if (disc_ != nullptr) {
            StampLine(x, y);
            return;
        }
        // Unsigned: a neighbouring pixel gives 0, 1 or 2 on each axis.
        const unsigned dx = static_cast<unsigned>(x) - static_cast<unsigned>(x_) + 1U;
        const unsigned dy = static_cast<unsigned>(y) - static_cast<unsigned>(y_) + 1U;
        if ((dx <= 2) & (dy <= 2)) {
            // Its one pixel is the start; the end is left to the next step.
            if (((dx ^ 1U) | (dy ^ 1U)) != 0)
                PlotStart();
        } else {
            PlotLine(x, y);
        }
        x_ = x;
        y_ = y;
    }

    // LineToInside for an end in the column beside the pen position.
    void LineToBeside(int x, int y)
    {
        if (disc_ != nullptr) {
            StampLine(x, y);
            return;
        }
        const unsigned dy = static_cast<unsigned>(y) - static_cast<unsigned>(y_) + 1U;
        if (dy > 2)
            PlotLine(x, y);
        else
            PlotStart();
        x_ = x;
        y_ = y;
    }

    // Hands the position and phase to the canvas.
    void Finish()
    {
        canvas_->SetPosition({x_, y_});
        canvas_->dashPhase_ = phase_;
    }
    // Takes them back after the canvas drew on its own.
    void Reload()
    {
        // Copied into the pen's own fields: a pen whose address is never taken stays in registers.
        const ThinPenTarget target = canvas_->ThinTarget();
        const bool thin = canvas_->penWidth_ == 1 && canvas_->penStyle_ != PenStyle::Null;
        pixels_ = thin ? target.pixels : nullptr;
        const std::vector<qsizetype>* disc = target.pixels != nullptr ? canvas_->WideDisc() : nullptr;
        widePixels_ = disc != nullptr ? target.pixels : nullptr;
        disc_ = disc != nullptr ? disc->data() : nullptr;
        discSize_ = disc != nullptr ? static_cast<int>(disc->size()) : 0;
        reach_ = canvas_->penWidth_ / 2;
        rowPixels_ = target.stride;
        origin_ = target.origin;
        left_ = target.bounds.left();
        top_ = target.bounds.top();
        width_ = static_cast<unsigned>(std::max(target.bounds.width(), 0));
        height_ = static_cast<unsigned>(std::max(target.bounds.height(), 0));
        on_ = target.on;
        colour_ = target.colour;
        const Point position = canvas_->Position();
        x_ = position.x;
        y_ = position.y;
        endStamped_ = false;
        phase_ = canvas_->dashPhase_ % kDashCycle;
    }

private:
    // A step to a neighbouring pixel: the start's pixel where the dash is on.
    void PlotStart()
    {
        if ((*on_)[static_cast<std::size_t>(phase_)])
            pixels_[origin_ + y_ * rowPixels_ + x_] = colour_;
        phase_ = phase_ + 1 == kDashCycle ? 0 : phase_ + 1;
    }
    // The canvas's line pixels (LinePixels of Canvas.cpp) from the pen to (x, y), in int
    // arithmetic, for a line longer than one pixel whose both ends lie in the image.
    void PlotLine(int x, int y)
    {
        WalkLine(pixels_, x, y, false, [this](QRgb* pixel, int) {
            if ((*on_)[static_cast<std::size_t>(phase_)])
                *pixel = colour_;
            phase_ = phase_ + 1 == kDashCycle ? 0 : phase_ + 1;
        });
    }
    // Hands `visit` each pixel of `image` on the line from the pen to (x, y), the end pixel only
    // `withEnd`, with its step from the start.
    template <typename Visit>
    void WalkLine(QRgb* image, int x, int y, bool withEnd, Visit&& visit) const
    {
        const int dx = std::abs(x - x_);
        const int dy = std::abs(y - y_);
        const bool xMajor = dx >= dy;
        const int major = xMajor ? dx : dy;
        const int minor = xMajor ? dy : dx;
        const qsizetype stepX = x >= x_ ? 1 : -1;
        const qsizetype stepY = y >= y_ ? rowPixels_ : -rowPixels_;
        const qsizetype along = xMajor ? stepX : stepY;
        const qsizetype across = xMajor ? stepY : stepX;
        QRgb* pixel = image + (origin_ + static_cast<qsizetype>(y_) * rowPixels_ + x_);
        const int pixels = withEnd ? major + 1 : major;
        int rest = major;
        for (int k = 0; k < pixels; ++k) {
            visit(pixel, k);
            rest += 2 * minor;
            const int carry = rest >= 2 * major ? 1 : 0;
            rest -= carry * 2 * major;
            pixel += along + carry * across;
        }
    }
    bool Inside(int x, int y) const
    {
        return static_cast<unsigned>(x - left_) < width_ && static_cast<unsigned>(y - top_) < height_;
    }
    // Whether the pen position and (x, y) lie on the same side outside the plotted rectangle,
    // farther than `reach`, so that no pixel between them is plotted (a trace's part scrolled or
    // clipped out of sight).
    bool Beside(int x, int y, int reach) const
    {
        const long long left = static_cast<long long>(left_) - reach;
        const long long top = static_cast<long long>(top_) - reach;
        const long long right = static_cast<long long>(left_) + width_ + reach;
        const long long bottom = static_cast<long long>(top_) + height_ + reach;
        return (x < left && x_ < left) || (x >= right && x_ >= right) || (y < top && y_ < top) ||
               (y >= bottom && y_ >= bottom);
    }
    // Whether the disc of a wide pen around (x, y) lies in the plotted rectangle.
    bool DiscInside(int x, int y) const
    {
        return static_cast<long long>(x) - reach_ >= left_ && static_cast<long long>(y) - reach_ >= top_ &&
               static_cast<long long>(x) + reach_ < static_cast<long long>(left_) + width_ &&
               static_cast<long long>(y) + reach_ < static_cast<long long>(top_) + height_;
    }
    // The canvas's wide line (its pen's disc on every pixel of the thin line and on its end),
    // stamped here where every disc lies in the plotted rectangle.
    void WideLineTo(int x, int y)
    {
        if (x == x_ && y == y_)
            return;
        if (Beside(x, y, reach_)) {
            x_ = x;
            y_ = y;
            endStamped_ = false;
            return;
        }
        if (!DiscInside(x_, y_) || !DiscInside(x, y)) {
            LineThroughCanvas(x, y);
            endStamped_ = false;
            return;
        }
        StampLine(x, y);
    }
    // The wide line where every disc lies in the plotted rectangle.
    void StampLine(int x, int y)
    {
        if (x == x_ && y == y_)
            return;
        WalkLine(widePixels_, x, y, true, [this](QRgb* pixel, int step) {
            // A path's lines meet where one ended: its disc is there already.
            if (step != 0 || !endStamped_)
                for (int i = 0; i < discSize_; ++i)
                    pixel[disc_[i]] = colour_;
        });
        x_ = x;
        y_ = y;
        endStamped_ = true;
    }
    void LineThroughCanvas(int x, int y)
    {
        Finish();
        canvas_->LineTo(x, y);
        x_ = x;
        y_ = y;
        phase_ = canvas_->dashPhase_ % kDashCycle;
    }

    Canvas* canvas_;
    // Null when the steps cannot be plotted here (no image to write into, a wide or null pen).
    QRgb* pixels_ = nullptr;
    // For a wide pen whose lines are stamped here: the image, and its disc as offsets from the
    // pixel it is stamped on.
    QRgb* widePixels_ = nullptr;
    const qsizetype* disc_ = nullptr;
    int discSize_ = 0;
    int reach_ = 0;
    // The wide pen's disc at the pen position was stamped by the line that ended there.
    bool endStamped_ = false;
    qsizetype rowPixels_ = 0;
    // The index of the canvas's origin in pixels_, and the part of the canvas plotted here.
    qsizetype origin_ = 0;
    int left_ = 0;
    int top_ = 0;
    unsigned width_ = 0;
    unsigned height_ = 0;
    const std::array<bool, kDashCycle>* on_ = nullptr;
    QRgb colour_ = 0;
    int x_ = 0;
    int y_ = 0;
    int phase_ = 0;
};

// An off-screen picture with its own canvas (the class library's bitmap object).
class Bitmap {
public:
    // Starts filled with `fill`; at least 1 x 1 pixels.
    Bitmap(int width, int height, Color fill = colors::White);
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    Canvas& GetCanvas() { return *canvas_; }
    const QImage& Image() const { return image_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

private:
    QImage image_;
    std::unique_ptr<Canvas> canvas_;
};

}  // namespace platform
