#pragma once
// How far right the link buttons of a document can stand: the overlay drawer lays out every
// linked overlay of the image's depths as a paint would and notes where it would put each
// button, so that the view can be made wide enough for all of them before any is shown.

#include "viewer/window/model/PictureGeometry.h"
#include "viewer/window/model/ViewLayout.h"
#include "viewer/window/render/OverlayCollection.h"

class TMxrqManager;

// A link button is a square of this side.
constexpr int kLinkButtonSize = 15;

// What the buttons' places depend on besides the layout: the document, counted by its loads,
// and the choices that shape the labels the buttons stand beside. The buttons stand at the same
// places right of the label column at every zoom and view height.
struct TLinkButtonReachKey {
    int DocumentLoads = 0;
    int Notation = 0;
    int WidthDecimals = 0;
    bool ShowWidth = false;
    bool ShowComment = false;

    static TLinkButtonReachKey Of(int documentLoads, const TOverlayView& view);
    friend bool operator==(const TLinkButtonReachKey&, const TLinkButtonReachKey&) = default;
};

// How far right of the label column's left edge the link buttons reach that `document`'s
// overlays over `image` would place in `layout` with the labels `view` chooses; 0 when none
// would. The document's depth window is left as it is. A paint labels the overlays of its
// window only up to the drawer's limit; a linked one beyond it counts all the same.
int LinkButtonReach(TMxrqManager& document, const TOverlayView& view, const TViewLayout& layout,
                    const TDepthSpan& image);
