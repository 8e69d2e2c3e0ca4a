// Files open only when they are regular files, and never block on the way: a FIFO without a
// writer (or, for writing, without a reader), a folder, a device. Saves replace a file whole or
// leave it as it was.
#include "platform/system/File.h"
#include "platform/system/FileReplace.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "tests/support/BlockWatchdog.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/JapaneseLocale.h"
#include "tools/TempFolder.h"

// Stands in for a file system that refuses every change of mode (a FAT medium, some network
// shares) while the flag is set.
bool refuseModeChanges = false;

extern "C" int fchmod(int descriptor, mode_t mode) noexcept
{
    if (refuseModeChanges) {
        errno = EPERM;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fchmod, descriptor, mode));
}

// Stands in for a file system that cannot make a file without a name (FAT, network shares) while
// the flag is set. Counts the files started under a name of their own.
bool refuseUnnamedFiles = false;
int filesStartedNew = 0;

extern "C" int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if (refuseUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    if ((flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL))
        ++filesStartedNew;
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

// Stand in for a chroot or container without /proc, and for a kernel that links a descriptor
// for a privileged caller alone (both answer "No such file or directory"), while set.
bool procMissing = false;
bool descriptorLinksRefused = false;

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept
{
    const bool throughProc = std::string_view(from).starts_with("/proc/");
    if ((procMissing && throughProc) || (descriptorLinksRefused && (flags & AT_EMPTY_PATH) != 0)) {
        errno = ENOENT;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
}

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

// Where a save's new file can be made and named: by the file system and the system around it.
struct FileSystemCase {
    const char* name;
    bool unnamedFiles;
    bool procMissing;
    bool descriptorLinksRefused;
    // Whether the save starts a file under a temporary name: where the file system makes no
    // unnamed files, or where the system will not name one.
    bool startsNamedFile;
};

void PrintTo(const FileSystemCase& row, std::ostream* out)
{
    *out << row.name;
}

// Each test runs on each of the file systems above.
class ReplacingFileTest : public testing::TestWithParam<FileSystemCase> {
protected:
    void SetUp() override
    {
        refuseUnnamedFiles = !GetParam().unnamedFiles;
        procMissing = GetParam().procMissing;
        descriptorLinksRefused = GetParam().descriptorLinksRefused;
    }
    void TearDown() override { refuseUnnamedFiles = procMissing = descriptorLinksRefused = false; }

    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::string Contents(const std::string& path) const
    {
        std::string contents;
        EXPECT_TRUE(platform::ReadWholeFile(path, contents, 1 << 20)) << path;
        return contents;
    }
    mode_t Mode(const std::string& path) const
    {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
        return status.st_mode & 07777;
    }
    samplegen::TempFolder folder;
};

TEST_P(ReplacingFileTest, FailedSaveKeepsTheOldFileAndLeavesNothingBeside)
{
    const std::string path = folder.File("points.txt");
    ASSERT_TRUE(platform::ReplaceFileContents(path, "old contents", 12));
    const std::string longer(4096, 'n');
    {
        const FileSizeLimit limit(100);
        const platform::ReplaceStatus saved = platform::ReplaceFileContents(path, longer.data(), longer.size());
        EXPECT_FALSE(saved);
        EXPECT_EQ(saved.Error, std::errc::file_too_large);
    }
    EXPECT_EQ(Contents(path), "old contents");
    EXPECT_EQ(Names(), std::set<std::string>{"points.txt"});

    // A save given up before its commit changes nothing either; its file has no name on the
    // way where the file system allows.
    {
        platform::ReplacingFile file;
        ASSERT_TRUE(file.Begin(path));
        ASSERT_TRUE(file.Write("new", 3));
        EXPECT_EQ(Names().size(), GetParam().unnamedFiles ? 1u : 2u);
    }
    EXPECT_EQ(Contents(path), "old contents");
    EXPECT_EQ(Names(), std::set<std::string>{"points.txt"});

    ASSERT_TRUE(platform::ReplaceFileContents(path, longer.data(), longer.size()));
    EXPECT_EQ(Contents(path), longer);
    EXPECT_EQ(Names(), std::set<std::string>{"points.txt"});
}

TEST_P(ReplacingFileTest, PermissionsAsAPlainCreateGivesThem)
{
    const mode_t mask = ::umask(022);
    const std::string fresh = folder.File("fresh.bmp");
    const std::string kept = folder.File("kept.bmp");
    ASSERT_TRUE(platform::ReplaceFileContents(fresh, "a", 1));
    EXPECT_EQ(Mode(fresh), 0644u);
    ASSERT_TRUE(platform::ReplaceFileContents(kept, "a", 1));
    ASSERT_EQ(::chmod(kept.c_str(), 0660), 0);
    ASSERT_TRUE(platform::ReplaceFileContents(kept, "b", 1));
    EXPECT_EQ(Mode(kept), 0660u);
    ::umask(mask);

    // A file that may not be written is not replaced, as an overwrite in place would fail.
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(kept.c_str(), 0440), 0);
        const platform::ReplaceStatus saved = platform::ReplaceFileContents(kept, "c", 1);
        EXPECT_FALSE(saved);
        EXPECT_EQ(saved.Error, std::errc::permission_denied);
        EXPECT_EQ(Contents(kept), "b");
    }
}

