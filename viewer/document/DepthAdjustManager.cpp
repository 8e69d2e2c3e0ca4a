/*
 * Maps record depth to adjusted depth and back through the depth pairs in Pairs. Between pairs,
 * both directions interpolate linearly. Beyond the first and last pair they taper toward the range
 * ends, where the correction falls to zero, unless the range end lies on the far side of the pair,
 * in which case the pair's offset carries on. With LinearOnly set, both use the line FitLinear
 * fits, which SetRange and MarkEnds refit, so the range must be set and Pairs sorted before any
 * conversion.
 */
#include "viewer/document/DepthAdjustManager.h"

#include <cmath>

namespace {

constexpr double tolerance = 1e-7;

// The straight line through (p, q) and (r, s), evaluated at v.
double Taper(double v, double p, double q, double r, double s)
{
    // Example: the line through (10, 12) and (20, 20) gives 16 at 15.
    return ((v - p) * s - (v - r) * q) / (r - p);
}

}  // namespace

TDepthAdjustManager::TDepthAdjustManager(TDataManager* owner)
    : DataManager(owner),
      Pairs(std::make_unique<TStaticListSortDouble>(sizeof(tagDepthPair), kListMaximum, kListInitial, kListStep, 0))
{
}

tagDepthPair TDepthAdjustManager::Pair(std::size_t index) const
{
    tagDepthPair pair;
    Pairs->Get(index, &pair);
    return pair;
}

void TDepthAdjustManager::SetRange(double start, double end)
{
    RangeStart = start;
    RangeEnd = end;
    FitLinear();
}

// Scale is a ratio of sums, not a least-squares slope: with RangeStart 0 and pairs (10, 11) and
// (20, 22), Offset is 0 and Scale is 33/30 = 1.1. A first pair at RangeStart sets Offset and adds
// nothing to the sums, so a lone pair there leaves Scale 0.
void TDepthAdjustManager::FitLinear()
{
    const std::size_t count = PairCount();
    if (count == 0)
        return;
    const tagDepthPair first = Pair(1);
    double sumX = 0.0;
    double sumY = 0.0;
    if (first.RecDepth == RangeStart) {
        Offset = first.AdjDepth;
    } else {
        Offset = RangeStart;
        sumX = first.RecDepth - RangeStart;
        sumY = first.AdjDepth - RangeStart;
    }
    for (std::size_t i = 2; i <= count; ++i) {
        const tagDepthPair pair = Pair(i);
        sumX += pair.RecDepth - RangeStart;
        sumY += pair.AdjDepth - Offset;
    }
    Scale = sumX != 0.0 ? sumY / sumX : sumY;
    FittedEnd = (RangeEnd - RangeStart) * Scale + Offset;
}

double TDepthAdjustManager::RecordToAdjusted(double x) const
{
    const std::size_t count = PairCount();
    if (count == 0)
        return x;
    if (LinearOnly != 0)
        return (x - RangeStart) * Scale + Offset;
    const double start = RangeStart;
    const double end = RangeEnd;
    const std::size_t i = Pairs->Find(x);
    if (i == 0) {
        const auto [a, b] = Pair(count);
        if (end < b || std::fabs(end - a) < tolerance)
            return x + (b - a);
        return Taper(x, a, b, end, end);
    }
    const auto [a, b] = Pair(i);
    if (i == 1) {
        if (std::fabs(x - a) < tolerance)
            return b;
        if (x < a) {
            if (b <= start)
                return x + (b - a);
            if (std::fabs(a - start) < tolerance)
                return a;
            return Taper(x, start, start, a, b);
        }
        if (count == 1) {
            if (end < b)
                return x + (b - a);
            if (std::fabs(a - end) < tolerance)
                return a;
            return Taper(x, a, b, end, end);
        }
        const auto [a2, b2] = Pair(2);
        if (std::fabs(a2 - a) < tolerance)
            return a;
        return Taper(x, a, b, a2, b2);
    }
    if (std::fabs(end - a) < tolerance || std::fabs(x - a) < tolerance || i == count)
        return b;
    const auto [a2, b2] = Pair(i + 1);
    // Example: pairs (10, 11) and (20, 23) map x = 15 to 17.
    return b + (b2 - b) * (x - a) / (a2 - a);
}

double TDepthAdjustManager::AdjustedToRecord(double y) const
{
    const std::size_t count = PairCount();
    if (count == 0)
        return y;
    if (LinearOnly != 0)
        return Scale == 0.0 ? y : (y - Offset) / Scale + RangeStart;
    const double start = RangeStart;
    const double end = RangeEnd;
    // Pairs are sorted by RecDepth, not AdjDepth, so Find cannot be used here. The walk stops at
    // the first pair whose AdjDepth is not below y.
    std::size_t i = 1;
    while (i <= count && Pair(i).AdjDepth < y)
        ++i;
    if (i > count) {
        const auto [a, b] = Pair(count);
        if (end < a || std::fabs(end - b) < tolerance)
            return y + (a - b);
        return Taper(y, b, a, end, end);
    }
    const auto [a, b] = Pair(i);
    if (i == 1) {
        if (std::fabs(y - b) < tolerance)
            return a;
        if (a <= start || start == b)
            return y + (a - b);
        return Taper(y, start, start, b, a);
    }
    const auto [a0, b0] = Pair(i - 1);
    if (std::fabs(b0 - b) < tolerance)
        return a;
    return Taper(y, b0, a0, b, a);
}

// Pins are only set here, never cleared, and they need exact equality with the range ends.
void TDepthAdjustManager::MarkEnds()
{
    const std::size_t count = PairCount();
    if (count > 0) {
        if (Pair(1).RecDepth == RangeStart)
            StartPinned = 1;
        if (Pair(count).RecDepth == RangeEnd)
            EndPinned = 1;
    }
    FitLinear();
}
