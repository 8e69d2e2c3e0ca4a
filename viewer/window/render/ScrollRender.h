#pragma once
// Auto scroll's block render: two view heights of image, read, colour-corrected and stretched
// into one of the two scroll images, which the scroll paint then shows a window at a time with
// the scales and overlays drawn over it. Runs on the main thread; the worker only asks for it.

#include <optional>

#include "headerlib/MoxImageHeader.h"
#include "platform/ui/Canvas.h"
#include "viewer/window/model/AutoScroll.h"
#include "viewer/window/model/ImageStrips.h"
#include "viewer/window/model/ViewLayout.h"

class RMoxImageFile;

// What the blocks are made from; the strips and the reader outlive the render.
struct TScrollSource {
    TImageStrips* Strips = nullptr;
    RMoxImageFile* ImageFile = nullptr;
    tagMoxImageHeader Header = DefaultMoxImageHeader();
    // The view's colours; the user's brightness is left out while scrolling.
    TStripColours Colours;
    TViewLayout Layout;
};

// One run of auto scroll: made at its start, dropped at its stop. The strip belongs to it in
// between, so the window rereads the strip for its static view once auto scroll has stopped.
class TScrollRender {
public:
    explicit TScrollRender(const TScrollSource& source);

    // Renders `block` into `target` (the image's width x two view heights): the image from
    // block.Depth in the upper half, from one view height deeper in the lower half. The upper
    // half reuses the strip when the previous block left it at that depth, so each image line
    // is read once. Rows past the image's end, or a half that cannot be read, show background.
    void RenderBlock(platform::Bitmap& target, const TScrollBlock& block);

    // Metres of depth in one half of a scroll image.
    double BlockMetres() const { return view_.MetresPerView(); }

private:
    bool HoldsStripAt(double depth) const;
    bool ReadStrip(double depth);
    void DrawHalf(platform::Canvas& canvas, int top, int height, bool stripReady) const;

    TScrollSource source_;
    TScrollView view_;
    // The depth the strip holds as this render prepared it.
    std::optional<double> carriedDepth_;
};
