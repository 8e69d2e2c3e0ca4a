/*
 * Paints the image view onto a canvas from a TViewState: the picture, the depth scale, the azimuth
 * scale in the flat view, and then the overlays through the hooks. The flat picture is stretched
 * from the strip, and goes through a spare bitmap when the direct stretch fails. The cylinder, its
 * gauge and its end cap are composed together, either straight into the canvas's pixels or in a
 * temporary bitmap that is then copied. Depth-scale drawing and label-width measurement both take
 * their texts from DepthScaleLabels, so they agree. The scroll paint clears everything around the
 * picture and copies a window of a prepared bitmap.
 */
#include "viewer/window/render/ViewPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/system/Numbers.h"
#include "platform/ui/Cursor.h"
#include "viewer/document/DataManager.h"
#include "viewer/document/DepthAdjustManager.h"
#include "viewer/document/DirectionAdjustManager.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/imaging/DIBitmap.h"
#include "viewer/imaging/MoxImageFile.h"
#include "viewer/window/model/PictureGeometry.h"
#include "viewer/window/model/StripCylinder.h"

using platform::Canvas;
using platform::Color;
using platform::Rect;

namespace {

// Used by DepthLabel: 10 m shows as 32.808 ft.
constexpr double kMetresPerFoot = 0.3048;
// The azimuth scale's base lies this many pixels above the picture's top margin; kTickLength is
// shared by depth and azimuth ticks.
constexpr int kAzimuthGap = 10;
constexpr int kTickLength = 5;

Color Foreground(const TViewState& state)
{
    return state.BlackBackground ? platform::colors::White : platform::colors::Black;
}

void UseForeground(Canvas& canvas, const TViewState& state)
{
    canvas.SetPenColor(Foreground(state));
    canvas.SetTextColor(Foreground(state));
}

// Adjusted labels are red and vertical ones teal; any other ink follows the foreground, so it
// switches with the black background.
platform::Color InkColour(const TViewState& state, TDepthScaleLabel::Colour ink)
{
    switch (ink) {
    case TDepthScaleLabel::Colour::Adjusted: return platform::colors::Red;
    case TDepthScaleLabel::Colour::Vertical: return platform::colors::Teal;
    default: return Foreground(state);
    }
}

// The canvas's brush is the view's background, as a paint box's is its colour.
void UseBackgroundBrush(Canvas& canvas, const TViewState& state)
{
    canvas.SetBrushStyle(platform::BrushStyle::Solid);
    canvas.SetBrushColor(state.Background);
}

// A set hook replaces the canvas stretch completely, and its result decides whether the caller
// falls back to the spare bitmap.
bool Stretch(const TPaintHooks& hooks, Canvas& canvas, const Rect& destination,
             const platform::DibView& dib, const Rect& source)
{
    if (hooks.Stretch)
        return hooks.Stretch(canvas, destination, dib, source);
    return canvas.StretchDib(destination, dib, source);
}

// The count of screen rows the picture is pushed down by, from the layout, view depth, record
// start and scroll origin; SkipSourceRows and PlaceCylinder both take it.
int SkipRows(const TViewState& state)
{
    return SkipScreenRows(state.Layout, state.CurrentDepth, state.Header.RecStart, state.ScrollOrigin);
}

// When the strip cannot be stretched straight onto the canvas, it is stretched into the spare
// bitmap, which is then copied 1:1.
void DrawThroughSpare(Canvas& canvas, TImageStrips& strips, const Rect& destination, const Rect& source,
                      const TPaintHooks& hooks)
{
    const int width = destination.right - destination.left;
    const int height = destination.bottom - destination.top;
    // The spare bitmap is kept in the strips and reused from paint to paint; it is created only
    // the first time it is needed.
    RDIBitmap& spare = strips.Spare() ? *strips.Spare() : strips.NewSpare();
    // When CreateViewBitmap refuses the size, this picture is left undrawn.
    if (!CreateViewBitmap(spare, width, height))
        return;
    // The spare receives the strip already scaled to the destination size, so the final draw below
    // copies pixels 1:1.
    spare.StretchFrom(0, 0, width, height, *strips.Strip(), source.left, source.top,
                      source.right - source.left, source.bottom - source.top);
    Stretch(hooks, canvas, destination, DibViewOf(spare), Rect{0, 0, width, height});
}

void DrawFlatImage(Canvas& canvas, const TViewState& state, const TPaintHooks& hooks)
{
    TImageStrips& strips = *state.Strips;
    const RDIBitmap& strip = *strips.Strip();
    const TViewLayout& layout = state.Layout;
    const int skip = SkipRows(state);
    // The destination loses `skip` rows at its top, and the source loses `sourceSkip` rows at its
    // bottom, so the strip's top rows stay aligned with the picture.
    const int sourceSkip = SkipSourceRows(skip, strip.Height(), layout.ProjectionHeight);
    const Rect destination{layout.ImageLeft, layout.TopMargin + skip, layout.ImageLeft + layout.ImageWidth,
                           layout.TopMargin + layout.ProjectionHeight};
    const Rect source{0, 0, strip.Width(), strip.Height() - sourceSkip};
    // An empty destination or no remaining source rows draws nothing and does not try the spare
    // path.
    if (destination.right <= destination.left || destination.bottom <= destination.top ||
        source.bottom <= 0)
        return;
    if (!Stretch(hooks, canvas, destination, DibViewOf(strip), source))
        DrawThroughSpare(canvas, strips, destination, source, hooks);
}

std::uint32_t OpaquePixel(Color color)
{
    // Packs the colour as an opaque 32-bit pixel for the background of the direct cylinder write.
    return qRgb(color.red, color.green, color.blue);
}

// The cylinder stretched over the picture's rows: painted from the strip straight into the
// composing image when it takes 32-bit pixels, else painted into the projection bitmap first.
// False when the stretch failed and drew nothing.
bool DrawCylinderPicture(Canvas& target, int originX, const TViewState& state, const TPaintHooks& hooks,
                         const TCylinderPlacement& place, int sourceSkip)
{
    TImageStrips& strips = *state.Strips;
    RDIBitmap& projection = *strips.Projection();
    const RDIBitmap& strip = *strips.Strip();
    const int width = state.Layout.ImageWidth;
    const Rect destination{originX, place.Top, originX + width, place.Top + place.Height};
    const Rect source{0, sourceSkip, projection.Width(), projection.Height()};
    QImage* image = target.DirectImage();
    // The direct write is used only when no stretch hook is set, the canvas exposes its image, and
    // the projection is 24-bit; otherwise the projection path below runs.
    if (!hooks.Stretch && image != nullptr && projection.BitsPerPixel() == 24) {
        const int fromX = std::max(destination.left, 0);
        const int toX = std::min(destination.right, image->width());
        const int fromY = std::max(destination.top, 0);
        const int toY = std::min(destination.bottom, image->height());
        // A destination wholly outside the image counts as success, because there is nothing to
        // draw.
        if (fromX >= toX || fromY >= toY)
            return true;
        std::vector<int> rows, columns;
        // Each clipped target row gets one source row, counted from the rows skipped at the
        // source's top; columns are mapped the same way across the projection width.
        for (int y = fromY; y < toY; ++y)
            rows.push_back(platform::StretchSourceIndex(source.top, source.bottom - source.top, y - destination.top,
                                                        place.Height));
        for (int x = fromX; x < toX; ++x)
            columns.push_back(platform::StretchSourceIndex(0, source.right, x - destination.left, width));
        RCylinderView::StretchedOutput output;
        // Written as the painter's own pixels; bits() could detach the image from the painter.
        output.Bits = const_cast<uchar*>(image->constBits()) + fromY * image->bytesPerLine() + 4 * fromX;
        output.Stride = image->bytesPerLine();
        output.TargetRows = rows;
        output.TargetColumns = columns;
        output.Background = OpaquePixel(state.Background);
        const tagMoxImageHeader& header = state.ImageFile->GetHeader();
        // ViewMode 2 selects the inner wall. If DrawStretched returns false, control falls through
        // to painting the projection.
        if (strips.Cylinder().DrawStretched(strip, projection.Width(), projection.Height(), state.ViewMode == 2,
                                            state.RotAngle, header.PixelLine, header.ExpandMode, output))
            return true;
    }
    const Color background = state.Background;
    // The projection is cleared to the background first, so anything PaintCylinder leaves
    // uncovered shows background instead of the previous paint.
    projection.FillRows(0, projection.Height(), background.red, background.green, background.blue);
    PaintCylinder(strips.Cylinder(), state.ImageFile->GetHeader(), strip, projection, state.ViewMode,
                  state.RotAngle);
    // This result lets ComposeCylinder fill the picture band with the brush when the stretch
    // fails.
    return Stretch(hooks, target, destination, DibViewOf(projection), source);
}

// The picture's column from `originX` on: the cylinder, the gauge and the end cap. The parts of
// the column that the cylinder leaves take the brush colour, unless `filled` says they have it.
void ComposeCylinder(Canvas& target, int originX, bool filled, const TViewState& state, const TPaintHooks& hooks)
{
    const TViewLayout& layout = state.Layout;
    const int height = target.Extent().height;
    const int skip = SkipRows(state);
    const TCylinderPlacement place = PlaceCylinder(layout, skip);
    const int sourceSkip = SkipSourceRows(skip, state.Strips->Projection()->Height(), layout.ProjectionHeight);
    // The picture is drawn only with a positive height and with source rows left after the skip.
    const bool drawsPicture = place.Height > 0 && sourceSkip < state.Strips->Projection()->Height();
    const int right = originX + layout.ImageWidth;
    if (!filled) {
        // The band is clamped to the canvas: with a height of 500 and place.Top of -20, the band
        // starts at row 0, and nothing is filled above it.
        const int pictureTop = drawsPicture ? std::clamp(place.Top, 0, height) : height;
        const int pictureBottom = drawsPicture ? std::clamp(place.Top + place.Height, pictureTop, height) : height;
        target.FillRect(Rect{originX, 0, right, pictureTop});
        target.FillRect(Rect{originX, pictureBottom, right, height});
        // Above and below the band are filled first; the band itself is filled only when drawing
        // the picture fails.
        if (drawsPicture && !DrawCylinderPicture(target, originX, state, hooks, place, sourceSkip))
            target.FillRect(Rect{originX, pictureTop, right, pictureBottom});
    } else if (drawsPicture) {
        DrawCylinderPicture(target, originX, state, hooks, place, sourceSkip);
    }
    // The gauge is drawn after the picture so that it lies on top.
    DrawDirectionGauge(target, state, place.GaugeCentreY, originX);
    const auto moved = [originX](Rect rect) {
        rect.left += originX;
        rect.right += originX;
        return rect;
    };
    // Only the parts of the cap rectangle outside its ellipse are painted with the background,
    // which leaves a rounded end on the cylinder.
    target.FillRectOutsideEllipse(moved(place.Cap), moved(place.CapEllipse), state.Background);
}

// The gauge's pen and the brush style it fills with, as a fresh canvas has them; the canvas's
// own are given back afterwards.
class GaugePenScope {
public:
    // Saves pen colour, width and style, brush style, text colour and pen position; the destructor
    // restores them all, so later scale drawing starts from the canvas's own settings.
    explicit GaugePenScope(Canvas& canvas)
        : canvas_(canvas), penColor_(canvas.PenColor()), penWidth_(canvas.PenWidth()), penStyle_(canvas.GetPenStyle()),
          brushStyle_(canvas.GetBrushStyle()), textColor_(canvas.TextColor()), position_(canvas.PenPosition())
    {
        canvas.SetPenWidth(1);
        canvas.SetPenStyle(platform::PenStyle::Solid);
        canvas.SetBrushStyle(platform::BrushStyle::Solid);
    }
    ~GaugePenScope()
    {
        canvas_.SetPenColor(penColor_);
        canvas_.SetPenWidth(penWidth_);
        canvas_.SetPenStyle(penStyle_);
        canvas_.SetBrushStyle(brushStyle_);
        canvas_.SetTextColor(textColor_);
        canvas_.MoveTo(position_.x, position_.y);
    }
    GaugePenScope(const GaugePenScope&) = delete;
    GaugePenScope& operator=(const GaugePenScope&) = delete;

private:
    Canvas& canvas_;
    Color penColor_;
    int penWidth_;
    platform::PenStyle penStyle_;
    platform::BrushStyle brushStyle_;
    Color textColor_;
    Canvas::Point position_;
};

// The cylinder, its end cap and the gauge are composed in one image and shown in one step, so
// they appear together: the canvas's own image when it can be written straight, else a
// temporary one copied onto the canvas.
void DrawCylinderImage(Canvas& canvas, const TViewState& state, const TPaintHooks& hooks)
{
    TImageStrips& strips = *state.Strips;
    // Without a projection or an open image file, no cylinder is drawn.
    if (!strips.HasProjection() || state.ImageFile == nullptr)
        return;
    const TViewLayout& layout = state.Layout;
    const int composedHeight = canvas.Extent().height;
    // A composed image of 4 bytes per pixel must fit kMaxViewBitmapBytes: for example, 400 × 1000
    // × 4 = 1,600,000 bytes. Anything larger draws nothing.
    if (layout.ImageWidth <= 0 || composedHeight <= 0 ||
        static_cast<std::size_t>(layout.ImageWidth) * static_cast<std::size_t>(composedHeight) * 4 >
            kMaxViewBitmapBytes)
        return;
    // On the direct path ComposeCylinder fills the column around the picture itself (`filled` is
    // false), under the pen scope.
    if (canvas.DirectImage() != nullptr) {
        const GaugePenScope pen(canvas);
        ComposeCylinder(canvas, layout.ImageLeft, false, state, hooks);
        return;
    }
    // The temporary bitmap starts in the canvas's brush colour, so ComposeCylinder is told the
    // column is already filled. The brush and font height are copied over.
    platform::Bitmap composed(layout.ImageWidth, composedHeight, canvas.BrushColor());
    Canvas& target = composed.GetCanvas();
    target.SetBrushColor(canvas.BrushColor());
    target.SetFontHeight(canvas.FontHeight());
    ComposeCylinder(target, 0, true, state, hooks);
    // The composed column covers the canvas's full height, so it is copied at the picture's left
    // edge from row 0.
    canvas.CopyFrom(layout.ImageLeft, 0, composed.Width(), composed.Height(), target, 0, 0);
}

// Record depths where the depth mode's second depth changes its slope: the adjustment's pairs
// and the ends of its range, or the direction records that turn the elevation.
std::vector<double> SecondDepthBends(const TViewState& state)
{
    // Without a document or loaded data there are no bends, and only the span's ends are measured.
    const TDataManager* data = state.Document != nullptr ? state.Document->LoadedData() : nullptr;
    if (data == nullptr)
        return {};
    std::vector<double> bends;
    // Modes 1 and 2 bend at the adjustment range's ends and at each pair's record depth, with
    // pairs numbered from 1. Mode 3 bends at the data's range start and at each direction record.
    // Mode 0 has no bends.
    if (state.DepthViewMode == 1 || state.DepthViewMode == 2) {
        const TDepthAdjustManager& adjust = *data->DepthAdjust;
        bends = {adjust.RangeStart, adjust.RangeEnd};
        for (std::size_t pair = 1; pair <= adjust.PairCount(); ++pair)
            bends.push_back(adjust.Pair(pair).RecDepth);
    } else if (state.DepthViewMode == 3) {
        bends = {data->DepthRangeStart};
        for (std::size_t record = 1; record <= data->DirectionAdjust->GetCount(); ++record) {
            tagDirectionRecord direction;
            data->DirectionAdjust->GetRecord(record, direction);
            bends.push_back(direction.RecDepth);
        }
    }
    return bends;
}

double AdjustedDepth(const TViewState& state, double recordDepth)
{
    // Both depths start as the record depth, so without a document the record depth is returned
    // unchanged.
    tagDepthPair pair;
    pair.RecDepth = recordDepth;
    pair.AdjDepth = recordDepth;
    if (state.Document != nullptr)
        state.Document->ConvertDepth(TMxrqManager::kRecordToAdjusted, pair);
    return pair.AdjDepth;
}

}  // namespace

