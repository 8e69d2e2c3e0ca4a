/*
 * Checks that FolderEntryNames picks a folder's entries by kind, leaves out names starting with a
 * dot unless asked, counts symbolic links as what they point to, and gives no value for a path it
 * cannot list. Each test gets a fresh tree under the temp folder, built in SetUp and removed in
 * TearDown.
 */
#include "platform/system/FolderEntries.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::EntryKind;
using platform::FolderEntryNames;

class FolderEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test binaries running at once from sharing or deleting each other's
        // tree.
        root_ = fs::temp_directory_path() / ("folderentries-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Sub");
        fs::create_directories(root_ / ".hidden");
        std::ofstream(root_ / "HOLE1.MOX") << "x";
        std::ofstream(root_ / ".secret") << "x";
        fs::create_directory_symlink(root_ / "Sub", root_ / "LinkedSub");
        fs::create_symlink(root_ / "HOLE1.MOX", root_ / "Linked.MOX");
        ::mkfifo((root_ / "pipe").c_str(), 0600);
    }
    void TearDown() override { fs::remove_all(root_); }

    // The listing order is not assumed, so names are sorted before comparing; a missing value
    // fails the test and compares as an empty list.
    std::vector<std::string> Sorted(EntryKind kind, bool withHidden)
    {
        auto names = FolderEntryNames(root_.string(), kind, withHidden);
        EXPECT_TRUE(names.has_value());
        std::vector<std::string> sorted = names.value_or(std::vector<std::string>{});
        std::ranges::sort(sorted);
        return sorted;
    }
    fs::path root_;
};

TEST_F(FolderEntries, KindAndHiddenChooseTheNamesAndLinksAreFollowed)
{
    struct Row {
        EntryKind kind;
        bool withHidden;
        std::vector<std::string> names;
    };
    const Row rows[] = {
        {EntryKind::Folder, false, {"LinkedSub", "Sub"}},
        {EntryKind::Folder, true, {".hidden", "LinkedSub", "Sub"}},
        // A FIFO is neither: it is never offered to be opened.
        {EntryKind::RegularFile, false, {"HOLE1.MOX", "Linked.MOX"}},
        {EntryKind::RegularFile, true, {".secret", "HOLE1.MOX", "Linked.MOX"}},
        {EntryKind::Any, true, {".hidden", ".secret", "HOLE1.MOX", "Linked.MOX", "LinkedSub", "Sub", "pipe"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.withHidden);
        EXPECT_EQ(Sorted(row.kind, row.withHidden), row.names);
    }
}

TEST_F(FolderEntries, AFolderThatCannotBeOpenedGivesNothing)
{
    EXPECT_FALSE(FolderEntryNames((root_ / "missing").string(), EntryKind::Folder, false).has_value());
    // A regular file given as the folder path counts as one that cannot be opened.
    EXPECT_FALSE(FolderEntryNames((root_ / "HOLE1.MOX").string(), EntryKind::RegularFile, false).has_value());
    // Sub has no entries, so it must give an empty list, which is not the same as no value.
    auto empty = FolderEntryNames((root_ / "Sub").string(), EntryKind::RegularFile, true);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

}  // namespace
