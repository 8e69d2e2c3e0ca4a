#include "platform/system/PathLookup.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class PathLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("pathlookup-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Data" / "HOLE1");
        std::ofstream(root_ / "Data" / "HOLE1" / "HOLE1.MXE") << "x";
        std::ofstream(root_ / "Data" / "HOLE1" / "hole1.mox") << "x";
        std::ofstream(root_ / "Data" / "HOLE1" / "Hole1.MOX") << "x";
        std::ofstream(root_ / "Data" / "a*.txt") << "x";
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string R(const std::string& relative) { return (root_ / relative).string(); }
    fs::path root_;
};

TEST_F(PathLookup, ResolvesEachComponentExactlyFirstThenIgnoringCase)
{
    struct Case {
        std::string asked;
        std::string found;
    } cases[] = {
        {R("data/hole1/hole1.mxe"), R("Data/HOLE1/HOLE1.MXE")},
        {R("Data/HOLE1/hole1.mox"), R("Data/HOLE1/hole1.mox")},      // exact match wins
        {R("DATA/hole1/HOLE1.mox"), R("Data/HOLE1/Hole1.MOX")},      // first in byte order
        {R("data/hole1/missing/x.MXE"), R("Data/HOLE1/missing/x.MXE")},  // kept from there on
        {R("data/./hole1/../HOLE1/HOLE1.mxe"), R("Data/./HOLE1/../HOLE1/HOLE1.MXE")},
        {R("data/"), R("Data/")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ResolvePathIgnoringCase(c.asked), c.found) << c.asked;
}

TEST_F(PathLookup, RelativePathsResolveFromTheWorkingFolder)
{
    const fs::path previous = fs::current_path();
    fs::current_path(root_);
    EXPECT_EQ(platform::ResolvePathIgnoringCase("DATA/hole1/hole1.MXE"), "Data/HOLE1/HOLE1.MXE");
    EXPECT_TRUE(platform::CheckFileExists("data/hole1/HOLE1.mxe"));
    fs::current_path(previous);
}

TEST_F(PathLookup, MapsDocumentPaths)
{
    // The root stands for the drive: "X:\" becomes "/".
    const std::string windows = "C:" + R("data/hole1/hole1.mxe");
    std::string backslashed = windows;
    for (char& c : backslashed)
        if (c == '/')
            c = '\\';
    EXPECT_EQ(platform::MapDocumentPath(backslashed), R("Data/HOLE1/HOLE1.MXE"));
    EXPECT_EQ(platform::MapDocumentPath("d:\\nothing\\here.bmp"), "/nothing/here.bmp");
    EXPECT_EQ(platform::MapDocumentPath("sub\\file.jpg"), "sub/file.jpg");
    EXPECT_EQ(platform::MapDocumentPath("C:file.jpg"), "file.jpg");
}

TEST_F(PathLookup, CheckFileExistsWithoutWildcards)
{
    EXPECT_TRUE(platform::CheckFileExists(R("data/hole1/HOLE1.mxe")));
    EXPECT_TRUE(platform::CheckFileExists(R("Data")));
    EXPECT_FALSE(platform::CheckFileExists(R("Data/HOLE1/*.MXE")));
    EXPECT_FALSE(platform::CheckFileExists(R("Data/?*.txt")));
    EXPECT_TRUE(platform::CheckFileExists(R("Data/A*.TXT")));
    EXPECT_FALSE(platform::CheckFileExists(""));
}

}  // namespace