platform::DibView DibViewOf(const RDIBitmap& bitmap)
{
    platform::DibView view;
    // A bitmap without pixels gives an empty view.
    if (!bitmap.HasPixels())
        return view;
    view.width = bitmap.Width();
    view.height = bitmap.Height();
    view.bitsPerPixel = bitmap.BitsPerPixel();
    view.stride = bitmap.BytesPerLine();
    view.bits = bitmap.Bits();
    // For 8-bit bitmaps, the 256 palette entries directly follow the info header in the bitmap's
    // block.
    if (view.bitsPerPixel == 8) {
        view.palette = bitmap.BlockData() + sizeof(tagBitmapInfoHeader);
        view.paletteCount = 256;
    }
    return view;
}

std::string DepthLabel(double metres, bool inFeet)
{
    const double shown = inFeet ? metres / kMetresPerFoot : metres;
    // Three decimals: 1.23456 gives "1.235", and -0.0004 gives "-0.000", from which the sign is
    // removed below.
    std::string text = platform::FormatC("%.3f", shown);
    // A value that rounds to zero is shown without a sign.
    if (text == "-0.000")
        text.erase(0, 1);
    return text;
}

// Order matters: the picture goes first, then the scales, then the overlays, so the overlays lie
// on top. The hourglass shows for the whole paint.
void DrawView(Canvas& canvas, const TViewState& state, const TPaintHooks& hooks)
{
    const platform::HourGlassScope hourGlass;
    UseBackgroundBrush(canvas, state);
    DrawImage(canvas, state, hooks);
    DrawDepthScale(canvas, state);
    if (state.ViewMode == 0)
        DrawAzimuthScale(canvas, state);
    if (hooks.DrawOverlays)
        hooks.DrawOverlays(canvas);
}

