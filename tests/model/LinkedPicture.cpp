// Which picture a link shows: .BMP before .JPG before .JPEG, any letter case, regular files only.
#include "viewer/window/model/LinkedPicture.h"

#include "tools/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Paths of this system: only '/' ends a folder, and the extension starts at the file name's last
// point. 表 (0x95 0x5C) is a name's character, its 0x5C no separator.
TEST(LinkedPicture, ChangeFileExt)
{
    const struct {
        const char* path;
        const char* extension;
        const char* changed;
    } cases[] = {
        {"/a/photo.tif", ".BMP", "/a/photo.BMP"},
        {"/a/photo", ".BMP", "/a/photo.BMP"},
        {"/a.b/photo", ".JPG", "/a.b/photo.JPG"},
        {"/a.b/photo.x.tif", ".JPG", "/a.b/photo.x.JPG"},
        {"photo.x.y.tif", ".JPG", "photo.x.y.JPG"},
        {"/a/photo.\x95\x5c", ".BMP", "/a/photo.BMP"},
        {"/a.\x95\x5c/photo", ".BMP", "/a.\x95\x5c/photo.BMP"},
        {"/\x95\x5c.b/\x95\x5c.x.tif", ".JPG", "/\x95\x5c.b/\x95\x5c.x.JPG"},
        {"/\x95\x5c.b/\x95\x5c.x.\x95\x5c", ".JPG", "/\x95\x5c.b/\x95\x5c.x.JPG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeFileExt(c.path, c.extension), c.changed) << c.path;
}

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

}  // namespace
