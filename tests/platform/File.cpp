// Files open only when they are regular files, and never block on the way: a FIFO without a
// writer (or, for writing, without a reader), a folder, a device.
#include "platform/system/File.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/BlockWatchdog.h"
#include "tools/TempFolder.h"

namespace {

using platform::FileAccess;
using platform::FileDisposition;

TEST(File, OnlyRegularFilesOpenAndNothingBlocks)
{
    samplegen::TempFolder folder;
    ASSERT_TRUE(folder.IsMade());
    const std::string regular = folder.File("PLAIN.MOX");
    const std::string fifo = folder.File("FIFO.MOX");
    const std::string directory = folder.File("FOLDER.MOX");
    const std::string device = folder.File("DEVICE.MOX");
    {
        platform::File file(regular, FileAccess::Write, FileDisposition::CreateNew);
        ASSERT_TRUE(file.IsOpen());
        ASSERT_TRUE(file.Write("data", 4));
    }
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);
    ASSERT_EQ(::symlink("/dev/null", device.c_str()), 0);

    const BlockWatchdog watchdog("opening files that are not regular", std::chrono::seconds(20));
    struct Case {
        FileAccess access;
        FileDisposition disposition;
    };
    const Case modes[] = {
        {FileAccess::Read, FileDisposition::OpenExisting},
        {FileAccess::Write, FileDisposition::OpenExisting},
        {FileAccess::ReadWrite, FileDisposition::OpenExisting},
        {FileAccess::Write, FileDisposition::CreateAlways},
    };
    for (const Case& mode : modes) {
        for (const std::string& path : {fifo, directory, device}) {
            platform::File file;
            EXPECT_FALSE(file.Open(path, mode.access, mode.disposition)) << path;
            EXPECT_FALSE(file.IsOpen()) << path;
        }
        EXPECT_TRUE(platform::File(folder.File("OTHER.MOX"), mode.access, FileDisposition::CreateAlways).IsOpen());
        EXPECT_TRUE(platform::File(regular, mode.access == FileAccess::Read ? FileAccess::Read : FileAccess::ReadWrite,
                                   FileDisposition::OpenExisting).IsOpen());
    }
    // A FIFO with a reader waiting is refused for writing too, without a byte written.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(platform::File(fifo, FileAccess::Write, FileDisposition::CreateAlways).IsOpen());
    ::close(reader);

    std::string contents;
    EXPECT_FALSE(platform::ReadWholeFile(fifo, contents, 1 << 20));
    EXPECT_FALSE(platform::ReadWholeFile(device, contents, 1 << 20));
    ASSERT_TRUE(platform::ReadWholeFile(regular, contents, 1 << 20));
    EXPECT_EQ(contents, "data");
}

// Reads of a regular file block as usual: the descriptor kept holds no O_NONBLOCK.
TEST(File, RegularFilesAreReadInBlockingMode)
{
    samplegen::TempFolder folder;
    const std::string path = folder.File("PLAIN.MOX");
    platform::File(path, FileAccess::Write, FileDisposition::CreateAlways).Write("abc", 3);
    const platform::File file(path, FileAccess::Read, FileDisposition::OpenExisting);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(::fcntl(file.Descriptor(), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(file.Descriptor(), F_GETFD) & FD_CLOEXEC, 0);
}

}  // namespace
