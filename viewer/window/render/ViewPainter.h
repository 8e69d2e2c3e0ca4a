#pragma once
// Paints the image view from the window's state: the picture of the visible depth window (the
// strip unrolled flat, or the cylinder seen from outside or inside), the depth scale, the
// azimuth scale above the flat picture, and then the overlays through the caller's hook. The
// auto-scroll paint copies a window of a ready bitmap instead of the strip. Everything is drawn
// through the canvas; the caller clears the surface to the background before.

#include <functional>
#include <string>
#include <vector>

#include "headerlib/MoxImageHeader.h"
#include "platform/system/Pixels.h"
#include "platform/ui/Canvas.h"
#include "viewer/window/model/ImageStrips.h"
#include "viewer/window/model/PictureGeometry.h"
#include "viewer/window/model/ViewLayout.h"

class RMoxImageFile;
class TMxrqManager;

struct TViewState {
    TViewLayout Layout;
    int ViewMode = 0;        // 0 flat, 1 outer wall, 2 inner wall
    int DepthViewMode = 0;   // 0 record, 1 record and adjusted, 2 adjusted, 3 record and elevation
    int RotAngle = 0;
    double CurrentDepth = 0;
    double ScrollOrigin = 0;
    bool LabelsInFeet = false;
    // The open image's header; the defaults when no image is open.
    tagMoxImageHeader Header = DefaultMoxImageHeader();
    // Scales and gauge in white on the black background, else black.
    bool BlackBackground = false;
    // The view's background: the picture's empty parts and the brush of the labels.
    platform::Color Background = platform::colors::Silver;
    // Null without an open image: then no picture is drawn.
    TImageStrips* Strips = nullptr;
    RMoxImageFile* ImageFile = nullptr;
    // Adjusted depths and elevations; null: record depths, no elevations.
    const TMxrqManager* Document = nullptr;
};

using TStretchDib = std::function<bool(platform::Canvas&, const platform::Rect& destination,
                                       const platform::DibView& dib, const platform::Rect& source)>;

struct TPaintHooks {
    // Draws the overlays over the finished view.
    std::function<void(platform::Canvas&)> DrawOverlays;
    // Replaces the canvas's stretch of the flat picture (tests make it fail).
    TStretchDib Stretch;
};

// The whole view: picture, depth scale, azimuth scale (flat view), overlays.
void DrawView(platform::Canvas& canvas, const TViewState& state, const TPaintHooks& hooks = {});
// The picture alone; nothing without a strip.
void DrawImage(platform::Canvas& canvas, const TViewState& state, const TPaintHooks& hooks = {});
// The gauge of a picture whose left edge lies at `originX`.
void DrawDirectionGauge(platform::Canvas& canvas, const TViewState& state, int centreY, int originX = 0);
void DrawDepthScale(platform::Canvas& canvas, const TViewState& state);
void DrawAzimuthScale(platform::Canvas& canvas, const TViewState& state);

// Auto scroll: one view height of `bitmap` from row `rowOffset` onto the picture's place.
void BlitScrollBitmap(platform::Canvas& canvas, const TViewState& state, platform::Bitmap& bitmap,
                      int rowOffset);
// The auto-scroll frame: the scale and label columns cleared, the bitmap's window, the scales,
// overlays.
void DrawScrollView(platform::Canvas& canvas, const TViewState& state, platform::Bitmap& bitmap,
                    int rowOffset, const TPaintHooks& hooks = {});

// The canvas's view of a bitmap's pixels.
platform::DibView DibViewOf(const RDIBitmap& bitmap);
// Depth-scale label text: "0.000" in metres, or in feet.
std::string DepthLabel(double metres, bool inFeet);
// A label the depth scale writes at a tick: record depths in the scale's colour, adjusted ones
// in red, vertical ones in teal; the modes of one depth centre it on its tick, the modes of two
// put them above and below it (the elevations' mode keeps its record depth above the tick
// when no document gives elevations).
struct TDepthScaleLabel {
    enum class Colour { Scale, Adjusted, Vertical };
    enum class Placement { OnTick, AboveTick, BelowTick };
    std::string Text;
    Colour Ink = Colour::Scale;
    Placement Place = Placement::OnTick;
};
// The labels the depth scale writes at a tick of `recordDepth` in the state's depth mode; the
// scale draws these and its width is measured from them.
std::vector<TDepthScaleLabel> DepthScaleLabels(const TViewState& state, double recordDepth);
// The widest of them, in the canvas's font, at any tick of `span`: the ticks run from its first
// depth in the layout's steps.
int WidestDepthScaleLabel(platform::Canvas& canvas, const TViewState& state, const TDepthSpan& span);
