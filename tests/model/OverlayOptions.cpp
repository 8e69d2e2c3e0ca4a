// Which overlays a paint admits and the Option menu's overlay switches.
#include "viewer/window/model/OverlayOptions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct WindowCase {
    double depth1, depth2;
    bool inside;
};

TEST(OverlayWindow, EitherEndInsideTheHalfOpenWindowCounts)
{
    const WindowCase cases[] = {
        {9.0, 10.5, true},    // first end above, second inside
        {10.5, 12.0, true},   // second end below
        {9.0, 12.0, false},   // the bar crosses the view, but neither end is in it
        {10.0, 10.0, true},   // the top belongs to the window
        {11.0, 11.0, false},  // the bottom does not
        {std::nan(""), 10.2, true},
    };
    for (const WindowCase& c : cases)
        EXPECT_EQ(InDepthWindow(10.0, 11.0, c.depth1, c.depth2), c.inside) << c.depth1 << " " << c.depth2;
}

TEST(OverlayWindow, TraceReachesTheWindowWithItsAmplitude)
{
    // Centre below the view, trace reaching into it.
    EXPECT_TRUE(TraceInDepthWindow(10.0, 11.0, 11.2, 0.3));
    EXPECT_FALSE(TraceInDepthWindow(10.0, 11.0, 11.4, 0.3));
    EXPECT_TRUE(TraceInDepthWindow(10.0, 11.0, 9.8, 0.2));
    EXPECT_FALSE(TraceInDepthWindow(10.0, 11.0, 9.7, 0.2));
    // A vertical plane (-1) a little below a two-metre view: its magnitude reaches in.
    EXPECT_TRUE(TraceInDepthWindow(10.0, 12.0, 11.5, -1.0));
    EXPECT_TRUE(TraceInDepthWindow(10.0, 11.0, 10.5, -1.0));
    EXPECT_FALSE(TraceInDepthWindow(10.0, 11.0, 12.5, -1.0));
}

TEST(OverlayWindow, OnlyTheFlatViewWithDataAndADocument)
{
    EXPECT_TRUE(OverlaysShown(0, true, true));
    EXPECT_FALSE(OverlaysShown(1, true, true));
    EXPECT_FALSE(OverlaysShown(2, true, true));
    EXPECT_FALSE(OverlaysShown(0, false, true));
    EXPECT_FALSE(OverlaysShown(0, true, false));
}

TEST(OverlaySwitches, ShowDataGreysTheOthersAndRestoresThemFromTheirMarks)
{
    TOverlaySwitches switches;
    EXPECT_TRUE(switches.ShowData());
    EXPECT_TRUE(switches.ShowWidth());
    EXPECT_FALSE(switches.ShowCuttingLine());
    EXPECT_TRUE(switches.ShowComment());
    EXPECT_TRUE(switches.DetailItemsEnabled());

    switches.ToggleShowCuttingLine();
    switches.ToggleShowComment();
    EXPECT_TRUE(switches.ShowCuttingLine());
    EXPECT_TRUE(switches.ShowCuttingLineChecked());
    EXPECT_FALSE(switches.ShowComment());
    EXPECT_FALSE(switches.ShowCommentChecked());

    switches.ToggleShowData();
    EXPECT_FALSE(switches.ShowData());
    EXPECT_FALSE(switches.ShowDataChecked());
    EXPECT_FALSE(switches.DetailItemsEnabled());
    EXPECT_FALSE(switches.ShowWidth());
    EXPECT_FALSE(switches.ShowCuttingLine());
    EXPECT_FALSE(switches.ShowComment());
    // The marks keep the user's choice while greyed.
    EXPECT_TRUE(switches.ShowWidthChecked());
    EXPECT_TRUE(switches.ShowCuttingLineChecked());
    EXPECT_FALSE(switches.ShowCommentChecked());

    switches.ToggleShowData();
    EXPECT_TRUE(switches.DetailItemsEnabled());
    EXPECT_TRUE(switches.ShowWidth());
    EXPECT_TRUE(switches.ShowCuttingLine());
    EXPECT_FALSE(switches.ShowComment());
}

TEST(OverlaySwitches, NotationAndBackgroundChoices)
{
    EXPECT_EQ(NotationForChoice(0), 5);
    EXPECT_EQ(NotationForChoice(1), 6);
    EXPECT_EQ(NotationForChoice(2), 7);
    EXPECT_EQ(NotationForChoice(9), 5);
    EXPECT_EQ(BackgroundForChoice(0).Image, platform::colors::Silver);
    EXPECT_EQ(BackgroundForChoice(0).Foreground, platform::colors::Black);
    EXPECT_EQ(BackgroundForChoice(1).Box, platform::colors::White);
    EXPECT_EQ(BackgroundForChoice(2).Image, platform::colors::Black);
    EXPECT_EQ(BackgroundForChoice(2).Foreground, platform::colors::White);
}

}  // namespace
