/*
 * Manages the bitmaps an open image is painted from. LoadImageStrip reopens the reader, sizes the
 * strip from zoom and line pitch and the projection from the cylinder extent, then reads once.
 * ReadStripAt and ReadStripQuietly later refill the strip at a depth, and CloseImage drops the
 * reader and all bitmaps. Each read turns the depth into a 0.01 mm tag, reads lines into the
 * strip, applies offsets, background fill and monitor correction in that order, and records the
 * depth.
 */
#include "viewer/window/model/ImageStrips.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "headerlib/values/HeaderValues.h"
#include "platform/system/BusyCursor.h"
#include "viewer/imaging/KnMonitorA.h"
#include "viewer/imaging/MoxImageFile.h"
#include "viewer/window/model/StripCylinder.h"

namespace {

constexpr int kDotsPerInch = 96;
constexpr int kOffsetLimit = 99;

double ZoomLineFactor(int zoomStep)
{
    // Zoom step 1 and any unlisted step read one line per picture row.
    switch (zoomStep) {
    case 0: return 0.5;
    case 2: return 2.0;
    case 3: return 5.0;
    default: return 1.0;
    }
}

std::size_t BitmapBytes(int width, int height, int bitsPerPixel)
{
    // Rows are padded to a multiple of 4 bytes, e.g. width 10 at 24 bits is 30 bytes, padded to
    // 32.
    const std::size_t stride = (static_cast<std::size_t>(width) * (bitsPerPixel / 8) + 3) & ~std::size_t{3};
    return stride * static_cast<std::size_t>(height);
}

void FillWithBackground(RDIBitmap& strip, int firstRow, platform::Color background)
{
    strip.FillRows(firstRow, strip.Height() - firstRow, background.red, background.green, background.blue);
}

void PrepareColours(RDIBitmap& strip, int rowsRead, const tagMoxImageHeader& header,
                    const TStripColours& colours)
{
    // A read that finds no line paints the whole strip background and applies no offsets.
    if (rowsRead <= 0) {
        FillWithBackground(strip, 0, colours.Background);
    } else {
        const int red = ChannelOffset(header.OffsetR, colours.Brightness);
        const int green = ChannelOffset(header.OffsetG, colours.Brightness);
        const int blue = ChannelOffset(header.OffsetB, colours.Brightness);
        // Offsets cover the whole height first, then the rows past rowsRead are refilled, so those
        // rows keep the exact background.
        if (red != 0 || green != 0 || blue != 0)
            strip.AddOffsets(strip.Height(), red, green, blue);
        if (rowsRead < strip.Height())
            FillWithBackground(strip, rowsRead, colours.Background);
    }
    // Monitor correction comes last and also covers the background rows.
    if (colours.MonitorSet != 0 && colours.Monitor != nullptr)
        colours.Monitor->Convert(strip);
}

}  // namespace

bool CreateViewBitmap(RDIBitmap& bitmap, int width, int height)
{
    // Only colour lines are read, and rows without a line must show the background exactly,
    // which no 8-bit palette colour does: view bitmaps are 24-bit for grey images too.
    constexpr int bitsPerPixel = 24;
    // The size is checked before Create, e.g. 4096 wide by 20000 rows at 3 bytes is about 234 MiB,
    // over the 128 MiB limit, and is refused.
    if (width <= 0 || height <= 0 || BitmapBytes(width, height, bitsPerPixel) > kMaxViewBitmapBytes)
        return false;
    int result = 0;
    return bitmap.Create(width, height, bitsPerPixel, kDotsPerInch, result);
}

RDIBitmap& TImageStrips::NewStrip()
{
    // Each New call destroys the previous bitmap, so a reference from an earlier call no longer
    // points to a live bitmap.
    strip_ = std::make_unique<RDIBitmap>();
    return *strip_;
}

RDIBitmap& TImageStrips::NewProjection()
{
    projection_ = std::make_unique<RDIBitmap>();
    return *projection_;
}

RDIBitmap& TImageStrips::NewSpare()
{
    spare_ = std::make_unique<RDIBitmap>();
    return *spare_;
}

void TImageStrips::Release()
{
    strip_.reset();
    projection_.reset();
    spare_.reset();
    // The cylinder plan and read depth are reset as well, so ReadDepth stays empty until the next
    // read.
    cylinder_.Reset();
    readDepth_.reset();
}

