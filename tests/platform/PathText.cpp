// The shared text helpers of paths and of ASCII letter case.
#include "platform/system/AsciiCase.h"
#include "platform/system/PathText.h"

#include <gtest/gtest.h>

namespace {

struct JoinCase {
    const char* directory;
    const char* name;
    const char* joined;
};

TEST(PathText, JoinAddsOneSeparator)
{
    const JoinCase cases[] = {
        {"/data", "a.MOX", "/data/a.MOX"},
        {"/data/", "a.MOX", "/data/a.MOX"},
        // Names copied from Windows whose last character ends in 0x5C: 表, ソ.
        {"/data/\x95\x5c", "a.MOX", "/data/\x95\x5c/a.MOX"},
        {"/data/\x95\x5c\x83\x5c", "\x94\x5c.MOX", "/data/\x95\x5c\x83\x5c/\x94\x5c.MOX"},
        {"", "a.MOX", "/a.MOX"},
        {"/", "a.MOX", "/a.MOX"},
    };
    for (const JoinCase& row : cases)
        EXPECT_EQ(platform::JoinPath(row.directory, row.name), row.joined) << row.directory;
}

TEST(PathText, FolderAndNameOfAPath)
{
    EXPECT_EQ(platform::DirectoryOf("/data/hole/a.MOX"), "/data/hole");
    EXPECT_EQ(platform::DirectoryOf("/a.MOX"), "/");
    EXPECT_EQ(platform::DirectoryOf("a.MOX"), "");
    EXPECT_EQ(platform::FileNameOf("/data/hole/a.MOX"), "a.MOX");
    EXPECT_EQ(platform::FileNameOf("a.MOX"), "a.MOX");
    EXPECT_EQ(platform::FileNameOf("/data/"), "");
    EXPECT_EQ(platform::DirectoryOf("/d/\x95\x5c/\x83\x5c.MOX"), "/d/\x95\x5c");
    EXPECT_EQ(platform::FileNameOf("/d/\x95\x5c/\x83\x5c.MOX"), "\x83\x5c.MOX");
}

// Paths of this system: only '/' ends a folder, and the extension starts at the file name's last
// point. 表 (0x95 0x5C) is a name's character, its 0x5C no separator.
TEST(PathText, ChangeFileExtReplacesTheExtensionOfTheFileName)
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
        EXPECT_EQ(platform::ChangeFileExt(c.path, c.extension), c.changed) << c.path;
}

TEST(PathText, WindowsPathsSeparateAtBackslashesThatAreNoTrailBytes)
{
    const struct {
        const char* windows;
        const char* slashed;
    } cases[] = {
        {"C:\\data\\a.MOX", "C:/data/a.MOX"},
        {"%MXEDIR%\\\x95\x5c\x8e\x86.JPG", "%MXEDIR%/\x95\x5c\x8e\x86.JPG"},              // 表紙
        {"\\\x95\x5c\x83\x5c\\\x94\x5c\\\x8f\x5c.MOX", "/\x95\x5c\x83\x5c/\x94\x5c/\x8f\x5c.MOX"},  // 表ソ 能 十
        {"\xe0\x5c\\\xfc\x5c", "\xe0\x5c/\xfc\x5c"},  // lead bytes of the upper range
        {"\xbf\\x", "\xbf/x"},                            // a half-width ソ is one byte
        {"\x81\\\\", "\x81\\/"},                          // a lead byte takes a backslash as its trail
        {"a\\\x95", "a/\x95"},                            // a lead byte at the end
        {"a/b\\\\c", "a/b//c"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(platform::SlashSeparatedWindowsPath(row.windows), row.slashed) << row.slashed;
}

TEST(AsciiCase, OnlyAsciiLettersChange)
{
    EXPECT_EQ(platform::UpperAscii("hole1.mox"), "HOLE1.MOX");
    EXPECT_EQ(platform::LowerAscii("DURIVA.DAT"), "duriva.dat");
    // Bytes above 0x7F (code page 932) and other signs stay as they are, whatever the locale.
    EXPECT_EQ(platform::UpperAscii("\x89\xe6.mox"), "\x89\xe6.MOX");
    EXPECT_EQ(platform::LowerAscii("\xc4\xd6[Z]"), "\xc4\xd6[z]");
    EXPECT_TRUE(platform::EqualIgnoringAsciiCase("Hole1.Mxe", "HOLE1.MXE"));
    EXPECT_FALSE(platform::EqualIgnoringAsciiCase("HOLE1.MXE", "HOLE1.MXK"));
    EXPECT_FALSE(platform::EqualIgnoringAsciiCase("HOLE", "HOLE1"));
    // The second byte of a double-byte character keeps its case: 地 0x92 0x6E is not 誰 0x92 0x4E,
    // ア 0x83 0x41 is not ヂ 0x83 0x61.
    EXPECT_TRUE(platform::EqualIgnoringAsciiCase("\x92\x6e.jpg", "\x92\x6e.JPG"));
    EXPECT_FALSE(platform::EqualIgnoringAsciiCase("\x92\x6e.JPG", "\x92\x4e.JPG"));
    EXPECT_FALSE(platform::EqualIgnoringAsciiCase("a\x83\x41", "A\x83\x61"));
    EXPECT_TRUE(platform::EqualIgnoringAsciiCase("\x83\x41\x41", "\x83\x41\x61"));
    EXPECT_LT(platform::CompareIgnoringAsciiCase("\x83\x41", "\x83\x5c"), 0);  // ア before ソ
    EXPECT_TRUE(platform::EndsWithIgnoringAsciiCase("c:\\a\\b1.mox", ".MOX"));
    EXPECT_FALSE(platform::EndsWithIgnoringAsciiCase("MOX", ".MOX"));
}

// Names on disk as the system's texts: UTF-8 names (copied with their names converted) in code
// page 932, names copied from Windows as they are.
TEST(PathText, FileNamesAsTexts)
{
    EXPECT_EQ(platform::FileNameToCp932("HOLE1.MOX"), "HOLE1.MOX");
    EXPECT_EQ(platform::FileNameToCp932("現場.JPG"), "\x8c\xbb\x8f\xea.JPG");
    EXPECT_EQ(platform::FileNameToCp932("表ソ.BMP"), "\x95\x5c\x83\x5c.BMP");
    EXPECT_EQ(platform::FileNameToCp932("\x95\x5c\x83\x5c.BMP"), "\x95\x5c\x83\x5c.BMP");
}

}  // namespace