TEST_P(ReplacingFileTest, LinkedTargetIsReplacedWhereTheLinkPoints)
{
    const std::string real = folder.File("real.jpg");
    const std::string link = folder.File("link.jpg");
    ASSERT_TRUE(platform::ReplaceFileContents(real, "old", 3));
    ASSERT_EQ(::symlink("real.jpg", link.c_str()), 0);
    ASSERT_TRUE(platform::ReplaceFileContents(link, "new", 3));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Contents(real), "new");
    EXPECT_EQ(Names(), (std::set<std::string>{"link.jpg", "real.jpg"}));
}

TEST_P(ReplacingFileTest, RefusedModeChangeStillSavesAndOpensNothingUp)
{
    const mode_t mask = ::umask(0);
    const std::string path = folder.File("kept.bmp");
    ASSERT_TRUE(platform::ReplaceFileContents(path, "a", 1));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    refuseModeChanges = true;
    const platform::ReplaceStatus saved = platform::ReplaceFileContents(path, "b", 1);
    refuseModeChanges = false;
    ::umask(mask);
    EXPECT_TRUE(saved);
    EXPECT_EQ(Contents(path), "b");
    EXPECT_EQ(Mode(path), 0640u);
    EXPECT_EQ(Names(), std::set<std::string>{"kept.bmp"});
}

TEST_P(ReplacingFileTest, OwnerAndGroupOfAReplacedFileStay)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser may give a file to another user";
    const std::string path = folder.File("owned.txt");
    ASSERT_TRUE(platform::ReplaceFileContents(path, "a", 1));
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(path.c_str(), 02750), 0);
    ASSERT_TRUE(platform::ReplaceFileContents(path, "b", 1));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4322u);
    EXPECT_EQ(status.st_mode & 07777, 02750u) << "the set-group bit survives the change of owner";
    EXPECT_EQ(Contents(path), "b");
}

// A link to a file not yet there makes that file where the link points and keeps the link; a
// chain of links is followed to its end, a loop of links is refused.
TEST_P(ReplacingFileTest, DanglingLinkMakesTheFileItNames)
{
    ASSERT_EQ(::mkdir(folder.File("real").c_str(), 0700), 0);
    struct Case {
        const char* link;
        std::string pointsTo;
        const char* made;
    };
    const Case cases[] = {
        {"relative.bmp", "real/out.bmp", "real/out.bmp"},
        {"absolute.jpg", folder.File("real/abs.jpg"), "real/abs.jpg"},
        {"chain.txt", "relative.bmp", "real/out.bmp"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.link);
        const std::string link = folder.File(row.link);
        ASSERT_EQ(::symlink(row.pointsTo.c_str(), link.c_str()), 0);
        std::filesystem::remove(folder.File(row.made));
        ASSERT_TRUE(platform::ReplaceFileContents(link, row.link, 4));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(Contents(folder.File(row.made)), std::string(row.link, 4));
    }
    EXPECT_EQ(Names(), (std::set<std::string>{"absolute.jpg", "chain.txt", "real", "relative.bmp"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.File("real")), {}), 2);

    const std::string loop = folder.File("loop.bmp");
    ASSERT_EQ(::symlink("loop.bmp", loop.c_str()), 0);
    const platform::ReplaceStatus saved = platform::ReplaceFileContents(loop, "x", 1);
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.Error, std::errc::too_many_symbolic_link_levels);
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
}

