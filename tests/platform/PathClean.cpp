// Clean paths name what the system names: ".." after a symbolic link leads to the parent of the
// link's target, and the rest of a path the system cannot walk stays as given.
#include "platform/system/PathClean.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder named after the process id, holding real folders, files and
// symbolic links: relative, absolute, chained, one whose target contains ".." and ".", one that
// names itself and one that names nothing. TearDown removes it all.
class PathClean : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path made = fs::temp_directory_path() / ("pathclean-" + std::to_string(::getpid()));
        fs::create_directories(made);
        // root_ is canonical, so the expected paths built by R() contain no link or ".." before
        // the names the tests add.
        root_ = fs::canonical(made).string();
        fs::create_directories(R("real/sub"));
        fs::create_directories(R("elsewhere/deep/target"));
        fs::create_directories(R("\x95\x5c\x83\x5c"));  // 表ソ, each ending in the byte of a backslash
        std::ofstream(R("real/A.MOX")) << "x";
        std::ofstream(R("elsewhere/deep/B.MOX")) << "x";
        fs::create_directory_symlink("elsewhere/deep/target", R("lnk"));
        fs::create_directory_symlink(R("elsewhere/deep/target"), R("absolute"));
        fs::create_directory_symlink("lnk", R("chain"));
        // The target climbs out of real, so ".." after real/up lands in elsewhere/deep, not in
        // real.
        fs::create_directory_symlink("../elsewhere/./deep/target", R("real/up"));
        // loop names itself and dangling names nothing, so the system cannot walk past either one.
        fs::create_symlink("loop", R("loop"));
        fs::create_symlink("nowhere", R("dangling"));
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string R(const std::string& relative) const { return root_ + "/" + relative; }
    std::string root_;
};

TEST_F(PathClean, NamesWhatTheSystemNames)
{
    // A path the system cannot walk at some component (missing, a file, a loop or a dangling link)
    // comes back exactly as given. A ".." at "/" stays at "/", and the empty path stays empty.
    const struct {
        std::string given;
        std::string clean;
    } rows[] = {
        {R("real/./sub/../A.MOX"), R("real/A.MOX")},
        {R("real//sub///") + "../A.MOX", R("real/A.MOX")},
        {R("real/sub/"), R("real/sub/")},
        {R("lnk/../B.MOX"), R("elsewhere/deep/B.MOX")},
        {R("absolute/../B.MOX"), R("elsewhere/deep/B.MOX")},
        {R("chain/../B.MOX"), R("elsewhere/deep/B.MOX")},
        {R("real/up/../B.MOX"), R("elsewhere/deep/B.MOX")},
        {R("real/up/../../real/A.MOX"), R("elsewhere/real/A.MOX")},
        // Links before no ".." stay as written.
        {R("lnk"), R("lnk")},
        {R("lnk/./"), R("lnk/")},
        {R("\x95\x5c\x83\x5c/../real/A.MOX"), R("real/A.MOX")},
        // Where the system stops, the rest stays as given.
        {R("missing/../real/A.MOX"), R("missing/../real/A.MOX")},
        {R("lnk/missing/../../B.MOX"), R("lnk/missing/../../B.MOX")},
        {R("real/A.MOX/../sub"), R("real/A.MOX/../sub")},
        {R("real/A.MOX/."), R("real/A.MOX/.")},
        {R("loop/../real"), R("loop/../real")},
        {R("dangling/../real"), R("dangling/../real")},
        {"/../" + root_.substr(1) + "/real", R("real")},
        {"/", "/"},
        {"", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(platform::CleanPath(row.given), row.clean) << row.given;
        struct stat given;
        struct stat clean;
        // Where the given path exists, stat must find the same device and inode through the
        // cleaned path. This checks that the cleaned text names the same object the system
        // reaches, not just the expected text.
        if (::stat(row.given.c_str(), &given) == 0) {
            ASSERT_EQ(::stat(row.clean.c_str(), &clean), 0) << row.given;
            EXPECT_TRUE(given.st_dev == clean.st_dev && given.st_ino == clean.st_ino) << row.given;
        }
    }
}

TEST_F(PathClean, RelativePathsAreTakenFromTheCurrentFolder)
{
    const fs::path previous = fs::current_path();
    fs::current_path(R("real"));
    EXPECT_EQ(platform::CleanPath("sub/../A.MOX"), R("real/A.MOX"));
    EXPECT_EQ(platform::CleanPath("up/../B.MOX"), R("elsewhere/deep/B.MOX"));
    // A relative path is taken from the working folder, so "." gives real itself, with no trailing
    // slash.
    EXPECT_EQ(platform::CleanPath("."), R("real"));
    EXPECT_EQ(platform::CleanPath(".."), root_);
    // EXPECT failures do not return early, so the earlier working folder is always put back here.
    fs::current_path(previous);
}

}  // namespace
