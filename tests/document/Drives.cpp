/*
 * Tests the mount-table parser and the two lookups that pick a CD-ROM mount and a removable disk's
 * mount from its output. FindRemovableMount also reads a block-device tree, which FakeSysBlock
 * builds under the temp folder with one folder per disk, a removable flag file in each and one
 * folder per partition. Found roots come back with a single trailing slash, and nullopt when
 * nothing matches.
 */
#include "platform/system/Drives.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class FakeSysBlock {
public:
    FakeSysBlock() : root_(fs::temp_directory_path() / ("drives-" + std::to_string(::getpid())))
    {
        // The folder is named by process id alone, so any tree left by an earlier run with the
        // same id is cleared first.
        fs::remove_all(root_);
        // sda is fixed while sdb and mmcblk0 are removable; the partition folders let a mount of
        // /dev/sdb1 be traced back to sdb.
        AddDisk("sda", false, {"sda1", "sda2"});
        AddDisk("sdb", true, {"sdb1"});
        AddDisk("mmcblk0", true, {"mmcblk0p1"});
    }
    ~FakeSysBlock() { fs::remove_all(root_); }
    std::string Path() const { return root_.string(); }

private:
    void AddDisk(const std::string& disk, bool removable, std::initializer_list<const char*> parts)
    {
        fs::create_directories(root_ / disk);
        std::ofstream(root_ / disk / "removable") << (removable ? "1\n" : "0\n");
        for (const char* part : parts)
            fs::create_directories(root_ / disk / part);
    }
    fs::path root_;
};

TEST(Drives, ParsesMountTableWithEscapes)
{
    // The \040 escape becomes a space, and the line without enough fields is dropped, leaving two
    // entries from three lines.
    const auto mounts = platform::ParseMountTable(
        "/dev/sda1 / ext4 rw 0 0\n"
        "/dev/sr0 /media/my\\040disc iso9660 ro 0 0\n"
        "broken-line\n");
    ASSERT_EQ(mounts.size(), 2u);
    EXPECT_EQ(mounts[1].device, "/dev/sr0");
    EXPECT_EQ(mounts[1].mountPoint, "/media/my disc");
    EXPECT_EQ(mounts[1].fileSystem, "iso9660");
}

TEST(Drives, CdromIsFirstOpticalFileSystem)
{
    struct Case {
        const char* table;
        std::optional<std::string> root;
    };
    // The first optical entry in table order wins: udf on sr1 comes before iso9660 on sr0. A mount
    // point that already ends in a slash is not given a second one.
    const Case cases[] = {
        {"/dev/sda1 / ext4 rw 0 0\n", std::nullopt},
        {"/dev/sda1 / ext4 rw 0 0\n/dev/sr1 /mnt/dvd udf ro 0 0\n/dev/sr0 /mnt/cd iso9660 ro 0 0\n",
         "/mnt/dvd/"},
        {"/dev/sr0 /mnt/cd/ iso9660 ro 0 0\n", "/mnt/cd/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FindCdromMount(platform::ParseMountTable(c.table)), c.root) << c.table;
}

TEST(Drives, RemovableIsFirstMountOfRemovableDisk)
{
    FakeSysBlock sys;
    struct Case {
        const char* table;
        std::optional<std::string> root;
    };
    // A partition counts through its parent disk, and a whole removable disk counts too. A proc
    // entry, or a device absent from the fake tree such as nvme0n1, gives nullopt.
    const Case cases[] = {
        {"/dev/sda1 / ext4 rw 0 0\nproc /proc proc rw 0 0\n", std::nullopt},
        {"/dev/sda2 /home ext4 rw 0 0\n/dev/sdb1 /media/stick vfat rw 0 0\n", "/media/stick/"},
        {"/dev/mmcblk0p1 /media/card vfat rw 0 0\n/dev/sdb1 /media/stick vfat rw 0 0\n", "/media/card/"},
        {"/dev/sdb /media/whole vfat rw 0 0\n", "/media/whole/"},
        {"/dev/nvme0n1p1 /data ext4 rw 0 0\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FindRemovableMount(platform::ParseMountTable(c.table), sys.Path()), c.root)
            << c.table;
}

}  // namespace
