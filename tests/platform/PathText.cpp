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
        {"C:\\data\\", "a.MOX", "C:\\data\\a.MOX"},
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
    EXPECT_TRUE(platform::EndsWithIgnoringAsciiCase("c:\\a\\b1.mox", ".MOX"));
    EXPECT_FALSE(platform::EndsWithIgnoringAsciiCase("MOX", ".MOX"));
}

}  // namespace