// As many links as the system follows in one lookup (40) are followed; one more is refused as
// the system refuses it, and nothing is made.
TEST_P(ReplacingFileTest, ChainOfLinksIsFollowedAsFarAsTheSystemFollowsOne)
{
    for (const int links : {40, 41}) {
        SCOPED_TRACE(links);
        const std::string end = "end" + std::to_string(links) + ".txt";
        std::string first = end;
        for (int link = links; link > 0; --link) {
            const std::string name = "chain" + std::to_string(links) + "-" + std::to_string(link);
            ASSERT_EQ(::symlink(first.c_str(), folder.File(name).c_str()), 0);
            first = name;
        }
        const platform::ReplaceStatus saved = platform::ReplaceFileContents(folder.File(first), "data", 4);
        const int systemOpen = ::open(folder.File(first).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const int systemError = errno;
        if (systemOpen >= 0) {
            ::close(systemOpen);
            EXPECT_TRUE(saved) << platform::WriteErrorText(saved.Error);
            EXPECT_EQ(Contents(folder.File(end)), "data");
        } else {
            EXPECT_FALSE(saved);
            EXPECT_EQ(saved.Error, std::error_code(systemError, std::generic_category()));
            EXPECT_EQ(platform::WriteErrorText(saved.Error), std::strerror(ELOOP));
            EXPECT_FALSE(std::filesystem::exists(folder.File(end)));
        }
        EXPECT_EQ(systemOpen >= 0, links == 40) << "the system's own limit";
    }
}

// What a save through `path` gives when `user` makes it: "saved", or the reason it was refused.
// A user other than the running one saves in a child process that drops to that user.
std::string SavedAs(uid_t user, const std::string& path)
{
    const auto save = [&path] {
        const platform::ReplaceStatus saved = platform::ReplaceFileContents(path, "data", 4);
        return saved ? std::string("saved") : platform::WriteErrorText(saved.Error);
    };
    if (user == ::geteuid())
        return save();
    int answer[2];
    if (::pipe(answer) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            ::_exit(1);
        const std::string told = save();
        ::_exit(::write(answer[1], told.data(), told.size()) == ssize_t(told.size()) ? 0 : 1);
    }
    ::close(answer[1]);
    std::string told;
    char buffer[256];
    for (ssize_t got; child > 0 && (got = ::read(answer[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, static_cast<std::size_t>(got));
    ::close(answer[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "no child running as user " + std::to_string(user);
    return told;
}

// A link in a sticky folder that anyone may write to (/tmp) is followed only when it belongs to
// the user who saves or to the folder's owner, as the system follows such links: another user's
// link must not decide where a save creates a file. A refused save makes nothing, there or
// beside the link. The superuser's saves and an unprivileged user's (whose own links no
// shortcut of the superuser's can hide) follow the same rule.
TEST_P(ReplacingFileTest, LinkInAStickyWorldWritableFolderIsFollowedOnlyWhenItsOwnerIsTrusted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser may give a link to another user and save as another user";
    constexpr uid_t kOther = 4321;
    constexpr uid_t kThird = 4322;
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        uid_t saver;
        bool followed;
    };
    const Case cases[] = {
        {"the user's link", 01777, 0, 0, 0, true},
        {"the folder owner's link", 01777, kOther, kOther, 0, true},
        {"another user's link in the user's folder", 01777, 0, kOther, 0, false},
        {"a third user's link", 01777, kOther, kThird, 0, false},
        {"not sticky", 0777, 0, kOther, 0, true},
        {"sticky, not world-writable", 01775, 0, kOther, 0, true},
        {"an unprivileged user's own link", 01777, 0, kOther, kOther, true},
        {"the folder owner's link, saved by an unprivileged user", 01777, 0, 0, kOther, true},
        {"a third user's link, saved by an unprivileged user", 01777, 0, kThird, kOther, false},
    };
    // Open to every user who saves: the folders on the way and the one where the links point.
    const std::string out = folder.File("out");
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(out.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(out.c_str(), 0777), 0);
    int row = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string shared = folder.File("shared" + std::to_string(++row));
        const std::string made = out + "/made" + std::to_string(row) + ".bmp";
        const std::string link = shared + "/planted.bmp";
        ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
        ASSERT_EQ(::chown(shared.c_str(), test.folderOwner, test.folderOwner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), test.folderMode), 0);
        ASSERT_EQ(::symlink(made.c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), test.linkOwner, test.linkOwner), 0);
        // Reached through a link of the user's own outside the folder, too.
        const std::string outer = folder.File("outer" + std::to_string(row) + ".bmp");
        ASSERT_EQ(::symlink(link.c_str(), outer.c_str()), 0);
        ASSERT_EQ(::lchown(outer.c_str(), test.saver, test.saver), 0);
        for (const std::string& path : {link, outer}) {
            std::filesystem::remove(made);
            EXPECT_EQ(SavedAs(test.saver, path), test.followed ? "saved" : std::strerror(EACCES)) << path;
            EXPECT_EQ(std::filesystem::exists(made), test.followed) << path;
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1) << path;
        }
    }
}

// The reason a message gives is what the target is: a folder, or a FIFO or device, which no
// system error names. It is the save's own: calls made before the message is shown, which set
// errno, keep it, and it reads the same wherever it is read.
TEST_P(ReplacingFileTest, OnlyRegularFilesAreWrittenOver)
{
    const std::string fifo = folder.File("FIFO.BMP");
    const std::string directory = folder.File("FOLDER.BMP");
    const std::string device = folder.File("DEVICE.BMP");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);
    ASSERT_EQ(::symlink("/dev/null", device.c_str()), 0);
    const BlockWatchdog watchdog("saving over files that are not regular", std::chrono::seconds(20));
    const std::pair<std::string, std::string> cases[] = {
        {fifo, "Not a regular file"},
        {directory, std::strerror(EISDIR)},
        {device, "Not a regular file"},
    };
    for (const auto& [path, reason] : cases) {
        const platform::ReplaceStatus saved = platform::ReplaceFileContents(path, "a", 1);
        std::string contents;
        EXPECT_FALSE(platform::ReadWholeFile(folder.File("missing"), contents, 1));
        EXPECT_FALSE(saved) << path;
        EXPECT_EQ(platform::WriteErrorText(saved.Error), reason) << path;
        EXPECT_EQ(saved.Error.message(), reason) << path;
        platform::ReplacingFile file;
        EXPECT_EQ(file.Begin(path).Error, saved.Error) << path;
        EXPECT_EQ(file.Write("a", 1).Error, saved.Error) << path;
        EXPECT_EQ(file.Commit().Error, saved.Error) << path;
    }
    {
        const JapaneseLocale japanese;
        if (japanese.Active()) {
            EXPECT_EQ(platform::WriteErrorText(platform::ReplaceFileContents(fifo, "a", 1).Error),
                      "通常ファイルではありません");
            EXPECT_EQ(platform::WriteErrorText(platform::ReplaceFileContents(directory, "a", 1).Error),
                      "ディレクトリです");
        }
    }
    EXPECT_EQ(Names(), (std::set<std::string>{"DEVICE.BMP", "FIFO.BMP", "FOLDER.BMP"}));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_directory(directory));
    EXPECT_TRUE(std::filesystem::is_symlink(device));
    EXPECT_FALSE(platform::ReplaceFileContents(folder.File("missing/a.txt"), "a", 1));
    EXPECT_FALSE(platform::ReplaceFileContents("", "a", 1));
}

