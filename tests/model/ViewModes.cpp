/*
 * Checks the viewer window's mode decisions: when pixel mode starts, how an image's pixel count
 * limits zoom and views, how the document's pixel option code is parsed, how zoom steps and zoom
 * buttons follow clicks, which view menus are enabled, and how the window title reads. Each
 * function takes plain values and returns a value. Where the result is optional, an empty one
 * means there is nothing to change, as when no image is open or the clicked zoom does not apply.
 */
#include "viewer/window/model/ViewModes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ViewModes, PixelModeStartsAtTwoAndAHalfMillimetres)
{
    struct Row {
        int pixelMode, lineStep, expected;
    };
    // Scale mode switches to pixel mode once TagStep reaches 250 (2.5 mm): 249 and 0 stay in scale
    // mode, while 250 and 1000 switch.
    const Row rows[] = {{0, 249, 0}, {0, 250, 1}, {0, 1000, 1}, {0, 0, 0},
                        // Never switches back for a fine image.
                        {1, 50, 1}};
    for (const Row& r : rows) {
        tagMoxImageHeader header = DefaultMoxImageHeader();
        header.TagStep = r.lineStep;
        EXPECT_EQ(CheckPixelMode(r.pixelMode, header), r.expected) << r.lineStep;
    }
}

TEST(ViewModes, PixelLimitsOfLargeImages)
{
    struct Row {
        int pixelMode, pixels, zoom, view, lock;
        bool changed;
        int zoomAfter, viewAfter;
        bool zoom21, projection, zoomUp;
    };
    // Above 1440 pixels, 2/1 is disabled: zoom step 0 drops to 1/1, and the view goes back to
    // flat. At exactly 1440, 2/1 stays but the 3D views do not. Scale mode ignores the pixel
    // count. ZoomUp stays off at step 0, where there is nothing above, and under a lock.
    const Row rows[] = {
        {1, 1441, 0, 0, 0, true, 1, 0, false, false, true},
        {1, 1441, 2, 1, 0, true, 2, 0, false, false, true},
        // 1440 keeps 2/1 but not the 3D views.
        {1, 1440, 0, 2, 0, true, 0, 0, true, false, false},
        {1, 1440, 0, 0, 0, false, 0, 0, true, false, false},
        {1, 1439, 0, 1, 0, false, 0, 1, true, true, false},
        {0, 5000, 0, 1, 0, false, 0, 1, true, true, false},
        // A fixed zoom keeps ZoomUp off.
        {1, 720, 2, 0, 2, false, 2, 0, true, true, false},
        {1, 720, 2, 0, 0, false, 2, 0, true, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.pixels << " px, zoom " << r.zoom << " view " << r.view);
        // The fields in order are: image open, pixel mode, zoom step, view mode, lock and pixels a
        // turn.
        const auto limits = CheckPixelLimits({true, r.pixelMode, r.zoom, r.view, r.lock, r.pixels});
        ASSERT_TRUE(limits.has_value());
        EXPECT_EQ(limits->Changed, r.changed);
        EXPECT_EQ(limits->ZoomStep, r.zoomAfter);
        EXPECT_EQ(limits->ViewMode, r.viewAfter);
        EXPECT_EQ(limits->Zoom21Enabled, r.zoom21);
        EXPECT_EQ(limits->ProjectionEnabled, r.projection);
        EXPECT_EQ(limits->ZoomUpEnabled, r.zoomUp);
        EXPECT_EQ(limits->ScaleTypeChecked, r.pixelMode == 0);
    }
    // With no image open there is nothing to limit.
    EXPECT_FALSE(CheckPixelLimits({false, 1, 0, 1, 0, 5000}).has_value());
}

