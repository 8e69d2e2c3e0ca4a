#pragma once
// Files on POSIX descriptors with 64-bit offsets. A short read or write counts as a failure.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class FileAccess { Read, Write, ReadWrite };

enum class FileDisposition {
    OpenExisting,  // fail when the file is missing
    CreateAlways,  // create, or truncate an existing file
    CreateNew,     // fail when the file exists
};

// Reads exactly `size` bytes at the current position.
bool ReadExact(int descriptor, void* buffer, std::size_t size);
// Reads exactly `size` bytes at `offset`, leaving the position alone.
bool ReadExactAt(int descriptor, std::int64_t offset, void* buffer, std::size_t size);
bool WriteAll(int descriptor, const void* buffer, std::size_t size);
// Moves to an absolute offset; false on failure.
bool SeekTo(int descriptor, std::int64_t offset);
// The current position, or -1.
std::int64_t CurrentOffset(int descriptor);
// The file's size, or -1.
std::int64_t SizeOf(int descriptor);

// An owned descriptor, closed when the object goes. Only regular files open: a folder, FIFO,
// socket or device is refused at once, without blocking.
class File {
public:
    File() = default;
    File(const std::string& path, FileAccess access, FileDisposition disposition);
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const std::string& path, FileAccess access, FileDisposition disposition);
    void Close();
    bool IsOpen() const { return descriptor_ >= 0; }
    int Descriptor() const { return descriptor_; }

    bool Read(void* buffer, std::size_t size) { return ReadExact(descriptor_, buffer, size); }
    bool ReadAt(std::int64_t offset, void* buffer, std::size_t size)
    {
        return ReadExactAt(descriptor_, offset, buffer, size);
    }
    bool Write(const void* buffer, std::size_t size) { return WriteAll(descriptor_, buffer, size); }
    bool Seek(std::int64_t offset) { return SeekTo(descriptor_, offset); }
    std::int64_t Position() const { return CurrentOffset(descriptor_); }
    std::int64_t Size() const { return SizeOf(descriptor_); }

private:
    int descriptor_ = -1;
};

// The whole file as bytes; false when it cannot be read or is larger than `limit`.
bool ReadWholeFile(const std::string& path, std::string& contents, std::int64_t limit);

// True when the path names a regular file (not a folder, FIFO or device).
bool IsRegularFile(const std::string& path);

}  // namespace platform
