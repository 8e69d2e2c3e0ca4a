#pragma once
// The borehole's direction records: from a record depth on, the hole runs in a direction with
// an inclination (-90 straight down, 90 straight up).

#include <cstdint>
#include <memory>

#include "viewer/document/VirtualList.h"

class TDataManager;

struct tagDirectionRecord {
    double RecDepth = 0.0;
    double AdjDepth = 0.0;
    double Direction = 0.0;
    double Inclination = 0.0;
    std::int32_t Mark = 0;
};

struct tagHoleDirection {
    double Direction = 0.0;
    double Inclination = -90.0;
};

class TDirectionAdjustManager {
public:
    explicit TDirectionAdjustManager(TDataManager* owner);

    void SetRange(double start, double end);
    std::size_t GetCount() const { return Records->Count(); }
    // The index, or 0 with nothing copied outside 1..count.
    std::size_t GetRecord(std::size_t index, tagDirectionRecord& record) const;
    // The record in force at the depth; a vertical downward hole above the first record.
    tagHoleDirection GetDirectionAt(double recordDepth) const;
    // Fills AdjDepth of the records from `from` to `to` through the owner's depth adjustment;
    // 0 (outputs untouched) when no record lies at or below `from`.
    int RefreshAdjustedDepths(double from, double to, std::size_t& first, std::size_t& last);
    void MarkEnds();

    double RangeStart = 99999.999;
    double RangeEnd = -99999.999;
    std::int32_t StartPinned = 0;
    std::int32_t EndPinned = 0;
    TDataManager* DataManager;
    // tagDirectionRecord records keyed by RecDepth, ascending whenever a lookup runs.
    std::unique_ptr<TStaticListSortDouble> Records;
};