int StripRows(const TStripChoices& choices, int projectionHeight, const tagMoxImageHeader& header)
{
    const double factor = ZoomLineFactor(choices.ZoomStep);
    double rows = 0;
    if (choices.PixelMode != 0) {
        rows = projectionHeight * factor;
    } else {
        double pitch = header.Span * header.EncPrec;
        if (!(pitch > 0) || !std::isfinite(pitch))
            pitch = 0.5;
        // Scale mode: height 400 at zoom factor 2 with a pitch of 0.25 gives 400 x 0.5 x 2 / 0.25
        // = 1600 rows.
        rows = projectionHeight * 0.5 * factor / pitch;
    }
    // NaN or fewer than one row gives 1; INT_MAX and above are clamped before the cast.
    if (!(rows >= 1))
        return 1;
    return rows >= INT_MAX ? INT_MAX : static_cast<int>(rows);
}

int ChannelOffset(int headerOffset, int brightness)
{
    // Adds in long long so extreme ints cannot overflow; e.g. 80 + 40 = 120 clamps to 99.
    const long long sum = static_cast<long long>(headerOffset) + brightness;
    return static_cast<int>(std::clamp<long long>(sum, -kOffsetLimit, kOffsetLimit));
}

std::int32_t StripDepthTag(double depth, double topDepth)
{
    // A depth above the top reads from the top: 1.2 with top 1.5 gives tag 150000. A NaN depth
    // stays NaN and maps to INT32_MIN.
    const double metres = std::max(depth, topDepth);
    const double tag = metres * 100000;
    if (!(tag > INT32_MIN))
        return INT32_MIN;
    if (!(tag < INT32_MAX))
        return INT32_MAX;
    return kaptio::TruncateDecimal(tag);
}

int LoadImageStrip(TImageStrips& strips, RMoxImageFile& imageFile, const std::string& imagePath,
                   const TStripChoices& choices, const TViewLayout& layout,
                   const tagMoxImageHeader& header, const TStripColours& colours,
                   double currentDepth)
{
    const platform::BusyCursorScope busy;
    // Closing first releases the old bitmaps before new ones are made.
    if (imageFile.IsOpen())
        CloseImage(strips, imageFile);
    if (!imageFile.Open(imagePath, false))
        return 0;
    const int rows = StripRows(choices, layout.ProjectionHeight, imageFile.GetHeader());
    // The spare is only remade here, without pixels.
    strips.NewSpare();
    if (!CreateViewBitmap(strips.NewStrip(), imageFile.GetWidth(), rows))
        return 0;
    int width = 0;
    int height = 0;
    CylinderExtent(layout.ImageWidth, layout.ViewHeight, !choices.ProjectionEnabled, width, height);
    // A failure here returns 0 with the strip already made, so HasPicture can be true while
    // HasProjection is false.
    if (!CreateViewBitmap(strips.NewProjection(), width, height))
        return 0;
    ReadStripQuietly(strips, imageFile, header, colours, currentDepth);
    // The cylinder is sized after the first read, and only for a non-zero view mode.
    if (choices.ViewMode != 0)
        SizeCylinder(strips.Cylinder(), layout.ImageWidth, layout.ViewHeight);
    return 1;
}

void ReadStripQuietly(TImageStrips& strips, RMoxImageFile& imageFile, const tagMoxImageHeader& header,
                      const TStripColours& colours, double depth)
{
    RDIBitmap* strip = strips.Strip();
    // When this returns early, the strip and its read depth keep their old values.
    if (strip == nullptr || !strip->HasPixels() || !imageFile.OpenHandle())
        return;
    const int rowsRead = imageFile.ReadDepth(StripDepthTag(depth, header.RecStart), *strip);
    PrepareColours(*strip, rowsRead, header, colours);
    // The depth is recorded even when no line was found.
    strips.SetReadDepth(depth);
}

void ReadStripAt(TImageStrips& strips, RMoxImageFile& imageFile, const tagMoxImageHeader& header,
                 const TStripColours& colours, double depth)
{
    const platform::BusyCursorScope busy;
    ReadStripQuietly(strips, imageFile, header, colours, depth);
}

void CloseImage(TImageStrips& strips, RMoxImageFile& imageFile)
{
    // The reader is closed before the bitmaps it filled are deleted.
    imageFile.Close();
    strips.Release();
}
