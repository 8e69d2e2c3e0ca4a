#include "viewer/window/render/OverlayCollection.h"

#include "viewer/document/DataManager.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/window/model/OverlayOptions.h"
#include "viewer/window/render/DrawLines.h"

namespace {

int AsInt(std::size_t index)
{
    return static_cast<int>(index);
}

}  // namespace

void TOverlayCollection::DrawOverlays(platform::Canvas& canvas, const TOverlayView& view, bool& stripReread)
{
    drawer_.Clear();
    if (!OverlaysShown(view.ViewMode, view.ShowData, front_.DocumentLoaded))
        return;
    if (stripReread) {
        drawer_.SetMakeButtons(true);
        stripReread = false;
    }
    drawer_.SetTopDepth(view.CurrentDepth);
    drawer_.SetNotation(view.Notation);
    drawer_.SetShowTraces(view.ShowCuttingLine);
    drawer_.SetWidthDecimals(view.WidthDecimals);
    drawer_.SetCanvas(&canvas);
    Collect(view);
    drawer_.Draw();
}

void TOverlayCollection::Collect(const TOverlayView& view)
{
    drawer_.Clear();
    top_ = view.CurrentDepth;
    autoScroll_ = view.AutoScrollOn;
    const double bottom = view.CurrentDepth + view.ViewHeight * view.DepthStep / view.PixelsPerStep;
    front_.SetDepthWindow(view.CurrentDepth, bottom);
    if (view.ShowWidth)
        CollectWidths(bottom);
    CollectDiscontinuities(bottom);
    if (view.ShowComment)
        CollectComments(bottom);
}

void TOverlayCollection::DocumentChanged()
{
    index_.Reset();
    drawer_.SetFlags(front_.IsUpwardHole(), false);
    drawer_.RenewLinkButtons();
}

void TOverlayCollection::LinkButtonsChanged()
{
    drawer_.RenewLinkButtons();
}

int TOverlayCollection::LinkOf(int targetKind, std::size_t index)
{
    const TDataManager* data = front_.LoadedData();
    if (autoScroll_ || data == nullptr)
        return -1;
    return index_.FindLink(*data, targetKind, AsInt(index));
}

std::vector<std::size_t> TOverlayCollection::Candidates(int kind, double bottom)
{
    const TDataManager* data = front_.LoadedData();
    if (data == nullptr)
        return {};
    return index_.Candidates(*data, kind, top_, bottom);
}

// Records come by index from the depth index, ascending, and pass the same window tests as a
// walk over every record would: the same overlays in the same order.
void TOverlayCollection::CollectWidths(double bottom)
{
    for (std::size_t index : Candidates(kRecordWidths, bottom)) {
        tagImageWidth width;
        if (front_.LoadedData()->Widths->GetWidth(index, width) == 0 ||
            !InDepthWindow(top_, bottom, width.RecDepth1, width.RecDepth2))
            continue;
        const int item = drawer_.AddWidth(AsInt(index), width, LinkOf(kTargetWidth, index));
        tagImageComment comment;
        if (item != 0 && width.CommentIndex != 0 &&
            front_.GetComment(static_cast<std::size_t>(width.CommentIndex), comment))
            drawer_.AddLinkedComment(item, width.CommentIndex, comment);
    }
}

void TOverlayCollection::CollectDiscontinuities(double bottom)
{
    for (std::size_t index : Candidates(kRecordDiscontinuities, bottom)) {
        tagImageDiscontinuity record;
        if (front_.LoadedData()->Discontinuities->GetDiscontinuityRecord(index, record) == 0 ||
            !TraceInDepthWindow(top_, bottom, record.RecDepth, record.Amplitude))
            continue;
        const int item = drawer_.AddDiscontinuity(AsInt(index), record, LinkOf(kTargetDiscontinuity, index));
        tagImageComment comment;
        if (record.CommentIndex != 0 && front_.GetComment(static_cast<std::size_t>(record.CommentIndex), comment))
            drawer_.AddLinkedComment(item, record.CommentIndex, comment);
        if (record.WidthIndex != 0)
            drawer_.PairWidth(AsInt(index), record.WidthIndex);
    }
}

void TOverlayCollection::CollectComments(double bottom)
{
    for (std::size_t index : Candidates(kRecordComments, bottom)) {
        tagImageComment comment;
        if (!front_.GetComment(index, comment))
            continue;
        // Comments of the kinds 4 and 5 belong to a width or a discontinuity, whose add
        // attaches them.
        if (comment.CommentText[0] == '\0' || comment.CommentType == 4 || comment.CommentType == 5)
            continue;
        if (InDepthWindow(top_, bottom, comment.RecDepth1, comment.RecDepth2))
            drawer_.AddComment(AsInt(index), comment, LinkOf(kTargetComment, index));
    }
}
