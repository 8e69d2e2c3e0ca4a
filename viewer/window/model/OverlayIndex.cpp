/*
 * Caches what lets a document's overlays be found quickly: depth spans of its discontinuities,
 * widths and comments, and a table of links keyed by target. Every query first calls Refresh,
 * which rebuilds everything when the document or any of its four record counts differs from the
 * last build. Each span list is sorted by shallow end and split into blocks of 64. Each block
 * keeps its deepest end and a running maximum, so a query skips blocks above the window by binary
 * search and stops at the first block starting below it. Record numbers are 1-based; link
 * positions are 0-based.
 */
#include "viewer/window/model/OverlayIndex.h"

#include <algorithm>
#include <cmath>

#include "viewer/document/DataManager.h"
#include "viewer/document/OverlayRecords.h"

namespace {

constexpr std::size_t kBlockSize = 64;

// The kind fills the high 32 bits and the index, as unsigned, the low 32, so keys sort by kind and
// then index. For example, kind 2 and index 5 give 2*2^32+5.
std::int64_t LinkKey(int targetKind, int targetIndex)
{
    return (static_cast<std::int64_t>(targetKind) << 32) | static_cast<std::uint32_t>(targetIndex);
}

}  // namespace

void TOverlayIndex::SpanList::Add(double a, double b, std::size_t index)
{
    // A NaN end never passes a window test; the other end alone decides.
    if (std::isnan(a))
        a = b;
    if (std::isnan(b))
        b = a;
    if (std::isnan(a))
        return;
    // Stored shallow end first, so spans given in either order behave the same.
    spans.push_back({std::min(a, b), std::max(a, b), static_cast<std::uint32_t>(index)});
}

void TOverlayIndex::SpanList::Finish()
{
    // Stable, so spans with equal shallow ends keep the order they were added in.
    std::stable_sort(spans.begin(), spans.end(), [](const Span& x, const Span& y) { return x.lo < y.lo; });
    blockDeepest.clear();
    deepestSoFar.clear();
    for (std::size_t start = 0; start < spans.size(); start += kBlockSize) {
        const std::size_t end = std::min(spans.size(), start + kBlockSize);
        double deepest = spans[start].hi;
        for (std::size_t i = start + 1; i < end; ++i)
            deepest = std::max(deepest, spans[i].hi);
        blockDeepest.push_back(deepest);
        // deepestSoFar never decreases, which the partition_point search in Query relies on.
        deepestSoFar.push_back(deepestSoFar.empty() ? deepest : std::max(deepestSoFar.back(), deepest));
    }
}

void TOverlayIndex::SpanList::Query(double top, double bottom, std::vector<std::size_t>& out) const
{
    // The blocks before the first that reaches the top hold nothing of the window.
    const auto first = std::partition_point(deepestSoFar.begin(), deepestSoFar.end(),
                                            [top](double deepest) { return !(deepest >= top); });
    // A span overlaps when lo < bottom and hi >= top, so a span ending exactly at the top counts
    // and one starting exactly at the bottom does not.
    for (auto block = static_cast<std::size_t>(first - deepestSoFar.begin()); block < blockDeepest.size(); ++block) {
        const std::size_t start = block * kBlockSize;
        // Spans are in lo order, so once a block's first span starts at or below the bottom, no
        // later span can overlap.
        if (!(spans[start].lo < bottom))
            break;
        // A block whose deepest end lies above the window is skipped, but later blocks may still
        // overlap.
        if (!(blockDeepest[block] >= top))
            continue;
        const std::size_t end = std::min(spans.size(), start + kBlockSize);
        for (std::size_t i = start; i < end && spans[i].lo < bottom; ++i)
            if (spans[i].hi >= top)
                out.push_back(spans[i].index);
    }
    // Sorting puts candidates in record order whatever their depths; anything already in out is
    // sorted in with them.
    std::sort(out.begin(), out.end());
}

void TOverlayIndex::Reset()
{
    built_ = false;
    signature_ = {};
    discontinuities_ = {};
    widths_ = {};
    comments_ = {};
    links_.clear();
}