// The signal of the file size limit is caught, not ignored: a caught signal is back at its default
// action in a program started after the start-up call, an ignored one would stay ignored there
// (and in all it starts). A write past the limit fails all the same.
TEST_P(ReplacingFileTest, FileSizeSignalIsCaughtNotPassedOnToStartedPrograms)
{
    const FileSizeLimit limit(100);
    std::string status;
    {
        FILE* const program = ::popen("cat /proc/self/status", "r");
        ASSERT_NE(program, nullptr);
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, program)) > 0;)
            status.append(buffer, got);
        ASSERT_EQ(::pclose(program), 0);
    }
    const std::size_t ignored = status.find("SigIgn:");
    ASSERT_NE(ignored, std::string::npos) << status;
    const unsigned long long mask = std::stoull(status.substr(ignored + 7), nullptr, 16);
    EXPECT_EQ(mask & (1ull << (SIGXFSZ - 1)), 0u) << "the started program ignores SIGXFSZ";

    const std::string longer(4096, 'n');
    const platform::ReplaceStatus saved = platform::ReplaceFileContents(folder.File("big.bmp"), longer.data(), longer.size());
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.Error, std::errc::file_too_large);
    EXPECT_TRUE(Names().empty());
}

// A save killed on the way (the program ended by SIGKILL or a power cut of the process) leaves
// the old file whole and, where the file system makes unnamed files, nothing beside it, however
// many times it happens. The save runs in a child that stops in the middle of its bytes.
TEST_P(ReplacingFileTest, ASaveKilledOnTheWayLeavesTheOldFileAndNothingBeside)
{
    const std::string path = folder.File("view.bmp");
    const std::string old(100000, 'o');
    ASSERT_TRUE(platform::ReplaceFileContents(path, old.data(), old.size()));
    for (int kill = 0; kill < 3; ++kill) {
        int halfway[2];
        ASSERT_EQ(::pipe(halfway), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(halfway[0]);
            const std::string news(50000, 'n');
            platform::ReplacingFile file;
            if (!file.Begin(path) || !file.Write(news.data(), news.size()) || ::write(halfway[1], "w", 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(halfway[1]);
        char written = 0;
        const ssize_t told = ::read(halfway[0], &written, 1);
        ::close(halfway[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(told, 1) << "the child did not get halfway";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    EXPECT_EQ(Contents(path), old);
    if (GetParam().unnamedFiles)
        EXPECT_EQ(Names(), std::set<std::string>{"view.bmp"});
    else
        EXPECT_EQ(Names().size(), 4u) << "each killed save leaves its temporary file";
}

// However the new file gets its name, the target gets every byte and nothing is left beside it.
// A file is started under a temporary name only where nothing else is left; there the bytes
// written so far move to it.
TEST_P(ReplacingFileTest, EveryWayOfNamingTheNewFileSavesEveryByte)
{
    const std::string path = folder.File("view.bmp");
    ASSERT_TRUE(platform::ReplaceFileContents(path, "old", 3));
    std::string bytes(300001, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 % 251);
    filesStartedNew = 0;
    platform::ReplacingFile file;
    ASSERT_TRUE(file.Begin(path));
    ASSERT_TRUE(file.Write(bytes.data(), 100000));
    ASSERT_TRUE(file.Write(bytes.data() + 100000, bytes.size() - 100000));
    const platform::ReplaceStatus saved = file.Commit();
    EXPECT_TRUE(saved) << saved.Error.message();
    EXPECT_EQ(Contents(path), bytes);
    EXPECT_EQ(Names(), std::set<std::string>{"view.bmp"});
    EXPECT_EQ(filesStartedNew, GetParam().startsNamedFile ? 1 : 0);
}

// A disk that fills at the commit: only where the written bytes still have to move to a named
// file does the save fail, with its reason, the old file kept and nothing left beside it.
TEST_P(ReplacingFileTest, ALimitReachedAtTheCommitFailsOnlyWhereTheBytesMove)
{
    const std::string path = folder.File("view.bmp");
    ASSERT_TRUE(platform::ReplaceFileContents(path, "old", 3));
    const std::string bytes(4096, 'n');
    platform::ReplacingFile file;
    ASSERT_TRUE(file.Begin(path));
    ASSERT_TRUE(file.Write(bytes.data(), bytes.size()));
    platform::ReplaceStatus saved;
    {
        const FileSizeLimit limit(100);
        saved = file.Commit();
    }
    const bool moves = GetParam().unnamedFiles && GetParam().startsNamedFile;
    EXPECT_EQ(saved.Error, moves ? std::make_error_code(std::errc::file_too_large) : std::error_code());
    EXPECT_EQ(Contents(path), moves ? "old" : bytes);
    EXPECT_EQ(Names(), std::set<std::string>{"view.bmp"});
}

INSTANTIATE_TEST_SUITE_P(
    FileSystems, ReplacingFileTest,
    testing::Values(
        // An unprivileged caller on a kernel that links descriptors for the privileged alone.
        FileSystemCase{"UnnamedFilesNamedThroughProc", true, false, true, false},
        FileSystemCase{"UnnamedFilesWithoutProc", true, true, false, false},
        FileSystemCase{"UnnamedFilesThatCannotBeNamed", true, true, true, true},
        FileSystemCase{"NamedFilesOnly", false, false, false, true}),
    [](const testing::TestParamInfo<FileSystemCase>& info) { return std::string(info.param.name); });

}  // namespace
