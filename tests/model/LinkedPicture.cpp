// Which picture a link shows: .BMP before .JPG before .JPEG, any letter case, regular files only.
#include "viewer/window/model/LinkedPicture.h"

#include "tools/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

struct ChoiceCase {
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::string chosen;  // empty: none
    LinkedPictureFormat format = LinkedPictureFormat::Bitmap;
};

TEST(LinkedPicture, ChoiceAmongTheCandidates)
{
    const ChoiceCase cases[] = {
        {{"photo.BMP", "photo.JPG"}, {}, "photo.BMP", LinkedPictureFormat::Bitmap},
        {{"photo.JPG"}, {}, "photo.JPG", LinkedPictureFormat::Jpeg},
        {{"Photo.jpg", "PHOTO.jpeg"}, {}, "Photo.jpg", LinkedPictureFormat::Jpeg},
        {{"photo.jpeg"}, {}, "photo.jpeg", LinkedPictureFormat::Jpeg},
        {{"photo.bmp"}, {}, "photo.bmp", LinkedPictureFormat::Bitmap},
        {{"photo.JPG"}, {"photo.BMP"}, "photo.JPG", LinkedPictureFormat::Jpeg},  // a folder is no picture
        {{"photo.TIF", "photo.png"}, {}, "", LinkedPictureFormat::Bitmap},
    };
    for (const ChoiceCase& c : cases) {
        samplegen::TempFolder folder;
        for (const std::string& name : c.files)
            std::ofstream(folder.File(name)) << "x";
        for (const std::string& name : c.folders)
            std::filesystem::create_directory(folder.File(name));
        const auto found = FindLinkedPicture(folder.File("photo.TIF"));
        if (c.chosen.empty()) {
            EXPECT_FALSE(found.has_value()) << c.files.front();
            continue;
        }
        ASSERT_TRUE(found.has_value()) << c.chosen;
        EXPECT_EQ(found->Path, folder.File(c.chosen));
        EXPECT_EQ(found->Format, c.format) << c.chosen;
    }
}

// The linked path is one of this system: folders copied from Windows keep their code page 932
// names, whose 表 (0x95 0x5C) and ソ (0x83 0x5C) end in the byte of a backslash.
TEST(LinkedPicture, FolderNamedInCodePage932)
{
    samplegen::TempFolder folder;
    const std::string survey = folder.File("\x95\x5c\x83\x5c");
    std::filesystem::create_directory(survey);
    std::ofstream(survey + "/PHOTO.JPG") << "x";
    const auto found = FindLinkedPicture(survey + "/photo.tif");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Path, survey + "/PHOTO.JPG");
}

// The linked name as it stands on disk and its .BMP twin may differ in their form: a folder
// gathered from two copies holds one name in UTF-8 and the other in code page 932, one unpacked
// with the JIS table, one decomposed. The bitmap still wins.
TEST(LinkedPicture, TheBitmapTwinIsFoundInAnyFormOfTheName)
{
    const std::string photos = "\x8e\xca\x90\x5e";  // 写真
    const struct {
        const char* label;
        std::string linked;  // stands on disk as a JPEG
        std::string bitmap;
    } rows[] = {
        {"a UTF-8 name, its code page 932 twin", "写真.JPG", photos + ".BMP"},
        {"a code page 932 name, its UTF-8 twin", photos + ".JPG", "写真.BMP"},
        {"a name of the JIS table, its code page 932 twin", "孔1\u301C3.JPG", "\x8d\x45" "1\x81\x60" "3.BMP"},
        {"a decomposed name, its composed twin", "\u30DB\u3099.JPG", "ボ.bmp"},
    };
    for (const auto& row : rows) {
        samplegen::TempFolder folder;
        std::ofstream(folder.File(row.linked)) << "x";
        std::ofstream(folder.File(row.bitmap)) << "x";
        const auto found = FindLinkedPicture(folder.File(row.linked));
        ASSERT_TRUE(found.has_value()) << row.label;
        EXPECT_EQ(found->Path, folder.File(row.bitmap)) << row.label;
        EXPECT_EQ(found->Format, LinkedPictureFormat::Bitmap) << row.label;
    }
}

