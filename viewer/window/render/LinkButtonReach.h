#pragma once
// How far right the link buttons of a document can stand, so that the view can be made wide
// enough for all of them before any is shown. A button stands at its place right of the label
// column, or right of its row's text where that reaches further; the row's text is the label's
// first row. Each linked record's label is measured once per document, in each notation; a
// change of the overlay choices only picks among them, whatever the number of linked records.

#include <array>
#include <optional>

#include "viewer/window/model/PictureGeometry.h"
#include "viewer/window/render/OverlayCollection.h"

namespace platform {
class Canvas;
}

// A link button is a square of this side.
constexpr int kLinkButtonSize = 15;

class TLinkButtonReach {
public:
    // Measures the labels of the linked overlays that `collection`'s document shows in views of
    // `image`'s depths, with widths of `widthDecimals` decimals, in `canvas`'s font. The
    // document's depth window is left as it is.
    TLinkButtonReach(TOverlayCollection& collection, const TDepthSpan& image, int widthDecimals,
                     platform::Canvas& canvas);

    // How far right of the label column's left edge the buttons reach that the overlays `view`
    // shows would have; 0 when none would. A paint labels the overlays of its window only up to
    // the drawer's limit; a linked one beyond it counts all the same. The buttons stand at the
    // same places right of the label column at every zoom and view height.
    int PastLabelColumn(const TOverlayView& view) const;
    int WidthDecimals() const { return widthDecimals_; }

private:
    // How far the texts of the rows with a button reach into the label column, at most, by kind;
    // none where no such overlay is linked.
    std::array<std::optional<int>, 3> discontinuities_;  // by notation, 5, 6 and 7
    std::optional<int> widths_;
    std::optional<int> comments_;
    int widthDecimals_ = 0;
};
