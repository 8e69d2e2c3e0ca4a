#pragma once
// At every paint of the flat view the overlays of the visible depth window go into the overlay
// drawer: widths first (so that a discontinuity's paired width already has its item), then
// discontinuities with their comments and pairs, then the free comments.

#include <functional>

#include "viewer/document/OverlayRecords.h"
#include "viewer/window/model/OverlayIndex.h"
#include "viewer/window/model/PictureGeometry.h"

namespace platform {
class Canvas;
}
class TDrawLines;
class TMxrqManager;

// What the main window's fields say about the paint.
struct TOverlayView {
    int ViewMode = 0;  // overlays only in the flat view (0)
    bool ShowData = true;
    bool ShowWidth = true;
    bool ShowComment = true;
    bool ShowCuttingLine = false;
    int Notation = 5;
    int WidthDecimals = 1;
    double CurrentDepth = 0.0;  // top of the view, metres
    int ViewHeight = 0;
    double DepthStep = 0.0;
    double PixelsPerStep = 1.0;
    bool AutoScrollOn = false;  // no link lookup, so no buttons
};

class TOverlayCollection {
public:
    TOverlayCollection(TDrawLines& drawer, TMxrqManager& front) : drawer_(drawer), front_(front) {}

    // Fills the drawer with the overlays of the view and draws them on `canvas`. `stripReread`
    // (set after a strip read) makes the drawer create link buttons and is cleared.
    void DrawOverlays(platform::Canvas& canvas, const TOverlayView& view, bool& stripReread);

    // A document was loaded or closed: the mirror follows it, and the link buttons of the old
    // document go and are made again by the next draw.
    void DocumentChanged();
    // Show data or auto scroll changed: the link buttons go and are made again by the next
    // draw that shows them.
    void LinkButtonsChanged();

    // Empties the drawer and adds the overlays of the view's depth window (no drawing).
    void Collect(const TOverlayView& view);
    void CollectWidths(double bottom);
    void CollectDiscontinuities(double bottom);
    void CollectComments(double bottom);

    // Each record that carries a link and that a paint of depths within `range` adds (the same
    // window tests, the widths that the drawer takes, the comments that are not a width's or a
    // discontinuity's), once each and in no particular order; a width with whether a
    // discontinuity names it, whose label then stands under the discontinuity's. Where any paint
    // can put a link button follows from them.
    struct TLinkedRecords {
        std::function<void(const tagImageDiscontinuity&)> Discontinuity;
        std::function<void(const tagImageWidth&, bool paired)> Width;
        std::function<void(const tagImageComment&)> Comment;
    };
    void EachLinked(const TDepthSpan& range, const TLinkedRecords& visit);

private:
    int LinkOf(int targetKind, std::size_t index);
    std::vector<std::size_t> Candidates(int kind, double bottom);
    bool DrawerFull() const;
    // Reads record `index` into `record`; false when it is not drawn in the window.
    bool ReadWidth(std::size_t index, double bottom, tagImageWidth& record);
    bool ReadDiscontinuity(std::size_t index, double bottom, tagImageDiscontinuity& record);
    bool ReadComment(std::size_t index, double bottom, tagImageComment& record);
    // The adds of a paint, with the comments and the pair that the records name.
    int AddWidth(std::size_t index, const tagImageWidth& record, int link);
    int AddDiscontinuity(std::size_t index, const tagImageDiscontinuity& record, int link);

    TDrawLines& drawer_;
    TMxrqManager& front_;
    TOverlayIndex index_;
    double top_ = 0.0;
    bool autoScroll_ = false;
};
