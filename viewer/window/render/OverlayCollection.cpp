/*
 * Fills the drawer at each paint with the loaded document's widths, discontinuities and free
 * comments that lie in the view's depth window. Collect works out the window's bottom from the
 * view height, then asks the depth index for candidate record numbers of each kind and reads them
 * in ascending order. Widths are added before discontinuities so that a discontinuity can pair
 * with its width's item. Reading stops once the drawer holds its limit. EachLinked walks only the
 * linked records over a given span, for label measuring.
 */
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
    // Clearing first means a view that shows no overlays draws nothing left over from an earlier
    // paint.
    drawer_.Clear();
    if (!OverlaysShown(view.ViewMode, view.ShowData, front_.DocumentLoaded))
        return;
    // The flag is consumed, so only the first paint after a strip read makes the buttons.
    if (stripReread) {
        drawer_.SetMakeButtons(true);
        stripReread = false;
    }
    drawer_.SetTopDepth(view.CurrentDepth);
    drawer_.SetNotation(view.Notation);
    drawer_.SetShowTraces(view.ShowCuttingLine);
    drawer_.SetWidthDecimals(view.WidthDecimals);
    // The canvas is set before Collect, whose comment adds cut text into rows of the label column.
    drawer_.SetCanvas(&canvas);
    Collect(view);
    drawer_.Draw();
}

void TOverlayCollection::Collect(const TOverlayView& view)
{
    // Collect clears the drawer itself, so it can be called without DrawOverlays.
    drawer_.Clear();
    top_ = view.CurrentDepth;
    autoScroll_ = view.AutoScrollOn;
    // For example, a depth of 100 and a view 500 pixels high, with a depth step of 0.1 per 10
    // pixels, give 100 + 500 × 0.1 / 10 = 105.
    const double bottom = view.CurrentDepth + view.ViewHeight * view.DepthStep / view.PixelsPerStep;
    front_.SetDepthWindow(view.CurrentDepth, bottom);
    // Widths go in first, because PairWidth finds no item for a width that is not yet held.
    if (view.ShowWidth)
        CollectWidths(bottom);
    CollectDiscontinuities(bottom);
    if (view.ShowComment)
        CollectComments(bottom);
}

