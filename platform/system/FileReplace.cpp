#include "platform/system/FileReplace.h"

#include "platform/system/File.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// A target named through a symbolic link is replaced where the link points, so the link stays.
std::string ResolvedTarget(const std::string& path)
{
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

}  // namespace

ReplacingFile::~ReplacingFile()
{
    Discard();
}

bool ReplacingFile::Begin(const std::string& path)
{
    Discard();
    error_ = 0;
    if (path.empty()) {
        errno = ENOENT;
        return Fail();
    }
    target_ = ResolvedTarget(path);
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        errno = S_ISDIR(existing.st_mode) ? EISDIR : EPERM;
        return Fail();
    }
    // A file that may not be written is not replaced either, as an overwrite in place would fail.
    if (exists && ::access(target_.c_str(), W_OK) != 0)
        return Fail();
    for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
        temporary_ = TemporaryNameFor(target_);
        // Created as any new file is (0666 less the umask); an old file's permissions carry over.
        descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ < 0 && errno != EEXIST)
            break;
    }
    if (descriptor_ < 0) {
        temporary_.clear();
        return Fail();
    }
    if (exists && ::fchmod(descriptor_, existing.st_mode & 07777) != 0)
        return Fail();
    return true;
}

bool ReplacingFile::Write(const void* buffer, std::size_t size)
{
    if (descriptor_ < 0)
        return false;
    errno = 0;
    return WriteAll(descriptor_, buffer, size) || Fail();
}

bool ReplacingFile::Commit()
{
    if (descriptor_ < 0)
        return false;
    // fsync reports what a full disk or a network file system defers, and close what is left.
    errno = 0;
    if (::fsync(descriptor_) != 0 || ::close(std::exchange(descriptor_, -1)) != 0 ||
        ::rename(temporary_.c_str(), target_.c_str()) != 0)
        return Fail();
    temporary_.clear();
    FlushFolder(FolderOf(target_));
    return true;
}

bool ReplacingFile::Fail()
{
    error_ = errno;
    Discard();
    errno = error_;
    return false;
}

void ReplacingFile::Discard()
{
    if (descriptor_ >= 0)
        ::close(std::exchange(descriptor_, -1));
    if (!temporary_.empty())
        ::unlink(std::exchange(temporary_, {}).c_str());
}

bool ReplaceFileContents(const std::string& path, const void* data, std::size_t size)
{
    ReplacingFile file;
    return file.Begin(path) && file.Write(data, size) && file.Commit();
}

}  // namespace platform