// The window opens at the form's place (client 268, 108) and the picture's own size when that
// fits the screen's free area with the frame; a larger one keeps its proportions and the window
// moves only as far as it must to stay inside.
TEST(LinkedPicture, WindowStaysInsideTheScreensFreeArea)
{
    const TFrameMargins frame{4, 24, 4, 4};
    const platform::Rect screen{0, 0, 1600, 1160};          // a panel along the bottom
    const platform::Rect secondScreen{1600, 0, 3520, 1080};  // right of the first
    const struct {
        const char* name;
        platform::Size picture;
        TFrameMargins frame;
        platform::Rect room;
        TClientPlace place;
    } cases[] = {
        {"own size where it is", {640, 480}, frame, screen, {268, 108, 640, 480}},
        {"own size, moved in", {1500, 1000}, frame, screen, {96, 108, 1500, 1000}},
        {"too large", {8000, 8000}, frame, screen, {268, 24, 1132, 1132}},
        {"too wide", {8000, 700}, frame, screen, {4, 108, 1592, 139}},
        {"too tall", {1000, 6000}, frame, screen, {268, 24, 188, 1132}},
        {"exactly the free area", {1592, 1132}, frame, screen, {4, 24, 1592, 1132}},
        {"without a frame", {1600, 1160}, {}, screen, {0, 0, 1600, 1160}},
        {"on the second screen", {640, 480}, frame, secondScreen, {1604, 108, 640, 480}},
        {"no room", {640, 480}, frame, {0, 0, 6, 20}, {4, 24, 1, 1}},
        // Never smaller than a window a user sees and closes: 160 x 120 at least, the room allowing.
        {"one pixel", {1, 1}, frame, screen, {268, 108, 160, 120}},
        {"small", {100, 50}, frame, screen, {268, 108, 160, 120}},
        {"narrow", {100, 400}, frame, screen, {268, 108, 160, 400}},
        {"a line, too wide", {30000, 20}, frame, screen, {4, 108, 1592, 120}},
        {"a column, too tall", {20, 30000}, frame, screen, {268, 24, 160, 1132}},
        {"little room", {1, 1}, frame, {0, 0, 108, 100}, {4, 24, 100, 72}},
    };
    for (const auto& c : cases) {
        const TClientPlace place = PictureWindowPlace(c.picture, c.frame, c.room, 268, 108);
        EXPECT_EQ(place, c.place) << c.name << ": " << place.Left << ", " << place.Top << ", " << place.Width
                                  << " x " << place.Height;
    }
}

// The picture in the client area: in its own proportions, as large as the area holds, centred,
// with bands beside or above and below it; a client of the picture's proportions to the pixel
// (as the window's placement makes it) is filled whole.
TEST(LinkedPicture, PictureStandsInTheClientInItsProportions)
{
    const struct {
        const char* name;
        platform::Size picture;
        platform::Size client;
        TPictureArea area;
    } cases[] = {
        {"own size", {640, 480}, {640, 480}, {0, 0, 640, 480}},
        {"one pixel in the least window", {1, 1}, {160, 120}, {20, 0, 120, 120}},
        {"small in the least window", {100, 50}, {160, 120}, {0, 20, 160, 80}},
        {"a line", {30000, 20}, {1592, 120}, {0, 59, 1592, 1}},
        {"a column", {20, 30000}, {160, 1132}, {79, 0, 1, 1132}},
        {"too wide, placed to the pixel", {8000, 700}, {1592, 139}, {0, 0, 1592, 139}},
        {"too tall, placed to the pixel", {1000, 6000}, {188, 1132}, {0, 0, 188, 1132}},
        {"made lower by the user", {640, 480}, {640, 240}, {160, 0, 320, 240}},
        {"made narrower by the user", {640, 480}, {320, 480}, {0, 120, 320, 240}},
        {"no client", {640, 480}, {0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const TPictureArea area = PictureAreaInClient(c.picture, c.client);
        EXPECT_EQ(area, c.area) << c.name << ": " << area.Left << ", " << area.Top << ", " << area.Width << " x "
                                << area.Height;
    }
}

}  // namespace
