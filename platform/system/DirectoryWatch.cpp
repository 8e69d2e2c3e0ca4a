/*
 * Watches one folder for entries that are created, deleted or moved, and lets a waiting thread be
 * woken early. DirectoryWatch opens a nonblocking inotify instance, and ReadNotices drains every
 * queued event, reporting whether any concerned a subfolder. WakeSignal is an eventfd that another
 * thread raises. WaitForNotice polls both with a timeout. Polling is level-triggered, so after
 * Notice the caller must call ReadNotices, and after Woken it must call Clear, or the next wait
 * returns at once.
 */
#include "platform/system/DirectoryWatch.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

bool ConcernsSubfolder(const inotify_event& event)
{
    // An overflow means events were lost, so a subfolder change cannot be ruled out.
    if (event.mask & IN_Q_OVERFLOW)
        return true;
    return (event.mask & IN_ISDIR) && (event.mask & kNameEvents);
}

}  // namespace

OwnedDescriptor::~OwnedDescriptor()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

OwnedDescriptor::OwnedDescriptor(OwnedDescriptor&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1))
{
}

OwnedDescriptor& OwnedDescriptor::operator=(OwnedDescriptor&& other) noexcept
{
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

DirectoryWatch::DirectoryWatch(const std::string& folder)
{
    // Held locally so it closes on each early return; descriptor_ stays unopened unless the watch
    // is added.
    OwnedDescriptor instance(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!instance.IsOpen() || folder.empty())
        return;
    // IN_ONLYDIR makes this fail when the path is not a directory.
    if (::inotify_add_watch(instance.Get(), folder.c_str(), kNameEvents | IN_ONLYDIR) < 0)
        return;
    descriptor_ = std::move(instance);
}

DirectoryWatch::Notices DirectoryWatch::ReadNotices()
{
    if (!IsWatching())
        return Notices::None;
    Notices result = Notices::None;
    // The kernel hands over whole events, aligned as its record.
    alignas(inotify_event) char buffer[4096];
    // Reads until EAGAIN, so all queued events are drained; any other error returns Failed and
    // drops an earlier SubfolderChanged.
    for (;;) {
        const ssize_t size = ::read(descriptor_.Get(), buffer, sizeof buffer);
        if (size < 0) {
            if (errno == EINTR)
                continue;
            return errno == EAGAIN || errno == EWOULDBLOCK ? result : Notices::Failed;
        }
        if (size == 0)
            return Notices::Failed;
        // Each record is the fixed header plus event.len name bytes; only the header is copied
        // out.
        for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= size;) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            if (ConcernsSubfolder(event))
                result = Notices::SubfolderChanged;
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
}

// Throws, where DirectoryWatch quietly stays unwatched.
WakeSignal::WakeSignal() : descriptor_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (!descriptor_.IsOpen())
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

void WakeSignal::Raise()
{
    const std::uint64_t one = 1;
    // A full counter means the signal is raised already.
    while (::write(descriptor_.Get(), &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void WakeSignal::Clear()
{
    std::uint64_t count = 0;
    // A read takes the whole counter and resets it, so one Clear undoes any number of Raise calls;
    // reading an empty counter fails with EAGAIN, which is ignored.
    while (::read(descriptor_.Get(), &count, sizeof count) < 0 && errno == EINTR) {
    }
}

WaitResult WaitForNotice(const DirectoryWatch& watch, const WakeSignal& wake, int timeoutMs)
{
    pollfd waited[2] = {{wake.Descriptor(), POLLIN, 0}, {watch.Descriptor(), POLLIN, 0}};
    // When not watching, only the wake descriptor is polled.
    const nfds_t count = watch.IsWatching() ? 2 : 1;
    int ready = 0;
    do {
        ready = ::poll(waited, count, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return WaitResult::Failed;
    if (ready == 0)
        return WaitResult::TimedOut;
    // The wake is checked first, so Woken wins when both are ready.
    if (waited[0].revents & POLLIN)
        return WaitResult::Woken;
    if (waited[0].revents || (count == 2 && (waited[1].revents & (POLLERR | POLLNVAL))))
        return WaitResult::Failed;
    return WaitResult::Notice;
}

}  // namespace platform
