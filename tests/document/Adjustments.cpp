/*
 * Tests the depth-adjust and direction-adjust managers and the data manager's vertical depth. Each
 * depth case is checked in both directions, so RecordToAdjusted and AdjustedToRecord must invert
 * each other. Linear mode turns one pair into a Scale and Offset. Direction records apply from
 * their depth downward, and their adjusted depths are refreshed for a depth window.
 */
#include "viewer/document/DataManager.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

void AddPairs(TDepthAdjustManager& depth, std::initializer_list<tagDepthPair> pairs)
{
    for (const auto& pair : pairs)
        depth.Pairs->Add(&pair);
}

TEST(DepthAdjust, NoPairConvertsNothing)
{
    TDepthAdjustManager depth(nullptr);
    depth.SetRange(0, 30);
    for (int linear : {0, 1}) {
        depth.LinearOnly = linear;
        EXPECT_EQ(depth.RecordToAdjusted(12.5), 12.5);
        EXPECT_EQ(depth.AdjustedToRecord(12.5), 12.5);
    }
}

TEST(DepthAdjust, PiecewiseWithTaperedEnds)
{
    TDepthAdjustManager depth(nullptr);
    AddPairs(depth, {{10, 10.5}, {20, 20.5}});
    depth.SetRange(0, 30);
    const struct {
        double record;
        double adjusted;
    } cases[] = {{15, 15.5}, {10, 10.5}, {5, 5.25}, {25, 25.25}, {30, 30}, {0, 0}, {20, 20.5}};
    for (const auto& c : cases) {
        EXPECT_NEAR(depth.RecordToAdjusted(c.record), c.adjusted, 1e-9) << c.record;
        EXPECT_NEAR(depth.AdjustedToRecord(c.adjusted), c.record, 1e-9) << c.adjusted;
    }
}

TEST(DepthAdjust, RangeEndingInsideThePairsShifts)
{
    TDepthAdjustManager depth(nullptr);
    AddPairs(depth, {{10, 10.5}, {20, 21}});
    depth.SetRange(0, 15);
    // The range ends at 15, inside the pairs, so nothing tapers below the last pair. Its shift of
    // 1 holds on, taking 25 to 26 and, backwards, 25 to 24.
    EXPECT_NEAR(depth.AdjustedToRecord(25), 24, 1e-9);
    EXPECT_NEAR(depth.RecordToAdjusted(25), 26, 1e-9);
}

TEST(DepthAdjust, LinearMode)
{
    const double s = 3.0;
    TDepthAdjustManager depth(nullptr);
    depth.LinearOnly = 1;
    AddPairs(depth, {{s + 10, s + 12}});
    depth.SetRange(s, 50);
    // Scale is (15 - 3) / (13 - 3) = 1.2 and Offset is the range start 3, so record 8 maps to 3 +
    // 5 × 1.2 = 9.
    EXPECT_NEAR(depth.Scale, 1.2, 1e-12);
    EXPECT_EQ(depth.Offset, s);
    EXPECT_NEAR(depth.RecordToAdjusted(s + 5), s + 6, 1e-9);
    EXPECT_NEAR(depth.AdjustedToRecord(s + 6), s + 5, 1e-9);

    // A pair at the range start leaves nothing to divide by. Scale is 0, every record depth maps
    // to the pair's 5, and adjusted depths pass back unchanged.
    TDepthAdjustManager pinned(nullptr);
    pinned.LinearOnly = 1;
    AddPairs(pinned, {{s, s + 2}});
    pinned.SetRange(s, 50);
    EXPECT_EQ(pinned.Scale, 0.0);
    EXPECT_EQ(pinned.RecordToAdjusted(17), s + 2);
    EXPECT_EQ(pinned.AdjustedToRecord(17), 17);
}

