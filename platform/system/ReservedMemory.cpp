/*
 * Owns one anonymous mapping that starts inaccessible and without reserved swap, and is opened for
 * reading and writing from its start as Commit asks for more, so Base() stays put until Release
 * unmaps it. Moves hand the mapping over and leave the source empty.
 */
#include "platform/system/ReservedMemory.h"

#include <sys/mman.h>
#include <utility>

namespace platform {

ReservedRegion::~ReservedRegion() { Release(); }

ReservedRegion::ReservedRegion(ReservedRegion&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)),
      reserved_(std::exchange(other.reserved_, 0)),
      committed_(std::exchange(other.committed_, 0))
{
}

ReservedRegion& ReservedRegion::operator=(ReservedRegion&& other) noexcept
{
    if (this != &other) {
        // The target's own mapping is unmapped first; overwriting the fields would lose it.
        Release();
        base_ = std::exchange(other.base_, nullptr);
        reserved_ = std::exchange(other.reserved_, 0);
        committed_ = std::exchange(other.committed_, 0);
    }
    return *this;
}

ReservationError ReservedRegion::Reserve(std::size_t bytes)
{
    // The earlier mapping goes even when the new request then fails, leaving the region empty.
    Release();
    if (bytes == 0)
        return ReservationError::ReserveFailed;
    void* base = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                        -1, 0);
    if (base == MAP_FAILED)
        return ReservationError::ReserveFailed;
    base_ = static_cast<std::byte*>(base);
    reserved_ = bytes;
    return ReservationError::None;
}

ReservationError ReservedRegion::Commit(std::size_t bytes)
{
    // Checked before the base, so Commit(0) on an unreserved region returns None.
    if (bytes <= committed_)
        return ReservationError::None;
    if (base_ == nullptr || bytes > reserved_)
        return ReservationError::CommitFailed;
    if (::mprotect(base_, bytes, PROT_READ | PROT_WRITE) != 0)
        return ReservationError::CommitFailed;
    committed_ = bytes;
    return ReservationError::None;
}

void ReservedRegion::Release()
{
    if (base_ != nullptr)
        ::munmap(base_, reserved_);
    base_ = nullptr;
    reserved_ = 0;
    committed_ = 0;
}

}  // namespace platform