void DrawImage(Canvas& canvas, const TViewState& state, const TPaintHooks& hooks)
{
    // Without strips or a picture nothing is drawn here, while DrawView still draws the scales.
    if (state.Strips == nullptr || !state.Strips->HasPicture())
        return;
    if (state.ViewMode == 0)
        DrawFlatImage(canvas, state, hooks);
    else
        DrawCylinderImage(canvas, state, hooks);
}

void DrawDirectionGauge(Canvas& canvas, const TViewState& state, int centreY, int originX)
{
    // GaugeShape is computed for a picture at x 0, and each of its points and the ellipse are
    // shifted by originX.
    TGaugeShape shape = GaugeShape(state.Layout.ImageWidth, state.Layout.Offset3D, centreY, state.RotAngle);
    shape.Ellipse.left += originX;
    shape.Ellipse.right += originX;
    for (TPoint* point : {&shape.BarFrom, &shape.BarTo, &shape.NeedleFrom, &shape.NeedleTip, &shape.ArrowLeft,
                          &shape.ArrowRight})
        point->x += originX;
    UseForeground(canvas, state);
    canvas.Ellipse(shape.Ellipse.left, shape.Ellipse.top, shape.Ellipse.right, shape.Ellipse.bottom);
    canvas.MoveTo(shape.BarFrom.x, shape.BarFrom.y);
    canvas.LineTo(shape.BarTo.x, shape.BarTo.y);
    canvas.MoveTo(shape.NeedleFrom.x, shape.NeedleFrom.y);
    canvas.LineTo(shape.NeedleTip.x, shape.NeedleTip.y);
    canvas.LineTo(shape.ArrowLeft.x, shape.ArrowLeft.y);
    canvas.LineTo(shape.ArrowRight.x, shape.ArrowRight.y);
}

