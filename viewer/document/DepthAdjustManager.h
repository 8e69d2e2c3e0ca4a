#pragma once
// Record depth against adjusted depth: piecewise linear between the document's depth pairs,
// tapering back to no correction towards the ends of the depth range, or one fitted line.

#include <cstdint>
#include <memory>

#include "viewer/document/VirtualList.h"

class TDataManager;

struct tagDepthPair {
    double RecDepth = 0.0;
    double AdjDepth = 0.0;
};

class TDepthAdjustManager {
public:
    explicit TDepthAdjustManager(TDataManager* owner);

    // Stores the document's depth range and fits the linear mode.
    void SetRange(double start, double end);
    void FitLinear();
    double RecordToAdjusted(double recordDepth) const;
    double AdjustedToRecord(double adjustedDepth) const;
    void MarkEnds();

    std::size_t PairCount() const { return Pairs->Count(); }
    tagDepthPair Pair(std::size_t index) const;  // 1..count

    TDataManager* DataManager;
    double Scale = 0.0;
    double RangeStart = 99999.999;
    double RangeEnd = -99999.999;
    std::int32_t StartPinned = 0;
    std::int32_t EndPinned = 0;
    double Offset = 0.0;
    double FittedEnd = 0.0;
    // tagDepthPair records keyed by RecDepth, ascending whenever a conversion runs.
    std::unique_ptr<TStaticListSortDouble> Pairs;
    std::int32_t LinearOnly = 0;
};
