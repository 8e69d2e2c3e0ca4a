#pragma once
// The document's discontinuities: a row table keyed by record depth whose value columns follow
// the custom columns of the template; the marker column's terms give the traces their pens.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "viewer/document/MoxTemplate.h"
#include "viewer/document/OverlayRecords.h"
#include "viewer/document/VirtualList.h"

class TDataManager;

// A pen of a classification term.
struct tagTermPen {
    std::int32_t Style = 0;
    std::int32_t Width = 1;
    std::int32_t Color = 0;
};

class TDiscontinuityManager {
public:
    explicit TDiscontinuityManager(TDataManager* owner);

    // Copies the template and builds an empty row table with one value column per custom
    // column (at most 31; later ones are ignored). True when the table was built.
    bool SetTemplate(const TMoxTemplate& templ);
    std::size_t GetCount() const { return Rows ? Rows->Count() : 0; }
    // 1 with the row (the linked width's value as WidthValue), or 0 outside 1..count.
    int GetDiscontinuity(std::size_t index, tagDiscontinuityRow& row);
    // The same for the record alone, without the value slots.
    int GetDiscontinuityRecord(std::size_t index, tagImageDiscontinuity& record) const;
    // The new row's position, 0 without a row table.
    std::size_t AddDiscontinuity(const tagDiscontinuityRow& row);
    // Updates the width link, the classification (and its pen), the value slots and the
    // comment link of row `index`; returns its position.
    std::size_t SetDiscontinuity(std::size_t index, const tagDiscontinuityRow& row);
    // Every row (the window does not filter); takes fresh copies of the records for the reads
    // that follow when the table changed since the last call.
    int GetRange(double top, double bottom, std::size_t& first, std::size_t& last);
    void SetRange(double start, double end);
    // Comment links at or after `position` move up one (a comment was inserted there).
    void ShiftCommentIndexes(std::int32_t position);

    // The pen of term `term` (0-based) of the marker column.
    tagTermPen PenFromTerm(std::int32_t term) const;

    // Adds a row as the document reader hands it: record and slots through the row pointers.
    std::size_t AddRow(const tagDiscontinuityRow& row);

    double RangeStart = 0.0;
    double RangeEnd = 0.0;
    TDataManager* DataManager;
    std::unique_ptr<TMoxTemplate> Template;
    // Written only through this manager, which keeps the record copies in step.
    std::unique_ptr<TVariableListSortDouble> Rows;
    std::int32_t ValueCount = 0;
    std::array<std::int32_t, 33> SlotTypes{};
    std::int32_t MarkerSlot = -1;
    std::int32_t MarkerColumn = -1;

private:
    // The row table's column destinations: the record, then the slots in order.
    std::array<void*, 34> Pointers(tagDiscontinuityRow& row) const;
    void ReadRow(std::size_t index, tagDiscontinuityRow& row) const;
    // The stored record alone, its slots left unread.
    void ReadRecord(std::size_t index, tagImageDiscontinuity& record) const;
    void WriteRow(std::size_t index, const tagDiscontinuityRow& row);
    void LinkedWidthValue(std::int32_t widthIndex, double& value) const;
    void RecordsChanged() { recordCopiesCurrent_ = false; }

    // The records in row order. The row table reaches a row by position through a walk over
    // its blocks, too slow for reading every record at every paint.
    std::vector<tagImageDiscontinuity> recordCopies_;
    bool recordCopiesCurrent_ = false;
};

// code + 1 when 0 <= code < limit, else 0.
std::int32_t CodeToTerm(std::int32_t code, std::int32_t limit);