TEST(DepthAdjust, SortedPairsGiveTheSameAnswersAsFileOrder)
{
    TDepthAdjustManager sorted(nullptr);
    AddPairs(sorted, {{10, 10.5}, {20, 20.5}, {25, 25.1}});
    sorted.SetRange(0, 30);
    TDepthAdjustManager shuffled(nullptr);
    AddPairs(shuffled, {{25, 25.1}, {10, 10.5}, {20, 20.5}});
    shuffled.Pairs->Sort();
    shuffled.SetRange(0, 30);
    // The sweep runs past the range end to 31, so the behaviour beyond the end is compared too.
    for (double x = 0; x <= 31; x += 0.5) {
        EXPECT_DOUBLE_EQ(shuffled.RecordToAdjusted(x), sorted.RecordToAdjusted(x)) << x;
        EXPECT_DOUBLE_EQ(shuffled.AdjustedToRecord(x), sorted.AdjustedToRecord(x)) << x;
    }
}

TEST(DirectionAdjust, RecordInForce)
{
    TDirectionAdjustManager directions(nullptr);
    const tagDirectionRecord first{10, 10, 45, -80, 0};
    const tagDirectionRecord second{20, 20, 90, -70, 0};
    directions.Records->Add(&second);
    directions.Records->Add(&first);
    directions.Records->Sort();
    const struct {
        double depth;
        double direction;
        double inclination;
    } cases[] = {{5, 0, -90}, {10, 45, -80}, {15, 45, -80}, {20, 90, -70}, {50, 90, -70}, {9.99999999, 45, -80}};
    for (const auto& c : cases) {
        const tagHoleDirection hole = directions.GetDirectionAt(c.depth);
        EXPECT_EQ(hole.Direction, c.direction) << c.depth;
        EXPECT_EQ(hole.Inclination, c.inclination) << c.depth;
    }
    // GetRecord counts from 1. Index 0 and index 3 both return 0 and leave the output as it was.
    tagDirectionRecord record{1, 2, 3, 4, 5};
    EXPECT_EQ(directions.GetRecord(0, record), 0u);
    EXPECT_EQ(directions.GetRecord(3, record), 0u);
    EXPECT_EQ(record.RecDepth, 1.0);
}

TEST(DirectionAdjust, RefreshFillsAdjustedDepths)
{
    TDataManager data;
    const tagDepthPair pair{15, 16};
    data.DepthAdjust->Pairs->Add(&pair);
    data.DepthAdjust->SetRange(0, 30);
    for (double depth : {5.0, 15.0, 25.0}) {
        const tagDirectionRecord record{depth, 0, 0, -90, 1};
        data.DirectionAdjust->Records->Add(&record);
    }
    std::size_t first = 0;
    std::size_t last = 0;
    // With the pair 15→16, the window 10–20 reports the record at 5 as first and the one at 15 as
    // last. That last record gets 16, while the record at 25 keeps 0.
    EXPECT_EQ(data.DirectionAdjust->RefreshAdjustedDepths(10, 20, first, last), 1);
    EXPECT_EQ(first, 1u);  // the floor record of 10 m
    EXPECT_EQ(last, 2u);
    tagDirectionRecord record;
    data.DirectionAdjust->GetRecord(2, record);
    EXPECT_EQ(record.AdjDepth, 16.0);
    data.DirectionAdjust->GetRecord(3, record);
    EXPECT_EQ(record.AdjDepth, 0.0);
    EXPECT_EQ(data.DirectionAdjust->RefreshAdjustedDepths(40, 50, first, last), 0);
}

TEST(VerticalDepth, FollowsTheDirectionRecords)
{
    TDataManager data;
    data.Information->Geometry.Height = 100;
    data.DepthRangeStart = 0;
    EXPECT_DOUBLE_EQ(data.GetVerticalDepth(5), 95);
    const tagDirectionRecord record{10, 10, 0, -45, 0};
    data.DirectionAdjust->Records->Add(&record);
    // The first 10 m are vertical. The next 10 m run at -45° and add 10·sin 45° ≈ 7.07 of drop
    // below the height of 100.
    EXPECT_NEAR(data.GetVerticalDepth(20), 100 - 10 - 10 * std::sin(M_PI / 4), 1e-9);
}

}  // namespace