void DrawDepthScale(Canvas& canvas, const TViewState& state)
{
    using platform::VerticalAlign;
    const TViewLayout& layout = state.Layout;
    // Ticks run from x0 to the scale's vertical line at ScaleWidth.
    const int x0 = layout.ScaleWidth - kTickLength;
    const int y0 = layout.TopMargin;
    const int labelX = layout.ScaleWidth - kDepthLabelInset;
    UseForeground(canvas, state);
    canvas.MoveTo(x0 + kTickLength, y0);
    canvas.LineTo(x0 + kTickLength, y0 + DepthScaleSpan(layout));

    const int mode = state.DepthViewMode;
    const int half = -canvas.FontHeight() / 2;
    // Depth modes outside 0 to 3 still draw the scale line, but no ticks or labels.
    const std::vector<TDepthTick> ticks = mode >= 0 && mode <= 3 ? DepthTicks(layout, state.CurrentDepth)
                                                                 : std::vector<TDepthTick>{};
    for (const TDepthTick& tick : ticks) {
        canvas.MoveTo(x0, tick.Y);
        canvas.LineTo(x0 + kTickLength, tick.Y);
    }
    // Labels are drawn after all the ticks. AboveTick labels are bottom-aligned and BelowTick
    // labels top-aligned at the tick's y; OnTick labels are offset by half the negated font
    // height.
    for (const TDepthTick& tick : ticks)
        for (const TDepthScaleLabel& label : DepthScaleLabels(state, tick.Depth)) {
            canvas.SetTextColor(InkColour(state, label.Ink));
            const bool below = label.Place == TDepthScaleLabel::Placement::BelowTick;
            const int y = label.Place == TDepthScaleLabel::Placement::OnTick ? tick.Y + half : tick.Y;
            canvas.SetTextAlign({platform::HorizontalAlign::Right, below ? VerticalAlign::Top : VerticalAlign::Bottom});
            canvas.TextOut(labelX, y, label.Text);
        }
    // Restores the foreground and left/bottom alignment, since the labels changed the text colour
    // and alignment.
    UseForeground(canvas, state);
    canvas.SetTextAlign({platform::HorizontalAlign::Left, VerticalAlign::Bottom});
}

