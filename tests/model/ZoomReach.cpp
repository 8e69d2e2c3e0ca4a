// The views of an open image at every zoom step the commands reach, and the view a file gets
// when it is opened.
#include "viewer/window/model/ZoomReach.h"

#include "MetreViews.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> Steps(const std::vector<TZoomViews>& zooms)
{
    std::vector<int> steps;
    for (const TZoomViews& zoom : zooms)
        steps.push_back(zoom.ZoomStep);
    return steps;
}

// Every step from 2/1 to 1/5 while 2/1 is allowed and no document fixed the zoom; whichever step
// the view stands at, the same.
TEST(ZoomReach, ZoomStepsAreThoseTheCommandsReach)
{
    EXPECT_EQ(Steps(ViewsOverZooms(View(1), Metre())), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Steps(ViewsOverZooms(View(3), Metre())), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Steps(ViewsOverZooms(View(1, false), Metre())), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Steps(ViewsOverZooms(View(2, true, 1, 0, 2), Metre())), (std::vector<int>{2}));
}

// At each step the views run from one starting at or above the image's top to one reaching its
// bottom; at 1/5 the metre fits one view, which starts at the top.
TEST(ZoomReach, ViewsRunFromTheImagesTopToItsBottom)
{
    for (const TZoomViews& zoom : ViewsOverZooms(View(1), Metre())) {
        const TViewLayout& layout = zoom.Layout;
        EXPECT_LE(zoom.FirstTop, 10.0) << zoom.ZoomStep;
        if (zoom.ZoomStep == 3) {
            EXPECT_FALSE(zoom.Scroll.has_value());
            EXPECT_EQ(zoom.FirstTop, 10.0);
            continue;
        }
        ASSERT_TRUE(zoom.Scroll.has_value()) << zoom.ZoomStep;
        EXPECT_EQ(zoom.Scroll->Grid.DepthAt(0), zoom.FirstTop);
        const double lastTop = zoom.Scroll->Grid.DepthAt(zoom.Scroll->LastPosition);
        EXPECT_LT(lastTop, 11.0) << zoom.ZoomStep;
        EXPECT_GE(lastTop + layout.ViewHeight / layout.PixelsPerMetre, 11.0) << zoom.ZoomStep;
    }
}

// A file clicked in the list is viewed as opening it will view it: a line step of 2.5 mm turns
// pixel mode on, more than 1440 pixels a turn in pixel mode forbid 2/1, 1440 or more the 3D views.
TEST(ZoomReach, FileOpenedNextIsViewedAsOpeningWillViewIt)
{
    struct Case {
        const char* name;
        TImageView current;
        tagMoxImageHeader header;
        int pixelMode, zoomStep, viewMode;
        bool zoom21Enabled;
    };
    const Case cases[] = {
        {"fine line step", View(0, true, 0, 1), Metre(), 0, 0, 1, true},
        {"coarse line step", View(1), Metre(10.0, 250), 1, 1, 0, true},
        {"1441 pixels a turn", View(0, true, 1), Metre(10.0, 100, 1441), 1, 1, 0, false},
        {"1440 pixels a turn in a 3D view", View(0, true, 1, 1), Metre(10.0, 100, 1440), 1, 0, 0, true},
    };
    for (const Case& row : cases) {
        const TImageView opened = ViewOnOpening(row.current, row.header);
        EXPECT_EQ(opened.Choices.PixelMode, row.pixelMode) << row.name;
        EXPECT_EQ(opened.Choices.ZoomStep, row.zoomStep) << row.name;
        EXPECT_EQ(opened.Choices.ViewMode, row.viewMode) << row.name;
        EXPECT_EQ(opened.Zoom21Enabled, row.zoom21Enabled) << row.name;
    }
}

}  // namespace
