#pragma once
// The drawing surface of all paint code (screen, exported picture and tests alike), with the
// semantics of the Windows graphics interface that the paint code was written for: lines leave
// out their end pixel, rectangles leave out their right and bottom edge, text is code page 932
// bytes placed by an alignment point, and the text background follows the brush.

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPaintDevice;

namespace platform {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color Black{0, 0, 0};
inline constexpr Color White{255, 255, 255};
inline constexpr Color Silver{192, 192, 192};
inline constexpr Color Gray{128, 128, 128};
inline constexpr Color Red{255, 0, 0};
inline constexpr Color Teal{0, 128, 128};
}  // namespace colors

// Right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct Size {
    int width = 0;
    int height = 0;
};

// Values as the overlay records store them (0 to 4); Null draws nothing.
enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5 };
enum class BrushStyle { Solid, Clear };

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Bottom, Baseline };
struct TextAlign {
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
};

// A device-independent bitmap as stored: rows bottom-up, each `stride` bytes (a multiple of 4);
// 24 bits per pixel are B, G, R; 32 bits B, G, R, unused; 8 bits index `palette`, which holds
// `paletteCount` entries of B, G, R, unused.
struct DibView {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int stride = 0;
    const std::uint8_t* bits = nullptr;
    const std::uint8_t* palette = nullptr;
    int paletteCount = 0;
};

// Face of the Japanese proportional Gothic that all windows use (fonts-ipafont-gothic).
inline constexpr const char* kDefaultFontFace = "IPAPGothic";

class Canvas {
public:
    // Paints on a widget (inside its paint event) or any other paint device.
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
    void SetTextColor(Color color);
    Color TextColor() const { return textColor_; }
    void SetTextAlign(TextAlign align);
    TextAlign GetTextAlign() const { return textAlign_; }

    void MoveTo(int x, int y);
    // Draws from the pen position to (x, y) without (x, y) itself; the pen moves there.
    void LineTo(int x, int y);
    struct Point {
        int x = 0;
        int y = 0;
    };
    Point PenPosition() const { return position_; }

    // Outlined with the pen, filled with the brush, inside left..right-1, top..bottom-1.
    void Ellipse(int left, int top, int right, int bottom);
    // Fills with the brush (nothing with a clear brush).
    void FillRect(const Rect& rect);
    // Fills the part of `rect` that lies outside the ellipse inscribed in `ellipse`.
    void FillRectOutsideEllipse(const Rect& rect, const Rect& ellipse, Color color);

    // Code page 932 text at the alignment point; opaque in the brush colour unless the brush is
    // clear.
    void TextOut(int x, int y, std::string_view text);
    Size TextExtent(std::string_view text) const;
    int TextWidth(std::string_view text) const { return TextExtent(text).width; }
    int TextHeight(std::string_view text) const { return TextExtent(text).height; }
    // Bytes of the text's head that fit in `maxExtent` pixels; a double-byte character is
    // never split.
    std::size_t TextFit(std::string_view text, int maxExtent) const;

    // Nearest-neighbour stretch of the source rectangle (rows counted from the top of the
    // picture) onto the destination rectangle. False, with nothing drawn, for a malformed view
    // or a rectangle that is empty or outside the bitmap.
    bool StretchDib(const Rect& destination, const DibView& dib, const Rect& source);
    // 1:1 copy of width x height pixels from an image-backed canvas. False when the source has
    // no image.
    bool CopyFrom(int x, int y, int width, int height, const Canvas& source, int sourceX,
                  int sourceY);

    QPainter& Painter() { return painter_; }

private:
    void ApplyPen();
    void ApplyFont();
    void DrawStyledLine(int x0, int y0, int x1, int y1);
    void PlotPixels(const std::vector<QPoint>& points);

    QImage* image_ = nullptr;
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
    Point position_;
    // Position in the dash pattern; restarts at every MoveTo.
    int dashPhase_ = 0;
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
