/*
 * Measures, once per document, how far the first label row of each linked overlay reaches into the
 * label column. It keeps the widest reach for widths and for comments, and for discontinuities one
 * per notation. PastLabelColumn then combines the kinds a view shows into the right edge of the
 * furthest button.
 */
#include "viewer/window/render/LinkButtonReach.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/ui/Canvas.h"
#include "viewer/window/render/DrawLines.h"

namespace {

// Each discontinuity label is measured in all three notations, so a notation change needs no new
// measuring.
constexpr int kNotations[] = {5, 6, 7};

// The drawer shows any other notation as 6.
std::size_t NotationSlot(int notation)
{
    // Notations 4 or 9, for instance, fall to slot 1 and use the measure taken as 6.
    return notation == 5 ? 0 : notation == 7 ? 2 : 1;
}

void Widen(std::optional<int>& widest, int reach)
{
    // An empty optional compares the reach with itself, so the first reach sets the value and
    // later ones can only raise it.
    widest = std::max(widest.value_or(reach), reach);
}

}  // namespace

TLinkButtonReach::TLinkButtonReach(TOverlayCollection& collection, const TDepthSpan& image, int widthDecimals,
                                   platform::Canvas& canvas)
    : widthDecimals_(widthDecimals)
{
    // A view's depth window lies within the image's depths.
    const TDepthSpan depths{image.First - 1, image.Last + 1};
    TOverlayCollection::TLinkedRecords linked;
    linked.Discontinuity = [&](const tagImageDiscontinuity& record) {
        for (const int notation : kNotations)
            Widen(discontinuities_[NotationSlot(notation)],
                  TDrawLines::LabelTextEnd(canvas.TextWidth(TDrawLines::DiscontinuityLabel(record, notation)), false));
    };
    linked.Width = [&](const tagImageWidth& record, bool paired) {
        // A paired width's text starts further in, under its discontinuity's label.
        Widen(widths_, TDrawLines::LabelTextEnd(canvas.TextWidth(TDrawLines::WidthLabel(record, widthDecimals)), paired));
    };
    linked.Comment = [&](const tagImageComment& record) {
        // A marker's row holds its depth; the other comments start their text in their row.
        if (record.CommentType == 3) {
            Widen(comments_, TDrawLines::LabelTextEnd(canvas.TextWidth(TDrawLines::MarkerLabel(record)), false));
            return;
        }
        // The text may fill the whole buffer without a terminator; strnlen stops at kTextLength.
        const std::string_view text(record.CommentText, ::strnlen(record.CommentText, tagImageComment::kTextLength));
        Widen(comments_, TDrawLines::FirstTextRowWidth(canvas, text));
    };
    collection.EachLinked(depths, linked);
}

int TLinkButtonReach::PastLabelColumn(const TOverlayView& view) const
{
    std::optional<int> widest = discontinuities_[NotationSlot(view.Notation)];
    if (view.ShowWidth && widths_)
        Widen(widest, *widths_);
    if (view.ShowComment && comments_)
        Widen(widest, *comments_);
    // The offset gives the button's left edge; adding its side gives how far it reaches.
    return widest ? TDrawLines::LinkButtonOffset(*widest) + kLinkButtonSize : 0;
}