TOverlayIndex::Signature TOverlayIndex::SignatureOf(const TDataManager& data)
{
    // The document's address and its four record counts; the index is rebuilt only when one of
    // these differs.
    return {&data, data.Discontinuities->GetCount(), data.Widths->GetCount(), data.Comments->GetCount(),
            data.Links->GetCount()};
}

void TOverlayIndex::Refresh(const TDataManager& data)
{
    const Signature signature = SignatureOf(data);
    if (built_ && signature == signature_)
        return;
    Reset();
    for (std::size_t i = 1; i <= signature.discontinuities; ++i) {
        tagImageDiscontinuity record;
        // A record the document does not return is left out of the index.
        if (data.Discontinuities->GetDiscontinuityRecord(i, record) == 0)
            continue;
        // The trace spans the centre plus and minus the amplitude's magnitude.
        const double reach = std::fabs(record.Amplitude);
        // For example, depth 100 with amplitude -0.3 gives the span 99.7..100.3.
        discontinuities_.Add(record.RecDepth - reach, record.RecDepth + reach, i);
    }
    for (std::size_t i = 1; i <= signature.widths; ++i) {
        tagImageWidth record;
        if (data.Widths->GetWidth(i, record) != 0)
            widths_.Add(record.RecDepth1, record.RecDepth2, i);
    }
    for (std::size_t i = 1; i <= signature.comments; ++i) {
        tagImageComment record;
        if (data.Comments->GetComment(i, record) != 0)
            comments_.Add(record.RecDepth1, record.RecDepth2, i);
    }
    // Each list is sorted and blocked only after all its spans are added; Query needs this step.
    discontinuities_.Finish();
    widths_.Finish();
    comments_.Finish();
    for (std::size_t i = 1; i <= signature.links; ++i) {
        tagImageLink link;
        if (data.Links->GetLink(i, link) != 0)
            links_.push_back({LinkKey(link.TargetKind, link.TargetIndex), static_cast<int>(i - 1)});
    }
    // Stable, so the first link of each target stays first among its equals.
    std::stable_sort(links_.begin(), links_.end(), [](const LinkPosition& a, const LinkPosition& b) { return a.key < b.key; });
    // Stored only after the rebuild, so the next call with the same document and counts returns at
    // the top.
    signature_ = signature;
    built_ = true;
}

std::vector<std::size_t> TOverlayIndex::Candidates(const TDataManager& data, int kind, double top, double bottom)
{
    Refresh(data);
    std::vector<std::size_t> found;
    switch (kind) {
    // Any other kind gives an empty list.
    case kRecordDiscontinuities: discontinuities_.Query(top, bottom, found); break;
    case kRecordWidths: widths_.Query(top, bottom, found); break;
    case kRecordComments: comments_.Query(top, bottom, found); break;
    default: break;
    }
    return found;
}

int TOverlayIndex::FindLink(const TDataManager& data, int targetKind, int targetIndex)
{
    Refresh(data);
    const std::int64_t key = LinkKey(targetKind, targetIndex);
    // lower_bound finds the first equal key, which after the stable sort is the lowest-numbered
    // link to that target.
    const auto found = std::lower_bound(links_.begin(), links_.end(), key,
                                        [](const LinkPosition& link, std::int64_t k) { return link.key < k; });
    // -1 when no link has this target.
    return found != links_.end() && found->key == key ? found->position : -1;
}

std::vector<TOverlayIndex::LinkTarget> TOverlayIndex::LinkTargets(const TDataManager& data)
{
    Refresh(data);
    std::vector<LinkTarget> targets;
    for (std::size_t i = 0; i < links_.size(); ++i) {
        // Equal keys sit next to each other after the sort, so each target is listed once, in key
        // order.
        if (i > 0 && links_[i].key == links_[i - 1].key)
            continue;
        // Splits the key back into the kind from the high half and the low half read as a signed
        // index.
        targets.push_back({static_cast<int>(links_[i].key >> 32), static_cast<int>(static_cast<std::uint32_t>(links_[i].key))});
    }
    return targets;
}
