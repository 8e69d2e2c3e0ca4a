#pragma once
// Saving a file whole or not at all: the new bytes go to a file of their own beside the target,
// which replaces the target only once every byte is written and flushed to the disk. A failed
// save leaves the old file as it was and nothing beside it.

#include <cstddef>
#include <string>

namespace platform {

class ReplacingFile {
public:
    ReplacingFile() = default;
    // A save not committed is discarded.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Starts the new file in the target's folder; a symbolic link is followed to the file it
    // names, which is made when it is not there yet, as far and only where the system follows
    // one (refused with ELOOP past 40 links, and with EACCES for another user's link in a sticky
    // folder open to all, such as /tmp). Refused when the target exists and is not a regular
    // file (EISDIR, or kErrorNotRegularFile for a FIFO or device) or may not be written.
    bool Begin(const std::string& path);
    bool Write(const void* buffer, std::size_t size);
    // Flushes the new file and renames it over the target.
    bool Commit();

    // The error of the first failure, an errno value or kErrorNotRegularFile (0 for a write that
    // stopped short); errno holds it too when a call returns false.
    int Error() const { return error_; }

private:
    bool Fail();
    void Discard();

    std::string target_;
    std::string temporary_;
    int descriptor_ = -1;
    int error_ = 0;
};

// The whole file at once through a ReplacingFile; false with errno set on any failure.
bool ReplaceFileContents(const std::string& path, const void* data, std::size_t size);

// A write past the file size limit (ulimit -f) then fails with EFBIG, which the writers report
// and clean up after, instead of ending the process with SIGXFSZ; programs started later get the
// signal at its default action. The program calls it first.
void CatchFileSizeSignal();

}  // namespace platform
