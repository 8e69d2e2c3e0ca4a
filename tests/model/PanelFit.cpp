// The left column's hand-placed texts in a wider font: controls grow by what their texts need,
// what follows moves right, and the column widens to its rightmost text.
#include "viewer/window/model/PanelFit.h"

#include <gtest/gtest.h>

namespace {

// The colour row of the information panel: caption, box, caption, box, caption, box.
const std::vector<TRowControl> kColourRow = {{8, 0}, {24, 18}, {56, 0}, {72, 18}, {104, 0}, {116, 18}};

std::vector<int> Lefts(const std::vector<TRowControl>& row)
{
    std::vector<int> lefts;
    for (const TRowControl& control : row)
        lefts.push_back(control.Left);
    return lefts;
}

std::vector<int> Widths(const std::vector<TRowControl>& row)
{
    std::vector<int> widths;
    for (const TRowControl& control : row)
        widths.push_back(control.Width);
    return widths;
}

TEST(PanelFit, RowKeepsItsDesignWhereTheTextsFit)
{
    const std::vector<TRowControl> placed = FitRow(kColourRow, {8, 14, 8, 7, 8, 18}, 4);
    EXPECT_EQ(Lefts(placed), (std::vector<int>{8, 24, 56, 72, 104, 116}));
    EXPECT_EQ(Widths(placed), (std::vector<int>{8, 18, 8, 18, 8, 18}));
}

TEST(PanelFit, GrownBoxPushesWhatFollowsByJustWhatItNeeds)
{
    struct Row {
        std::vector<int> needed;
        std::vector<int> lefts, widths;
    };
    const Row rows[] = {
        // "+12" in the red box: it grows, the green caption still has room.
        {{8, 23, 8, 7, 8, 7}, {8, 24, 56, 72, 104, 116}, {8, 23, 8, 18, 8, 18}},
        // A red box reaching past the green caption moves the rest of the row.
        {{8, 40, 8, 7, 8, 7}, {8, 24, 68, 80, 104, 116}, {8, 40, 8, 18, 8, 18}},
        // Every box wide: each pushes the next.
        {{8, 40, 8, 40, 8, 40}, {8, 24, 68, 80, 124, 136}, {8, 40, 8, 40, 8, 40}},
        // A caption wider than its design room pushes its box.
        {{20, 7, 8, 7, 8, 7}, {8, 32, 56, 72, 104, 116}, {20, 18, 8, 18, 8, 18}},
    };
    for (const Row& row : rows) {
        const std::vector<TRowControl> placed = FitRow(kColourRow, row.needed, 4);
        EXPECT_EQ(Lefts(placed), row.lefts) << row.needed[1];
        EXPECT_EQ(Widths(placed), row.widths) << row.needed[1];
    }
}

TEST(PanelFit, ValueMovesClearOfALongCaption)
{
    // "Depth" at 8 with its value designed at 40.
    EXPECT_EQ(FitRow({{8, 0}, {40, 0}}, {28, 140}, 4)[1].Left, 40);
    EXPECT_EQ(FitRow({{8, 0}, {40, 0}}, {31, 140}, 4)[1].Left, 43);
}

}  // namespace
