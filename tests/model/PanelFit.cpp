// The left column's hand-placed texts in a wider font: controls grow by what their texts need,
// what follows moves right, and the column widens to its rightmost text.
#include "viewer/window/model/PanelFit.h"

#include "MetreViews.h"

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

// A reading as wide as it has characters.
int Characters(const std::string& text)
{
    return static_cast<int>(text.size());
}

std::string Widest(const TImageView& view, const tagMoxImageHeader& header)
{
    return WidestReadingOverZooms({view, header, std::nullopt}, Characters);
}

// The digits a reading shows after the point of its depth.
int Decimals(const std::string& reading)
{
    return static_cast<int>(reading.find('m') - reading.find('.') - 1);
}

// The room for the readings is the same at every zoom step: at 2/1 a pixel is 0.25 mm, and
// the last view of a metre to 9,999.999 m reads on past 10,000 m.
TEST(ReadingRoom, IsTheSameAtEveryZoomStep)
{
    for (const double top : {10.0, 9998.999}) {
        const tagMoxImageHeader header = Metre(top);
        const std::string room = Widest(View(1), header);
        EXPECT_EQ(Decimals(room), 5) << room;
        EXPECT_EQ(room.substr(0, 6), top < 100 ? "10.000" : "10000.") << room;
        for (const int zoomStep : {0, 2, 3})
            EXPECT_EQ(Widest(View(zoomStep), header), room) << top << " m, zoom step " << zoomStep;
    }
}

// Only the zoom steps the commands reach count: without 2/1 the widest reading is that of 1/1 or
// 1/5 (0.5 and 2.5 mm a pixel), a document's zoom of 1/2 reads whole millimetres, and the 3D
// views read nothing.
TEST(ReadingRoom, CoversTheZoomStepsTheCommandsReach)
{
    struct Case {
        const char* name;
        TImageView view;
        int decimals;
    };
    const Case cases[] = {
        {"every step", View(1), 5},
        {"2/1 forbidden", View(1, false), 4},
        {"fixed at 1/2", View(2, true, 0, 0, 2), 3},
    };
    for (const Case& row : cases)
        EXPECT_EQ(Decimals(Widest(row.view, Metre(10.0))), row.decimals) << row.name;
    EXPECT_EQ(Widest(View(1, true, 0, 1), Metre(10.0)), "");
}

}  // namespace
