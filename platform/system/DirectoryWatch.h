#pragma once
// Notices of subfolders created, deleted or renamed directly inside one folder (inotify), and a
// wake-up signal that lets a thread waiting for such a notice be told to stop at once.

#include <string>

namespace platform {

// A kernel descriptor owned by one object and closed when it goes.
class OwnedDescriptor {
public:
    OwnedDescriptor() = default;
    explicit OwnedDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~OwnedDescriptor();
    OwnedDescriptor(OwnedDescriptor&& other) noexcept;
    OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept;
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;

    bool IsOpen() const { return descriptor_ >= 0; }
    int Get() const { return descriptor_; }

private:
    int descriptor_ = -1;
};

class DirectoryWatch {
public:
    // Watches nothing.
    DirectoryWatch() = default;
    // Watches `folder` (not its subtree); IsWatching() is false when it cannot be watched.
    explicit DirectoryWatch(const std::string& folder);

    bool IsWatching() const { return descriptor_.IsOpen(); }
    int Descriptor() const { return descriptor_.Get(); }

    enum class Notices { None, SubfolderChanged, Failed };
    // Reads every queued notice without waiting. Notices about plain files are dropped; a lost
    // queue (overflow) counts as a change.
    Notices ReadNotices();

private:
    OwnedDescriptor descriptor_;
};

// A flag one thread raises to wake another that waits on its descriptor.
class WakeSignal {
public:
    // Throws std::system_error when the system cannot make one.
    WakeSignal();

    void Raise();
    void Clear();
    int Descriptor() const { return descriptor_.Get(); }

private:
    OwnedDescriptor descriptor_;
};

enum class WaitResult { Notice, Woken, TimedOut, Failed };

// Waits up to `timeoutMs` for a notice of `watch` or for `wake`; a watch of nothing only waits
// for the signal. The signal wins when both are ready.
WaitResult WaitForNotice(const DirectoryWatch& watch, const WakeSignal& wake, int timeoutMs);

}  // namespace platform