std::vector<TDepthScaleLabel> DepthScaleLabels(const TViewState& state, double recordDepth)
{
    using Ink = TDepthScaleLabel::Colour;
    using Place = TDepthScaleLabel::Placement;
    const bool feet = state.LabelsInFeet;
    const std::string record = DepthLabel(recordDepth, feet);
    // Mode 0 gives the record depth on the tick. Mode 1 gives the record depth above and the
    // adjusted depth below. Mode 2 gives only the adjusted depth. Mode 3 gives the record depth
    // above and the vertical depth below.
    switch (state.DepthViewMode) {
    case 0: return {{record, Ink::Scale, Place::OnTick}};
    case 1:
        return {{record, Ink::Scale, Place::AboveTick},
                {DepthLabel(AdjustedDepth(state, recordDepth), feet), Ink::Adjusted, Place::BelowTick}};
    case 2: return {{DepthLabel(AdjustedDepth(state, recordDepth), feet), Ink::Adjusted, Place::OnTick}};
    case 3:
        // Vertical depths need a loaded document; otherwise only the record label above the tick
        // remains.
        if (state.Document != nullptr && state.Document->DocumentLoaded)
            return {{record, Ink::Scale, Place::AboveTick},
                    {DepthLabel(state.Document->GetVerticalDepth(recordDepth), feet), Ink::Vertical, Place::BelowTick}};
        return {{record, Ink::Scale, Place::AboveTick}};
    // Unknown modes give no labels, matching DrawDepthScale, which draws no ticks for them.
    default: return {};
    }
}