void TOverlayCollection::DocumentChanged()
{
    // The index's cached candidates and links belong to the previous document.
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
    // In auto scroll every record gets -1, so no link buttons are made.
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

// A full drawer refuses every further add and pairs nothing more (the records it refuses have
// no item to pair), so the rest of the window is not read.
bool TOverlayCollection::DrawerFull() const
{
    return drawer_.Count() >= TDrawLines::kMaxItems;
}

bool TOverlayCollection::ReadWidth(std::size_t index, double bottom, tagImageWidth& record)
{
    // LoadedData is assumed non-null here; each caller only gets indices after checking it.
    return front_.LoadedData()->Widths->GetWidth(index, record) != 0 &&
           InDepthWindow(top_, bottom, record.RecDepth1, record.RecDepth2);
}

bool TOverlayCollection::ReadDiscontinuity(std::size_t index, double bottom, tagImageDiscontinuity& record)
{
    return front_.LoadedData()->Discontinuities->GetDiscontinuityRecord(index, record) != 0 &&
           TraceInDepthWindow(top_, bottom, record.RecDepth, record.Amplitude);
}

bool TOverlayCollection::ReadComment(std::size_t index, double bottom, tagImageComment& record)
{
    // Comments of the kinds 4 and 5 belong to a width or a discontinuity, whose add attaches
    // them.
    return front_.GetComment(index, record) && record.CommentText[0] != '\0' && record.CommentType != 4 &&
           record.CommentType != 5 && InDepthWindow(top_, bottom, record.RecDepth1, record.RecDepth2);
}

int TOverlayCollection::AddWidth(std::size_t index, const tagImageWidth& record, int link)
{
    // 0 means the width was refused, and then no comment is attached.
    const int item = drawer_.AddWidth(AsInt(index), record, link);
    tagImageComment comment;
    if (item != 0 && record.CommentIndex != 0 &&
        front_.GetComment(static_cast<std::size_t>(record.CommentIndex), comment))
        drawer_.AddLinkedComment(item, record.CommentIndex, comment);
    return item;
}

int TOverlayCollection::AddDiscontinuity(std::size_t index, const tagImageDiscontinuity& record, int link)
{
    const int item = drawer_.AddDiscontinuity(AsInt(index), record, link);
    tagImageComment comment;
    if (record.CommentIndex != 0 && front_.GetComment(static_cast<std::size_t>(record.CommentIndex), comment))
        drawer_.AddLinkedComment(item, record.CommentIndex, comment);
    // The return value is ignored; it is -1 when the width has no item, for instance when it lies
    // outside the window.
    if (record.WidthIndex != 0)
        drawer_.PairWidth(AsInt(index), record.WidthIndex);
    return item;
}

// Records come by index from the depth index, ascending, and pass the same window tests as a
// walk over every record would: the same overlays in the same order.
void TOverlayCollection::CollectWidths(double bottom)
{
    for (std::size_t index : Candidates(kRecordWidths, bottom)) {
        // Checked before each read, so no record past the limit is even read.
        if (DrawerFull())
            return;
        tagImageWidth width;
        if (ReadWidth(index, bottom, width))
            AddWidth(index, width, LinkOf(kTargetWidth, index));
    }
}

void TOverlayCollection::CollectDiscontinuities(double bottom)
{
    for (std::size_t index : Candidates(kRecordDiscontinuities, bottom)) {
        if (DrawerFull())
            return;
        tagImageDiscontinuity record;
        if (ReadDiscontinuity(index, bottom, record))
            AddDiscontinuity(index, record, LinkOf(kTargetDiscontinuity, index));
    }
}

void TOverlayCollection::CollectComments(double bottom)
{
    for (std::size_t index : Candidates(kRecordComments, bottom)) {
        if (DrawerFull())
            return;
        tagImageComment comment;
        if (ReadComment(index, bottom, comment))
            drawer_.AddComment(AsInt(index), comment, LinkOf(kTargetComment, index));
    }
}

void TOverlayCollection::EachLinked(const TDepthSpan& range, const TLinkedRecords& visit)
{
    const TDataManager* data = front_.LoadedData();
    if (data == nullptr)
        return;
    // top_ is overwritten for the read tests; the next Collect sets it again from the view.
    top_ = range.First;
    const double bottom = range.Last;
    std::vector<char> paired;
    for (const TOverlayIndex::LinkTarget target : index_.LinkTargets(*data)) {
        const auto index = static_cast<std::size_t>(target.index);
        if (target.kind == kTargetDiscontinuity) {
            tagImageDiscontinuity record;
            if (ReadDiscontinuity(index, bottom, record))
                visit.Discontinuity(record);
        } else if (target.kind == kTargetWidth) {
            tagImageWidth record;
            // A width that AddWidth would refuse gets no label, so it is not measured.
            if (!ReadWidth(index, bottom, record) || !TDrawLines::TakesWidth(record))
                continue;
            if (paired.empty()) {
                // Which widths a discontinuity names, read once and only for a linked width.
                paired.assign(data->Widths->GetCount() + 1, 0);
                for (std::size_t i = 1; i <= data->Discontinuities->GetCount(); ++i) {
                    tagImageDiscontinuity pairing;
                    if (data->Discontinuities->GetDiscontinuityRecord(i, pairing) != 0 && pairing.WidthIndex > 0 &&
                        static_cast<std::size_t>(pairing.WidthIndex) < paired.size())
                        paired[static_cast<std::size_t>(pairing.WidthIndex)] = 1;
                }
            }
            // A width is measured as paired when any discontinuity names it.
            visit.Width(record, paired[index] != 0);
        } else if (target.kind == kTargetComment) {
            tagImageComment record;
            if (ReadComment(index, bottom, record))
                visit.Comment(record);
        }
    }
}
