#include "platform/system/FileReplace.h"

#include "platform/system/CodePage932.h"
#include "platform/system/File.h"
#include "platform/system/Language.h"
#include "platform/system/PathClean.h"
#include "platform/system/PathText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

// In the language of the locale's messages, as the system's texts of its errors are.
std::string NotRegularFileText()
{
    const char* const messagesLocale = ::nl_langinfo(NL_LOCALE_NAME(LC_MESSAGES));
    if (IsJapanese(PrimaryLanguage(LanguageIdFromLocaleName(messagesLocale))))
        return "\xE9\x80\x9A\xE5\xB8\xB8\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x81\xA7\xE3\x81\xAF"
               "\xE3\x81\x82\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93";  // "通常ファイルではありません"
    return "Not a regular file";
}

class SaveFaultCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "save"; }
    // UTF-8, in the language of the locale's messages.
    std::string message(int fault) const override
    {
        return static_cast<SaveFault>(fault) == SaveFault::NotRegularFile ? NotRegularFileText()
                                                                          : "the data could not be written completely";
    }
};

const SaveFaultCategory kSaveFaults;

// The error a failed call left, or a short write's when it left none.
std::error_code LastError()
{
    return errno != 0 ? std::error_code(errno, std::generic_category()) : make_error_code(SaveFault::StoppedShort);
}

std::string FolderOf(const std::string& path)
{
    const std::string folder = DirectoryOf(path);
    return folder.empty() ? "." : folder;
}

// The system's rule for a link in a sticky folder that anyone may write to (/tmp): it is followed
// only when it belongs to the user or to the folder's owner, so another user's link cannot choose
// where a save creates a file.
bool MayFollow(const std::string& link, const struct stat& status)
{
    if (status.st_uid == ::geteuid())
        return true;
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    struct stat folder {};
    return ::stat(FolderOf(link).c_str(), &folder) == 0 &&
           ((folder.st_mode & kShared) != kShared || folder.st_uid == status.st_uid);
}