int WidestDepthScaleLabel(Canvas& canvas, const TViewState& state, const TDepthSpan& span)
{
    // Record depths run one way between the ends. The mode's second depths run straight between
    // their bends, so the most digits stand at an end or at a tick beside a bend.
    std::vector<double> depths{span.First, span.Last};
    const double step = state.Layout.DepthStep;
    if (step > 0)
        for (const double bend : SecondDepthBends(state)) {
            // Bends at or beyond the span's ends are skipped, because the ends are already in the
            // list.
            if (!(bend > span.First && bend < span.Last))
                continue;
            // Example: span 100–110 with step 0.5 and a bend at 103.2 gives 100 + floor(6.4) × 0.5
            // = 103.0, and 103.5 is added too, capped at 110.
            const double tickAbove = span.First + std::floor((bend - span.First) / step) * step;
            depths.insert(depths.end(), {tickAbove, std::min(tickAbove + step, span.Last)});
        }
    int widest = 0;
    // Every label of every candidate depth is measured, so both lines of the two-label modes
    // count.
    for (const double depth : depths)
        for (const TDepthScaleLabel& label : DepthScaleLabels(state, depth))
            widest = std::max(widest, canvas.TextWidth(label.Text));
    return widest;
}

void DrawAzimuthScale(Canvas& canvas, const TViewState& state)
{
    const int width = state.Layout.ImageWidth;
    const int left = state.Layout.ImageLeft;
    // Ticks hang down from `base`; the frame rises at both ends, and its bottom edge runs at base
    // + kTickLength.
    const int base = state.Layout.TopMargin - kAzimuthGap;
    UseForeground(canvas, state);
    canvas.MoveTo(left, base);
    canvas.LineTo(left, base + kTickLength);
    canvas.LineTo(left + width, base + kTickLength);
    canvas.LineTo(left + width, base);
    for (int x : AzimuthTicks(width, state.Header.ExpandMode)) {
        canvas.MoveTo(left + x, base);
        canvas.LineTo(left + x, base + kTickLength);
    }
    // Letters are centred on their x and stand on the base line, above the ticks.
    canvas.SetTextAlign({platform::HorizontalAlign::Center, platform::VerticalAlign::Bottom});
    for (const TAzimuthLabel& label : AzimuthLabels(width, state.Header.ExpandMode, state.Header.DirCtrlMode))
        canvas.TextOut(left + label.X, base, std::string(1, label.Letter));
}

