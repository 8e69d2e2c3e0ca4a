// Which picture a link shows: .BMP before .JPG before .JPEG, any letter case, regular files only.
#include "viewer/window/model/LinkedPicture.h"

#include "tools/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

TEST(LinkedPicture, ChangeFileExt)
{
    EXPECT_EQ(ChangeFileExt("/a/photo.tif", ".BMP"), "/a/photo.BMP");
    EXPECT_EQ(ChangeFileExt("/a/photo", ".BMP"), "/a/photo.BMP");
    EXPECT_EQ(ChangeFileExt("/a.b/photo", ".JPG"), "/a.b/photo.JPG");
    EXPECT_EQ(ChangeFileExt("C:\\a.b\\photo.x.tif", ".JPG"), "C:\\a.b\\photo.x.JPG");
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

TEST(LinkedPicture, DocumentPathWithBackslashes)
{
    samplegen::TempFolder folder;
    std::ofstream(folder.File("PHOTO.JPG")) << "x";
    std::string documentPath = folder.File("photo.tif");
    for (char& c : documentPath) {
        if (c == '/')
            c = '\\';
    }
    const auto found = FindLinkedPicture("C:" + documentPath);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Path, folder.File("PHOTO.JPG"));
}

}  // namespace