// A target named through a symbolic link is replaced where the link points, so the link stays;
// a link to a file not yet there makes that file. Empty, with `error` set, for a link the system
// would not follow either: past its limit of links in one lookup, or refused by MayFollow.
std::string ResolvedTarget(const std::string& path, std::error_code& error)
{
    std::string target = path;
    for (int followed = 0;; ++followed) {
        struct stat link {};
        if (::lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return target;
        if (followed == kMostLinksFollowed) {
            error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
            return {};
        }
        if (!MayFollow(target, link)) {
            error = std::make_error_code(std::errc::permission_denied);
            return {};
        }
        std::string pointed(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.c_str(), pointed.data(), pointed.size());
        if (length <= 0)
            return target;
        pointed.resize(static_cast<std::size_t>(length));
        // A relative link counts from the link's own folder.
        target = pointed.front() == '/' ? pointed : FolderOf(target) + "/" + pointed;
    }
}

// A hidden name beside the target that no other save picks: the target's name (shortened so the
// whole stays within a file name's limit) and a random tail.
std::string TemporaryNameFor(const std::string& target)
{
    constexpr std::size_t kNameRoom = NAME_MAX - 16;
    static thread_local std::minstd_rand random{std::random_device{}()};
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = target.substr(nameStart, kNameRoom);
    std::string tail(8, '0');
    for (char& letter : tail)
        letter = "0123456789abcdefghijklmnopqrstuvwxyz"[random() % 36];
    return target.substr(0, nameStart) + "." + name + "." + tail + ".tmp";
}

// Where the file system (FAT, network file systems) or the kernel cannot make a file without a
// name, the file starts under its temporary name.
bool UnnamedFilesUnsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Gives the unnamed file a name: through /proc, as any user may, or where /proc is missing
// through the descriptor itself, as a user who may read any folder may.
bool LinkUnnamed(int descriptor, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    return errno == ENOENT && ::linkat(descriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

// Makes the rename itself last; a folder that cannot be flushed (some file systems) is no failure,
// the file's own bytes were already flushed.
void FlushFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// The owner first, since a change of owner clears the set-user and set-group bits. A file system
// or a user that may not change them (not the owner's group, no ownership on the medium) keeps
// the new file's own; the bytes are what the save is for.
void KeepOwnerAndMode(int descriptor, const struct stat& old)
{
    [[maybe_unused]] const int owned = ::fchown(descriptor, old.st_uid, old.st_gid);
    [[maybe_unused]] const int moded = ::fchmod(descriptor, old.st_mode & 07777);
}

// Does nothing: the write that raised the signal fails with EFBIG. Caught rather than ignored,
// since an ignored signal stays ignored in the programs started from here (exec keeps it), where a
// caught one is back at its default action.
void OnFileSizeSignal(int) {}

}  // namespace

std::error_code make_error_code(SaveFault fault)
{
    return {static_cast<int>(fault), kSaveFaults};
}

std::string WriteErrorText(const std::error_code& error)
{
    return error.category() == std::generic_category() ? LocaleTextToUtf8(std::strerror(error.value()))
                                                         : error.message();
}

ReplacingFile::~ReplacingFile()
{
    Discard();
}

ReplaceStatus ReplacingFile::Begin(const std::string& path)
{
    Discard();
    error_.clear();
    if (path.empty())
        return Fail(std::make_error_code(std::errc::no_such_file_or_directory));
    std::error_code refused;
    target_ = ResolvedTarget(path, refused);
    if (target_.empty())
        return Fail(refused);
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return Fail(std::make_error_code(std::errc::is_a_directory));
    if (exists && !S_ISREG(existing.st_mode))
        return Fail(SaveFault::NotRegularFile);
    // A file that may not be written is not replaced either, as an overwrite in place would fail.
    if (exists && ::access(target_.c_str(), W_OK) != 0)
        return Fail(LastError());
    // A new file is created as any is (0666 less the umask). A replaced file's owner and mode carry
    // over where the system lets them; it starts with no more access than the old file had, so a
    // refused change of mode leaves it no more open.
    const mode_t createMode = exists ? (existing.st_mode & 0777) : 0666;
    // Without a name until it is whole, so that a process killed on the way leaves nothing; open
    // for reading too, for the bytes to move to a named file where this one cannot get a name.
    descriptor_ = ::open(FolderOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, createMode);
    unnamed_ = descriptor_ >= 0;
    if (!unnamed_ && !UnnamedFilesUnsupported(errno))
        return Fail(LastError());
    if (!unnamed_)
        descriptor_ = CreateTemporary(createMode);
    if (descriptor_ < 0)
        return Fail(LastError());
    if (exists)
        KeepOwnerAndMode(descriptor_, existing);
    return {};
}

ReplaceStatus ReplacingFile::Write(const void* buffer, std::size_t size)
{
    if (descriptor_ < 0)
        return Fail(error_);
    errno = 0;
    if (!WriteAll(descriptor_, buffer, size))
        return Fail(LastError());
    return {};
}

ReplaceStatus ReplacingFile::Commit()
{
    if (descriptor_ < 0)
        return Fail(error_);
    // fsync reports what a full disk or a network file system defers, and close what is left.
    errno = 0;
    if (::fsync(descriptor_) != 0 || (unnamed_ && !NameUnnamed() && !MoveToNamedFile()) ||
        ::close(std::exchange(descriptor_, -1)) != 0 || ::rename(temporary_.c_str(), target_.c_str()) != 0)
        return Fail(LastError());
    temporary_.clear();
    FlushFolder(FolderOf(target_));
    return {};
}

bool ReplacingFile::NameUnnamed()
{
    // A name planted in the meantime is never followed or replaced: linkat refuses it.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary_ = TemporaryNameFor(target_);
        if (LinkUnnamed(descriptor_, temporary_))
            return true;
        temporary_.clear();
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool ReplacingFile::MoveToNamedFile()
{
    struct stat unnamed {};
    if (::fstat(descriptor_, &unnamed) != 0)
        return false;
    const int named = CreateTemporary(unnamed.st_mode & 0777);
    if (named < 0)
        return false;
    KeepOwnerAndMode(named, unnamed);
    constexpr std::int64_t kChunk = 1 << 16;
    std::vector<char> chunk(kChunk);
    bool copied = true;
    for (std::int64_t offset = 0; copied && offset < unnamed.st_size; offset += kChunk) {
        const auto size = static_cast<std::size_t>(std::min<std::int64_t>(kChunk, unnamed.st_size - offset));
        copied = ReadExactAt(descriptor_, offset, chunk.data(), size) && WriteAll(named, chunk.data(), size);
    }
    if (!copied || ::fsync(named) != 0) {
        const int error = errno;
        ::close(named);
        errno = error;
        return false;
    }
    ::close(std::exchange(descriptor_, named));
    unnamed_ = false;
    return true;
}

int ReplacingFile::CreateTemporary(mode_t mode)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary_ = TemporaryNameFor(target_);
        const int descriptor = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0)
            return descriptor;
        if (errno != EEXIST)
            break;
    }
    temporary_.clear();
    return -1;
}

ReplaceStatus ReplacingFile::Fail(std::error_code error)
{
    if (!error_)
        error_ = error ? error : std::make_error_code(std::errc::bad_file_descriptor);
    Discard();
    return {error_};
}

void ReplacingFile::Discard()
{
    if (descriptor_ >= 0)
        ::close(std::exchange(descriptor_, -1));
    if (!temporary_.empty())
        ::unlink(std::exchange(temporary_, {}).c_str());
}

ReplaceStatus ReplaceFileContents(const std::string& path, const void* data, std::size_t size)
{
    ReplacingFile file;
    if (ReplaceStatus begun = file.Begin(path); !begun)
        return begun;
    if (ReplaceStatus written = file.Write(data, size); !written)
        return written;
    return file.Commit();
}

void CatchFileSizeSignal()
{
    struct sigaction action = {};
    action.sa_handler = OnFileSizeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace platform
