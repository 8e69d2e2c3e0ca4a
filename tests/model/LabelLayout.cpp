// The label column's layout: wanted rows, collisions, push-down and push-up, further rows.
#include "viewer/window/model/LabelLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace {

// With 14 pixels a metre and rows of 14 pixels, a label at g + 3.6 metres wants row g.
double DepthForRow(int row)
{
    return row + 3.6;
}

TLabelGeometry Geometry(int rows)
{
    return {0.0, 100.0, 14.0, 14, rows, false};
}

struct LayoutCase {
    std::string name;
    int rows;
    std::vector<TLabelRequest> requests;
    std::vector<TLabelPlace> expected;  // in layout order
};

std::vector<LayoutCase> Cases()
{
    return {
        {"FreeRowsAreTaken", 10, {{DepthForRow(2), 1}, {DepthForRow(6), 1}}, {{0, 2}, {1, 6}}},
        {"CoincidingRowsSecondGoesBelow", 10, {{DepthForRow(3), 1}, {DepthForRow(3) + 0.01, 1}}, {{0, 3}, {1, 4}}},
        {"ShallowestFirstWhateverTheOrder", 10, {{DepthForRow(5), 1}, {DepthForRow(5) - 0.01, 1}}, {{1, 5}, {0, 6}}},
        {"AtTheBottomTheBlockAboveMovesUp", 5,
         {{DepthForRow(4), 1}, {DepthForRow(4) + 0.1, 1}, {DepthForRow(4) + 0.2, 1}},
         {{0, 2}, {1, 3}, {2, 4}}},
        {"WantedRowsAboveTheTopClampToRowZero", 10, {{-5.0, 1}, {-4.0, 1}}, {{0, 0}, {1, 1}}},
        {"FurtherRowsPushTheNextLabelDown", 12, {{DepthForRow(2), 5}, {DepthForRow(3), 1}}, {{0, 2}, {1, 7}}},
        {"TwelveRowsReserveNine", 20, {{DepthForRow(0), 12}, {DepthForRow(1), 1}}, {{0, 0}, {1, 9}}},
        {"FurtherRowAtTheBottomPushesUp", 6, {{DepthForRow(4), 2}, {DepthForRow(5), 1}}, {{0, 3}, {1, 5}}},
        {"NoFurtherRowsWhenEveryRowIsTaken", 2, {{DepthForRow(0), 3}, {DepthForRow(1), 1}}, {{0, 0}, {1, 1}}},
        {"OnlyAsManyLabelsAsRows", 2, {{DepthForRow(0), 1}, {DepthForRow(0), 1}, {DepthForRow(0), 1}}, {{0, 0}, {1, 1}}},
        // The selection sort swaps: of equal depths the later one can come first.
        {"EqualDepthsFollowTheSelectionSort", 10, {{5.0, 1}, {5.0, 1}, {1.0, 1}}, {{2, 0}, {1, 1}, {0, 2}}},
        {"NoRowsNoLabels", 0, {{DepthForRow(0), 1}}, {}},
    };
}

class LabelLayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(LabelLayoutTable, PlacesLabels)
{
    const LayoutCase& layout = GetParam();
    const std::vector<TLabelPlace> places = LayoutLabels(layout.requests, Geometry(layout.rows));
    ASSERT_EQ(places.size(), layout.expected.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].Request, layout.expected[i].Request) << "label " << i;
        EXPECT_EQ(places[i].FirstRow, layout.expected[i].FirstRow) << "label " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelLayoutTable, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(LabelLayout, ReverseSortsDeepestFirstAndMeasuresFromTheBottom)
{
    const TLabelGeometry geometry{0.0, 20.0, 14.0, 14, 10, true};
    // From the bottom (20 m) a label at 20 - 5.6 wants row 2.
    const auto places = LayoutLabels({{20.0 - DepthForRow(6), 1}, {20.0 - DepthForRow(2), 1}}, geometry);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].Request, 1);
    EXPECT_EQ(places[0].FirstRow, 2);
    EXPECT_EQ(places[1].FirstRow, 6);
}

TEST(LabelLayout, RowsAreCappedSoThatEveryRowStaysInTheTable)
{
    EXPECT_EQ(LabelRowCount(140, 14), 10);
    EXPECT_EQ(LabelRowCount(1'000'000, 14), kMaxLabelRows);
    EXPECT_EQ(LabelRowCount(100, 0), 0);
    EXPECT_EQ(LabelRowCount(-5, 14), 0);
    // Labels of nine rows at the very bottom of the tallest view, and a view taller than the
    // cap: every row stays inside the table (checked by the sanitizers) and labels keep order.
    std::vector<TLabelRequest> requests;
    for (int i = 0; i < 40; ++i)
        requests.push_back({1.0e6 + i, 9});
    const auto places = LayoutLabels(requests, Geometry(1000));
    ASSERT_EQ(places.size(), 40u);
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_GE(places[i].FirstRow, 0);
        EXPECT_LT(places[i].FirstRow, kMaxLabelRows);
        if (i > 0)
            EXPECT_GT(places[i].FirstRow, places[i - 1].FirstRow);
    }
}

TEST(LabelLayout, NaNDepthWantsTheFirstRow)
{
    const auto places = LayoutLabels({{std::nan(""), 1}}, Geometry(10));
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].FirstRow, 0);
}

}  // namespace

// The labels come in the order of a plain selection sort (for each position the first smallest
// of the rest swapped in), also with many equal depths, NaNs and signed zeros, either way round,
// and with fewer rows than labels.
TEST(LabelLayout, OrderIsTheSelectionSortsForAnyDepths)
{
    const double values[] = {0.0, -0.0, 1.5, 1.5, 2.0, -3.0, std::nan(""), INFINITY, -INFINITY};
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245U + 12345U;
        return (seed >> 16) & 0x7FFFU;
    };
    for (int round = 0; round < 200; ++round) {
        const bool reverse = round % 2 == 1;
        std::vector<TLabelRequest> requests(1 + next() % 120);
        for (TLabelRequest& request : requests)
            request.Depth = values[next() % std::size(values)];
        std::vector<int> expected(requests.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            expected[i] = static_cast<int>(i);
        auto before = [&](int a, int b) {
            return reverse ? requests[a].Depth > requests[b].Depth : requests[a].Depth < requests[b].Depth;
        };
        for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
            std::size_t best = i;
            for (std::size_t j = i + 1; j < expected.size(); ++j)
                if (before(expected[j], expected[best]))
                    best = j;
            std::swap(expected[i], expected[best]);
        }
        // Fewer rows than labels too: only the first labels are laid out.
        TLabelGeometry geometry = Geometry(round % 3 == 0 ? static_cast<int>(1 + next() % 60) : kMaxLabelRows);
        geometry.Reverse = reverse;
        const std::vector<TLabelPlace> places = LayoutLabels(requests, geometry);
        ASSERT_EQ(places.size(), std::min(requests.size(), static_cast<std::size_t>(geometry.Rows)));
        for (std::size_t i = 0; i < places.size(); ++i)
            ASSERT_EQ(places[i].Request, expected[i]) << "round " << round << ", label " << i;
    }
}
