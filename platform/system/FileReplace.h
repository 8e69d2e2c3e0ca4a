#pragma once
// Saving a file whole or not at all: the new bytes go to a file of their own in the target's
// folder, which replaces the target only once every byte is written and flushed to the disk. A
// failed save leaves the old file as it was and nothing beside it. The new file has no name until
// it is whole, so that a process killed during a save leaves nothing either, where the file
// system can make such files; elsewhere it starts under a hidden temporary name.

#include <cstddef>
#include <string>
#include <system_error>
#include <sys/types.h>

namespace platform {

// Why a save failed where no error of the system says it.
enum class SaveFault {
    NotRegularFile = 1,  // the target is there but is a FIFO, socket or device
    StoppedShort,        // a write put fewer bytes than asked and gave no error
};
std::error_code make_error_code(SaveFault fault);

// What a step of a file's replacement gave, in the system's terms: true when it went well (after
// Commit: the file is written whole), else the reason, an error of the system (generic category)
// or a SaveFault.
struct ReplaceStatus {
    std::error_code Error;
    explicit operator bool() const { return !Error; }
};

// The reason of a failed save for a message, in UTF-8, in Japanese where the system's texts are.
std::string WriteErrorText(const std::error_code& error);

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
    // file (EISDIR, or SaveFault::NotRegularFile for a FIFO or device) or may not be written.
    ReplaceStatus Begin(const std::string& path);
    // After a failure every call answers with its reason.
    ReplaceStatus Write(const void* buffer, std::size_t size);
    // Flushes the new file and renames it over the target.
    ReplaceStatus Commit();

private:
    static constexpr int kNameAttempts = 100;

    // Links the unnamed file under a temporary name; false with errno set when it cannot.
    bool NameUnnamed();
    // Where the unnamed file cannot be given a name (no /proc, and a kernel that links a
    // descriptor for a privileged caller alone), its bytes move to a file under a temporary name,
    // which takes its place; false with errno set when that fails.
    bool MoveToNamedFile();
    // A new file under a fresh temporary name, its name in temporary_; -1 with errno set when
    // none can be made.
    int CreateTemporary(mode_t mode);
    // Ends the save with its first failure; later calls answer that one.
    ReplaceStatus Fail(std::error_code error);
    void Discard();

    std::string target_;
    std::string temporary_;
    int descriptor_ = -1;
    bool unnamed_ = false;
    std::error_code error_;
};

// The whole file at once through a ReplacingFile.
ReplaceStatus ReplaceFileContents(const std::string& path, const void* data, std::size_t size);

// A write past the file size limit (ulimit -f) then fails with EFBIG, which the writers report
// and clean up after, instead of ending the process with SIGXFSZ; programs started later get the
// signal at its default action. The program calls it first.
void CatchFileSizeSignal();

}  // namespace platform

template <>
struct std::is_error_code_enum<platform::SaveFault> : std::true_type {};
