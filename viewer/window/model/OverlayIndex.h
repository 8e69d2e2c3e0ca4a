#pragma once
// Where the loaded document's discontinuities, widths and comments lie in depth, and which
// records its links target, so that a paint fetches only the records that can reach its depth
// window instead of every record of the document. Read once per document.

#include <cstddef>
#include <cstdint>
#include <vector>

class TDataManager;

class TOverlayIndex {
public:
    // Forgets the document; the next query reads it again.
    void Reset();
    // 1-based indices, ascending, of the records of `kind` (kRecordDiscontinuities, kRecordWidths,
    // kRecordComments) whose depth span meets top..bottom: every record that the collection's
    // window tests admit, and a few more.
    std::vector<std::size_t> Candidates(const TDataManager& data, int kind, double top, double bottom);
    // 0-based position of the first link to the target, or -1 (as the link list's FindLink).
    int FindLink(const TDataManager& data, int targetKind, int targetIndex);
    // Every record some link targets, once each, as its target kind (kTargetWidth,
    // kTargetDiscontinuity, kTargetComment or another the document names) and 1-based index.
    struct LinkTarget {
        int kind = 0;
        int index = 0;
    };
    std::vector<LinkTarget> LinkTargets(const TDataManager& data);

private:
    struct Span {
        double lo = 0.0;
        double hi = 0.0;
        std::uint32_t index = 0;
    };
    // Spans sorted by their shallow end, with the deepest end of each block of them and of all
    // the blocks up to each.
    struct SpanList {
        std::vector<Span> spans;
        std::vector<double> blockDeepest;
        std::vector<double> deepestSoFar;
        void Add(double a, double b, std::size_t index);
        void Finish();
        void Query(double top, double bottom, std::vector<std::size_t>& out) const;
    };
    struct LinkPosition {
        std::int64_t key = 0;
        int position = 0;
    };
    struct Signature {
        const TDataManager* data = nullptr;
        std::size_t discontinuities = 0;
        std::size_t widths = 0;
        std::size_t comments = 0;
        std::size_t links = 0;
        friend bool operator==(const Signature&, const Signature&) = default;
    };

    static Signature SignatureOf(const TDataManager& data);
    void Refresh(const TDataManager& data);

    bool built_ = false;
    Signature signature_;
    SpanList discontinuities_;
    SpanList widths_;
    SpanList comments_;
    std::vector<LinkPosition> links_;  // sorted by key, first position of each target
};
