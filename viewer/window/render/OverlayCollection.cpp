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

// Items that one linked record may add: a width with its comment and the discontinuity pairing it.
constexpr int kItemsOfALinkedRecord = 3;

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

// A full drawer refuses every further add and pairs nothing more (the records it refuses have
// no item to pair), so the rest of the window is not read.
bool TOverlayCollection::DrawerFull() const
{
    return drawer_.Count() >= TDrawLines::kMaxItems;
}

bool TOverlayCollection::ReadWidth(std::size_t index, double bottom, tagImageWidth& record)
{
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
    if (record.WidthIndex != 0)
        drawer_.PairWidth(AsInt(index), record.WidthIndex);
    return item;
}

// Records come by index from the depth index, ascending, and pass the same window tests as a
// walk over every record would: the same overlays in the same order.
void TOverlayCollection::CollectWidths(double bottom)
{
    for (std::size_t index : Candidates(kRecordWidths, bottom)) {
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

std::unordered_map<int, std::size_t> TOverlayCollection::PairingDiscontinuities()
{
    std::unordered_map<int, std::size_t> pairs;
    const TDataManager* data = front_.LoadedData();
    for (std::size_t index = data->Discontinuities->GetCount(); index >= 1; --index) {
        tagImageDiscontinuity record;
        if (data->Discontinuities->GetDiscontinuityRecord(index, record) != 0 && record.WidthIndex != 0)
            pairs[record.WidthIndex] = index;
    }
    return pairs;
}

void TOverlayCollection::CollectLinked(const TOverlayView& view, const std::function<void()>& drawBatch)
{
    drawer_.Clear();
    if (front_.LoadedData() == nullptr)
        return;
    top_ = view.CurrentDepth;
    autoScroll_ = false;
    const double bottom = view.CurrentDepth + view.ViewHeight * view.DepthStep / view.PixelsPerStep;
    auto makeRoom = [&] {
        if (drawer_.Count() > TDrawLines::kMaxItems - kItemsOfALinkedRecord) {
            drawBatch();
            drawer_.Clear();
        }
    };
    // Each record of a kind that is drawn in the window and carries a link, added with its link.
    const auto eachLinked = [&]<typename Record>(int kind, int target,
                                                 bool (TOverlayCollection::*read)(std::size_t, double, Record&),
                                                 const auto& add) {
        for (std::size_t index : Candidates(kind, bottom)) {
            Record record;
            const int link = (this->*read)(index, bottom, record) ? LinkOf(target, index) : -1;
            if (link < 0)
                continue;
            makeRoom();
            add(index, record, link);
        }
    };
    if (view.ShowWidth) {
        const std::unordered_map<int, std::size_t> pairs = PairingDiscontinuities();
        eachLinked(kRecordWidths, kTargetWidth, &TOverlayCollection::ReadWidth,
                   [&](std::size_t index, const tagImageWidth& width, int link) {
                       // Paired, its label moves further into the column, and so does its button.
                       const auto pair = pairs.find(AsInt(index));
                       tagImageDiscontinuity pairing;
                       if (AddWidth(index, width, link) != 0 && pair != pairs.end() &&
                           front_.LoadedData()->Discontinuities->GetDiscontinuityRecord(pair->second, pairing) != 0) {
                           drawer_.AddDiscontinuity(AsInt(pair->second), pairing, -1);
                           drawer_.PairWidth(AsInt(pair->second), AsInt(index));
                       }
                   });
    }
    eachLinked(kRecordDiscontinuities, kTargetDiscontinuity, &TOverlayCollection::ReadDiscontinuity,
               [&](std::size_t index, const tagImageDiscontinuity& record, int link) {
                   AddDiscontinuity(index, record, link);
               });
    if (view.ShowComment) {
        eachLinked(kRecordComments, kTargetComment, &TOverlayCollection::ReadComment,
                   [&](std::size_t index, const tagImageComment& comment, int link) {
                       drawer_.AddComment(AsInt(index), comment, link);
                   });
    }
    drawBatch();
    drawer_.Clear();
}
