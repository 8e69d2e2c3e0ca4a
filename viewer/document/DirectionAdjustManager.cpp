/*
 * Looks up the borehole direction in force at a record depth and keeps each record's adjusted
 * depth in step with the owner's depth adjustment. Records must be sorted by RecDepth for Find.
 * RefreshAdjustedDepths needs the owner's DepthAdjust pairs sorted and ranged first. MarkEnds then
 * flags records lying exactly on the range ends.
 */
#include "viewer/document/DirectionAdjustManager.h"

#include "viewer/document/DataManager.h"

TDirectionAdjustManager::TDirectionAdjustManager(TDataManager* owner)
    : DataManager(owner),
      Records(std::make_unique<TStaticListSortDouble>(sizeof(tagDirectionRecord), kListMaximum, kListInitial,
                                                      kListStep, 0))
{
}

void TDirectionAdjustManager::SetRange(double start, double end)
{
    RangeStart = start;
    RangeEnd = end;
}

std::size_t TDirectionAdjustManager::GetRecord(std::size_t index, tagDirectionRecord& record) const
{
    if (index == 0 || index > GetCount())
        return 0;
    return Records->Get(index, &record);
}

tagHoleDirection TDirectionAdjustManager::GetDirectionAt(double depth) const
{
    // The tolerance is negative, so a depth up to 1e-7 shallower than a record still takes that
    // record. Above the first record, the default vertical downward hole is returned.
    constexpr double tolerance = -1e-7;
    const std::size_t count = GetCount();
    if (count == 0)
        return {};
    const std::size_t i = Records->Find(depth);
    tagDirectionRecord record;
    // When Find gives 0, the last record applies.
    if (i == 0) {
        Records->Get(count, &record);
        return {record.Direction, record.Inclination};
    }
    Records->Get(i, &record);
    if (depth - record.RecDepth > tolerance)
        return {record.Direction, record.Inclination};
    if (i == 1)
        return {};
    Records->Get(i - 1, &record);
    return {record.Direction, record.Inclination};
}

int TDirectionAdjustManager::RefreshAdjustedDepths(double from, double to, std::size_t& first, std::size_t& last)
{
    std::size_t i = Records->Find(from);
    if (i == 0)
        return 0;
    first = i;
    const std::size_t count = GetCount();
    for (; i <= count; ++i) {
        tagDirectionRecord record;
        Records->Get(i, &record);
        if (record.RecDepth > to) {
            // If the record at `first` already lies below `to`, last ends one less than first.
            last = i - 1;
            return 1;
        }
        record.AdjDepth = DataManager->DepthAdjust->RecordToAdjusted(record.RecDepth);
        Records->Set(i, &record);
    }
    last = count;
    return 1;
}

void TDirectionAdjustManager::MarkEnds()
{
    const std::size_t count = GetCount();
    if (count == 0)
        return;
    tagDirectionRecord record;
    Records->Get(1, &record);
    if (record.RecDepth == RangeStart)
        StartPinned = 1;
    Records->Get(count, &record);
    if (record.RecDepth == RangeEnd)
        EndPinned = 1;
}