TEST(ViewModes, PixelOptionOfTheDocument)
{
    struct Row {
        const char* code;
        bool pixelMode;
        int lock;
        int zoom;  // -1 when no zoom is selected
    };
    // The prefix is matched case-insensitively and only at the very start. The digit after it
    // gives a lock of 1, 2 or 5 with zoom step 1, 2 or 3; anything after that digit is ignored.
    // Any other digit, or none, keeps pixel mode with no lock and no zoom.
    const Row rows[] = {
        {"PIXEL_PIXEL1", true, 1, 1},    {"PIXEL_PIXEL2", true, 2, 2},
        {"pixel_Pixel2", true, 2, 2},    {"PIXEL_PIXEL5 and more", true, 5, 3},
        {"PIXEL_PIXEL3", true, 0, -1},   {"PIXEL_PIXEL0", true, 0, -1},
        {"PIXEL_PIXEL", true, 0, -1},    {"PIXEL_PIXELX", true, 0, -1},
        {"PIXEL_PIXE", false, 0, -1},    {"", false, 0, -1},
        {" PIXEL_PIXEL2", false, 0, -1}, {"PIXEL-PIXEL2", false, 0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        const TPixelOption option = ParsePixelOption(r.code);
        EXPECT_EQ(option.PixelMode, r.pixelMode);
        EXPECT_EQ(option.PixelOptionLock, r.lock);
        EXPECT_EQ(option.ZoomStep.value_or(-1), r.zoom);
    }
}

TEST(ViewModes, ZoomUpAndDownSteps)
{
    struct Row {
        int tag;
        bool zoom21;
        int up, down;
    };
    // Steps run from 0 (2/1) to 3 (1/5). Zooming up from 1 reaches 0 only when 2/1 is allowed, up
    // from 0 stays at 0, and down from 3 stays at 3.
    const Row rows[] = {{0, true, 0, 1}, {1, true, 0, 2}, {1, false, 1, 2},
                        {2, false, 1, 3}, {3, true, 2, 3}};
    for (const Row& r : rows) {
        EXPECT_EQ(ZoomUpStep(r.tag, r.zoom21), r.up) << r.tag;
        EXPECT_EQ(ZoomDownStep(r.tag), r.down) << r.tag;
    }
}

TEST(ViewModes, ZoomClickButtons)
{
    struct Row {
        int step, current;
        bool zoom21, applies, up, down;
    };
    // Clicking the current step, or 2/1 while it is not allowed, changes nothing. Otherwise ZoomUp
    // is off at the top (step 0, or step 1 when 2/1 is not allowed), and ZoomDown is off at step
    // 3.
    const Row rows[] = {
        {1, 1, true, false, false, false},  // same step
        {0, 1, false, false, false, false}, // 2/1 not allowed
        {0, 1, true, true, false, true},
        {3, 1, true, true, true, false},
        {1, 2, true, true, true, true},
        {1, 2, false, true, false, true},   // 1/1 is the top without 2/1
        {2, 1, false, true, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.step << " from " << r.current << " 2/1 " << r.zoom21);
        const auto buttons = ZoomClickButtons(r.step, r.current, r.zoom21);
        ASSERT_EQ(buttons.has_value(), r.applies);
        if (buttons) {
            EXPECT_EQ(buttons->ZoomUpEnabled, r.up);
            EXPECT_EQ(buttons->ZoomDownEnabled, r.down);
        }
    }
}

TEST(ViewModes, ViewMenusFollowProjectionAndMode)
{
    // A first argument of false leaves the menus alone. With a true second argument, the flat view
    // offers auto scroll and the cylinder views offer rotation; with a false one, all three menus
    // are off.
    EXPECT_FALSE(UpdateViewMenus(false, true, 1).has_value());
    const auto flat = UpdateViewMenus(true, true, 0);
    ASSERT_TRUE(flat);
    EXPECT_FALSE(flat->Rotation);
    EXPECT_TRUE(flat->AutoScroll);
    EXPECT_TRUE(flat->CylinderViews);
    for (int mode : {1, 2}) {
        const auto cylinder = UpdateViewMenus(true, true, mode);
        ASSERT_TRUE(cylinder);
        EXPECT_TRUE(cylinder->Rotation);
        EXPECT_FALSE(cylinder->AutoScroll);
        EXPECT_TRUE(cylinder->CylinderViews);
    }
    const auto wide = UpdateViewMenus(true, false, 0);
    ASSERT_TRUE(wide);
    EXPECT_FALSE(wide->Rotation);
    EXPECT_FALSE(wide->AutoScroll);
    EXPECT_FALSE(wide->CylinderViews);

    // Rotation follows mode 1 whatever the flag is. AutoScroll is left unset when the flag is
    // false.
    EXPECT_TRUE(ViewModeMenus(1, false).Rotation);
    EXPECT_EQ(ViewModeMenus(2, true).AutoScroll, false);
    EXPECT_EQ(ViewModeMenus(0, true).AutoScroll, true);
    EXPECT_FALSE(ViewModeMenus(0, true).Rotation);
    EXPECT_FALSE(ViewModeMenus(0, false).AutoScroll.has_value());
}

TEST(ViewModes, WindowTitle)
{
    const struct {
        int pixelMode;
        bool imageOpen;
        std::string path;
        const char* shown;
    } rows[] = {
        {0, true, "/data/HOLE1.MOX", "[scale] - /data/HOLE1.MOX"},
        {1, true, "/data/HOLE1.MOX", "[pixel] - /data/HOLE1.MOX"},
        {0, false, "", "[scale]"},
        {1, false, "/old.MOX", "[pixel]"},
        // A UTF-8 folder above names copied from Windows: each name shows as what it is.
        {0, true, "/ダウンロード/\x95\x5c\x83\x5c/HOLE1.MOX", "[scale] - /ダウンロード/表ソ/HOLE1.MOX"},
    };
    // The mode gives "[scale]" or "[pixel]", and the path follows after " - " only while an image
    // is open, so a path left over from a closed image is not shown. Each name in the path is
    // converted on its own, as the last row's mixed folder names show.
    for (const auto& row : rows)
        EXPECT_EQ(WindowTitle(row.pixelMode, row.imageOpen, row.path).Utf8(), row.shown) << row.shown;
}

}  // namespace