void BlitScrollBitmap(Canvas& canvas, const TViewState& state, platform::Bitmap& bitmap, int rowOffset)
{
    const TViewLayout& layout = state.Layout;
    // Copies ViewHeight rows of the bitmap, starting at rowOffset, onto the picture's place below
    // the top margin.
    canvas.CopyFrom(layout.ImageLeft, layout.TopMargin, layout.ImageWidth, layout.ViewHeight, bitmap.GetCanvas(),
                    0, rowOffset);
}

void DrawScrollView(Canvas& canvas, const TViewState& state, platform::Bitmap& bitmap, int rowOffset,
                    const TPaintHooks& hooks)
{
    const platform::HourGlassScope hourGlass;
    UseBackgroundBrush(canvas, state);
    // The previous frame's depth labels and overlay labels go, over the canvas's whole height,
    // before this frame draws anything there.
    // Every pixel but the picture's is filled: the paint box leaves the background to the paint.
    const TViewLayout& layout = state.Layout;
    // The four fills cover the left column at full height, the bands above and below the picture,
    // and everything to its right. Only the picture rectangle is left to the blit.
    const platform::Size extent = canvas.Extent();
    const int pictureRight = layout.ImageLeft + layout.ImageWidth;
    canvas.FillRect(Rect{0, 0, layout.ImageLeft, extent.height});
    canvas.FillRect(Rect{layout.ImageLeft, 0, pictureRight, layout.TopMargin});
    canvas.FillRect(Rect{layout.ImageLeft, layout.TopMargin + layout.ViewHeight, pictureRight, extent.height});
    canvas.FillRect(Rect{pictureRight, 0, extent.width, extent.height});
    BlitScrollBitmap(canvas, state, bitmap, rowOffset);
    DrawDepthScale(canvas, state);
    if (state.ViewMode == 0)
        DrawAzimuthScale(canvas, state);
    if (hooks.DrawOverlays)
        hooks.DrawOverlays(canvas);
}
