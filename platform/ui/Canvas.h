#pragma once
// The drawing surface of all paint code (screen, exported picture and tests alike), with the
// semantics of the Windows graphics interface that the paint code was written for: lines leave
// out their end pixel, rectangles leave out their right and bottom edge, text is code page 932
// bytes placed by an alignment point, and the text background follows the brush.

#include <QImage>
#include <QPainter>

#include "platform/system/Pixels.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
    // MoveTo or LineTo to each point in turn; the surface is looked at once for the whole path.
    struct PathStep {
        int x = 0;
        int y = 0;
        bool draws = false;
    };
    void FollowPath(std::span<const PathStep> path);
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
    // The image that pixels may be written into straight (32 bits a pixel, no clip, no
    // transform), so they show as the painter's own would; null otherwise.
    QImage* DirectImage();

private:
    // True when pixels may be written straight into the image: no clip, no transform, plain
    // drawing onto 32-bit pixels.
    bool WritesStraight() const;
    void ApplyPen();
    void ApplyFont();
    struct ThinPenTarget;
    ThinPenTarget ThinTarget() const;
    void DrawThinLine(const ThinPenTarget& target, int x0, int y0, int x1, int y1);
    static int PlotInside(const ThinPenTarget& target, int x0, int y0, int x1, int y1, int phase);
    static void PlotSteps(const ThinPenTarget& target, int x0, int y0, int x1, int y1, long long first,
                          long long last, int phase);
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
