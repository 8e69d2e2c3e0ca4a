#pragma once
// The bitmaps the view is painted from: the strip (the image lines of the visible depth window
// at the image's own width), the projection bitmap the cylinder views are painted into, and the
// spare bitmap of the flat view's fallback. Loading sizes them from the layout and reads the
// strip; reading a depth fills the strip and prepares its colours (header offsets plus the
// user's brightness, background past the image's end, monitor correction).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "headerlib/MoxImageHeader.h"
#include "platform/system/Pixels.h"
#include "viewer/imaging/CylinderView.h"
#include "viewer/imaging/DIBitmap.h"
#include "viewer/window/model/ViewLayout.h"

class RMoxImageFile;
class TKnMonitorA;

// No bitmap made from a header's geometry may be larger than this; a header asking for more is
// shown without a picture.
inline constexpr std::size_t kMaxViewBitmapBytes = std::size_t{128} << 20;

// Makes a 24-bit view bitmap at 96 dots per inch unless it would pass the limit above; false
// leaves it without pixels.
bool CreateViewBitmap(RDIBitmap& bitmap, int width, int height);

class TImageStrips {
public:
    // Null while there is none (no image, or it could not be made).
    RDIBitmap* Strip() { return strip_.get(); }
    const RDIBitmap* Strip() const { return strip_.get(); }
    RDIBitmap* Projection() { return projection_.get(); }
    const RDIBitmap* Projection() const { return projection_.get(); }
    RDIBitmap* Spare() { return spare_.get(); }
    // The 3D views' painting plan for the open image.
    RCylinderView& Cylinder() { return cylinder_; }

    // The strip with pixels, ready to paint; the projection also for the 3D views.
    bool HasPicture() const { return strip_ && strip_->HasPixels(); }
    bool HasProjection() const { return HasPicture() && projection_ && projection_->HasPixels(); }

    // Depth (metres) the strip was last read at; none before the first read.
    std::optional<double> ReadDepth() const { return readDepth_; }
    void SetReadDepth(double depth) { readDepth_ = depth; }

    // Replaces the bitmaps as a whole (the strip and projection are made by the loader).
    RDIBitmap& NewStrip();
    RDIBitmap& NewProjection();
    RDIBitmap& NewSpare();
    void Release();

private:
    std::unique_ptr<RDIBitmap> strip_;
    std::unique_ptr<RDIBitmap> projection_;
    std::unique_ptr<RDIBitmap> spare_;
    RCylinderView cylinder_;
    std::optional<double> readDepth_;
};

// What of the user's choices sizes the bitmaps.
struct TStripChoices {
    int ZoomStep = 1;
    int PixelMode = 0;
    int ViewMode = 0;
    bool ProjectionEnabled = true;
};

// The colours a read prepares.
struct TStripColours {
    int Brightness = 0;                  // -99 to 99
    int MonitorSet = 0;                  // 0: no monitor correction
    const TKnMonitorA* Monitor = nullptr;
    platform::Color Background = platform::colors::Silver;
};

// Strip rows per line window: the zoom's line factor (0.5, 1, 2, 5) applied to the picture height,
// in pixel mode one line a pixel, in scale mode 0.5 mm a pixel over the line pitch (span x encoder
// precision; a pitch of 0 or less counts as 0.5 mm). At least one row.
int StripRows(const TStripChoices& choices, int projectionHeight, const tagMoxImageHeader& header);
// Header offset plus brightness, clamped to -99..99.
int ChannelOffset(int headerOffset, int brightness);
// The top row's depth tag in 0.01 mm: trunc(max(depth, top depth) x 100000).
std::int32_t StripDepthTag(double depth, double topDepth);

// Closes and reopens the reader and remakes the three bitmaps for the layout, then reads the
// strip at `currentDepth`. 1 when made and read, 0 when the reader cannot open or a bitmap
// cannot be made (the view then draws without a picture).
int LoadImageStrip(TImageStrips& strips, RMoxImageFile& imageFile, const std::string& imagePath,
                   const TStripChoices& choices, const TViewLayout& layout,
                   const tagMoxImageHeader& header, const TStripColours& colours,
                   double currentDepth);
// Reads the strip at `depth` (metres; above the image's top the top is read) and prepares its
// colours. Without a strip, or when the file cannot be opened, the strip stays as it was. A read
// that finds no line leaves a background-coloured strip.
void ReadStripAt(TImageStrips& strips, RMoxImageFile& imageFile, const tagMoxImageHeader& header,
                 const TStripColours& colours, double depth);
// ReadStripAt without the busy cursor, for auto scroll, which keeps its own for its whole run.
void ReadStripQuietly(TImageStrips& strips, RMoxImageFile& imageFile, const tagMoxImageHeader& header,
                      const TStripColours& colours, double depth);
// Closes the reader and deletes the three bitmaps.
void CloseImage(TImageStrips& strips, RMoxImageFile& imageFile);
