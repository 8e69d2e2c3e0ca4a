/*
 * Wraps POSIX descriptors. The free functions loop read, pread and write until every byte has
 * moved, retry after EINTR, and count end of file or a zero-byte write as failure. File owns one
 * descriptor and opens only regular files. Its reads, writes and seeks pass through those
 * functions. ReadWholeFile sizes a string from fstat and fills it with one exact read.
 */
#include "platform/system/File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

int OpenFlags(FileAccess access, FileDisposition disposition)
{
    // O_CLOEXEC keeps the descriptor from being inherited by programs started with exec.
    int flags = O_CLOEXEC;
    switch (access) {
    case FileAccess::Read: flags |= O_RDONLY; break;
    case FileAccess::Write: flags |= O_WRONLY; break;
    case FileAccess::ReadWrite: flags |= O_RDWR; break;
    }
    switch (disposition) {
    case FileDisposition::OpenExisting: break;
    case FileDisposition::CreateAlways: flags |= O_CREAT | O_TRUNC; break;
    // With O_EXCL, open fails with EEXIST when the path exists, including when it is a symbolic
    // link.
    case FileDisposition::CreateNew: flags |= O_CREAT | O_EXCL; break;
    }
    return flags;
}

}  // namespace

bool ReadExact(int descriptor, void* buffer, std::size_t size)
{
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = ::read(descriptor, bytes, size);
        // The call was interrupted before any byte moved, so it is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        // A return of 0 means end of file before `size` bytes. The buffer then holds only the
        // bytes read so far, and the call reports false.
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool ReadExactAt(int descriptor, std::int64_t offset, void* buffer, std::size_t size)
{
    if (offset < 0)
        return false;
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        // pread leaves the file position alone, so the offset is advanced here. Reading 100 bytes
        // at 50, a first call that returns 60 is followed by a call for 40 bytes at 110.
        const ssize_t got = ::pread(descriptor, bytes, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        offset += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAll(int descriptor, const void* buffer, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(buffer);
    while (size > 0) {
        const ssize_t put = ::write(descriptor, bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        // A write that returns 0 for a nonzero size is taken as failure, so the loop cannot spin
        // forever.
        if (put <= 0)
            return false;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

bool SeekTo(int descriptor, std::int64_t offset)
{
    // lseek returns the new offset. A negative offset is refused before the call.
    return offset >= 0 && ::lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) == offset;
}

std::int64_t CurrentOffset(int descriptor)
{
    return ::lseek(descriptor, 0, SEEK_CUR);
}

std::int64_t SizeOf(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return -1;
    return status.st_size;
}

File::File(const std::string& path, FileAccess access, FileDisposition disposition)
{
    Open(path, access, disposition);
}

File::~File()
{
    Close();
}

// The moved-from object keeps -1, so its destructor closes nothing.
File::File(File&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

File& File::operator=(File&& other) noexcept
{
    // Without this check, a self-move would close its own descriptor and then take back -1.
    if (this != &other) {
        Close();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

bool File::Open(const std::string& path, FileAccess access, FileDisposition disposition)
{
    Close();
    // Opened without blocking, so that a FIFO or a device named like a file cannot hold the
    // caller (a FIFO without a reader refuses a writer at once), and kept only when it is a
    // regular file; reads and writes then block as usual.
    const int descriptor = ::open(path.c_str(), OpenFlags(access, disposition) | O_NONBLOCK, 0644);
    if (descriptor < 0)
        return false;
    struct stat status {};
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(descriptor);
        return false;
    }
    descriptor_ = descriptor;
    return true;
}

void File::Close()
{
    // close() releases the descriptor even when it reports an error, so it is never retried.
    if (descriptor_ >= 0)
        ::close(std::exchange(descriptor_, -1));
}

bool ReadWholeFile(const std::string& path, std::string& contents, std::int64_t limit)
{
    File file(path, FileAccess::Read, FileDisposition::OpenExisting);
    // A missing file and a failed fstat both give -1 and so return false.
    const std::int64_t size = file.IsOpen() ? file.Size() : -1;
    if (size < 0 || size > limit)
        return false;
    contents.resize(static_cast<std::size_t>(size));
    // The size is taken once. A file that shrinks before the read fails as a short read; one that
    // grows has only its first `size` bytes read.
    return size == 0 || file.Read(contents.data(), contents.size());
}

bool IsRegularFile(const std::string& path)
{
    struct stat status {};
    // stat follows symbolic links, so a link to a regular file counts. Unlike File::Open, nothing
    // is opened here.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace platform
