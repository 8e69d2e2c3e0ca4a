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

// The main window's tool bar as it stands without the hidden inner-wall button: three buttons, a
// separator, two, a separator that ends the first row, then two buttons, a separator and two.
const std::vector<TToolItem> kToolBar = {{27}, {27}, {27}, {8, true}, {27}, {27}, {8, true, true},
                                         {27}, {27}, {8, true},       {27}, {27}};

// Rows as wide as the design's keep its two rows; narrower ones wrap before the button that would
// reach past their end, or at a separator that does not fit, which then ends its row, so that no
// row starts with a gap.
TEST(ToolRows, WrapWhereARowDoesNotFit)
{
    struct Case {
        int rowWidth;
        std::vector<TToolPlace> places;
    };
    const Case cases[] = {
        {151, {{0, 0}, {0, 27}, {0, 54}, {0, 81}, {0, 89}, {0, 116}, {0, 143},
               {1, 0}, {1, 27}, {1, 54}, {1, 62}, {1, 89}}},
        // The column at its least, 100 pixels.
        {92, {{0, 0}, {0, 27}, {0, 54}, {0, 81}, {1, 0}, {1, 27}, {1, 54},
              {2, 0}, {2, 27}, {2, 54}, {2, 62}, {3, 0}}},
        {85, {{0, 0}, {0, 27}, {0, 54}, {0, 81}, {1, 0}, {1, 27}, {1, 54},
              {2, 0}, {2, 27}, {2, 54}, {3, 0}, {3, 27}}},
        // Narrower than a button: one a row.
        {20, {{0, 0}, {1, 0}, {2, 0}, {2, 27}, {3, 0}, {4, 0}, {4, 27},
              {5, 0}, {6, 0}, {6, 27}, {7, 0}, {8, 0}}},
    };
    for (const Case& row : cases)
        EXPECT_EQ(WrapToolRows(kToolBar, row.rowWidth), row.places) << row.rowWidth;
}

// A reading as wide as it has characters.
int Characters(const std::string& text)
{
    return static_cast<int>(text.size());
}

std::string Widest(const TImageReach& reach)
{
    return WidestReadingReached(ViewsReached(reach), reach.Header.ExpandMode, Characters);
}

// The digits a reading shows after the point of its depth.
int Decimals(const std::string& reading)
{
    return static_cast<int>(reading.find('m') - reading.find('.') - 1);
}

// The room for the readings is that of the finest rows any arrangement reads, whichever the view
// stands in: at 2/1 a pixel is 0.25 mm, in pixel mode at 2/1 a line of 0.25 mm takes two pixels;
// the last views of a metre to 9,999.999 m read on past 10,000 m.
TEST(ReadingRoom, IsTheWidestOfEveryArrangement)
{
    struct Case {
        const char* name;
        TImageReach reach;
        const char* start;
        int decimals;
    };
    const Case cases[] = {
        {"1 mm lines at 10 m", Reach(Metre(10.0)), "10.0", 5},
        {"1 mm lines to 9,999.999 m", Reach(Metre(9998.999)), "10000.", 5},
        {"0.25 mm lines", Reach(Metre(10.0, 25)), "10.0", 6},
        // Pixel mode cannot zoom such an image to 2/1: 1/1 reads 2.5 mm lines at 0.5 mm rows.
        {"1441 pixels a turn", Reach(Metre(10.0, 250, 1441)), "10.0", 5},
        {"fixed at 1/2", Reach(Metre(10.0), 880, TZoomLock{2, 2}), "10.0", 3},
    };
    for (const Case& row : cases) {
        const std::string room = Widest(row.reach);
        EXPECT_EQ(Decimals(room), row.decimals) << row.name << ": " << room;
        EXPECT_EQ(room.substr(0, std::string(row.start).size()), row.start) << row.name << ": " << room;
    }
}

// A taller window shows rows past the end of a 99.6-99.7 m image: the room holds their readings
// of 100 m as soon as the window can be that tall (a digit before the point ranked first).
TEST(ReadingRoom, HoldsTheRowsOfTheTallestWindow)
{
    tagMoxImageHeader header = Metre(99.6);
    header.RecEnd = 99.7;
    const auto widest = [&](int tallest) {
        const TImageReach reach = Reach(header, tallest);
        return WidestReadingReached(ViewsReached(reach), header.ExpandMode, [](const std::string& text) {
            return static_cast<int>(text.find('.') * 100 + text.size());
        });
    };
    EXPECT_EQ(widest(120).substr(0, 3), "99.");
    EXPECT_EQ(widest(1560).substr(0, 4), "100.");
}

}  // namespace
