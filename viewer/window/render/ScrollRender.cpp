/*
 * Renders auto-scroll blocks. Each block reads the strip at its depth and at one view height
 * deeper, and stretches each strip into one half of the target bitmap. A half whose strip cannot
 * be read or stretched is filled with the background. The render remembers the depth of the last
 * strip it read. The next block's upper half reuses that strip, but only while the strips object
 * still reports the same read depth.
 */
#include "viewer/window/render/ScrollRender.h"

#include <cmath>

#include "viewer/imaging/MoxImageFile.h"
#include "viewer/window/render/ViewPainter.h"

using platform::Canvas;
using platform::Rect;

namespace {

// Only the brightness is reset, so scroll images ignore the user's brightness and keep every other
// colour setting.
TStripColours ScrollColours(TStripColours colours)
{
    colours.Brightness = 0;
    return colours;
}

}  // namespace

TScrollRender::TScrollRender(const TScrollSource& source)
    : source_(source)
{
    source_.Colours = ScrollColours(source.Colours);
    view_.ViewHeight = source.Layout.ViewHeight;
    view_.DepthStep = source.Layout.DepthStep;
    view_.PixelsPerStep = source.Layout.PixelsPerStep;
}

void TScrollRender::RenderBlock(platform::Bitmap& target, const TScrollBlock& block)
{
    Canvas& canvas = target.GetCanvas();
    const int blockHeight = target.Height() / 2;
    // The `||` skips the read when the strip carried over from the previous block's lower half
    // already holds this depth.
    const bool upperReady = HoldsStripAt(block.Depth) || ReadStrip(block.Depth);
    DrawHalf(canvas, 0, blockHeight, upperReady);
    const double lowerDepth = block.Depth + BlockMetres();
    const bool lowerReady = ReadStrip(lowerDepth);
    DrawHalf(canvas, blockHeight, target.Height() - blockHeight, lowerReady);
    // A failed lower half clears the carried depth, so the next block's upper half reads its strip
    // afresh.
    if (lowerReady)
        carriedDepth_ = lowerDepth;
    else
        carriedDepth_.reset();
}

bool TScrollRender::HoldsStripAt(double depth) const
{
    // Anyone else's read since (the static view's) leaves other rows or other colours.
    if (!carriedDepth_ || source_.Strips->ReadDepth() != carriedDepth_)
        return false;
    // The match allows half a row: at 0.01 m per row, depths within 0.005 m of the carried one
    // count as the same strip.
    return std::abs(*carriedDepth_ - depth) < view_.MetresPerRow() / 2;
}

bool TScrollRender::ReadStrip(double depth)
{
    if (source_.Strips == nullptr || source_.ImageFile == nullptr || !source_.Strips->HasPicture() ||
        !source_.ImageFile->OpenHandle())
        return false;
    ReadStripQuietly(*source_.Strips, *source_.ImageFile, source_.Header, source_.Colours, depth);
    return true;
}

void TScrollRender::DrawHalf(Canvas& canvas, int top, int height, bool stripReady) const
{
    const Rect destination{0, top, canvas.Extent().width, top + height};
    if (stripReady) {
        const RDIBitmap& strip = *source_.Strips->Strip();
        if (canvas.StretchDib(destination, DibViewOf(strip), Rect{0, 0, strip.Width(), strip.Height()}))
            return;
    }
    canvas.SetBrushStyle(platform::BrushStyle::Solid);
    canvas.SetBrushColor(source_.Colours.Background);
    canvas.FillRect(destination);
}
