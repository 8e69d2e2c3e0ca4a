#pragma once
// Address space reserved once for the largest size and committed from its start in steps, so
// that what lives in it never moves.

#include <cstddef>

namespace platform {

// The record lists' error codes for the two things that can go wrong here.
enum class ReservationError { None = 0, ReserveFailed = 1, CommitFailed = 2 };

class ReservedRegion {
public:
    ReservedRegion() = default;
    ~ReservedRegion();
    ReservedRegion(ReservedRegion&& other) noexcept;
    ReservedRegion& operator=(ReservedRegion&& other) noexcept;
    ReservedRegion(const ReservedRegion&) = delete;
    ReservedRegion& operator=(const ReservedRegion&) = delete;

    // Reserves `bytes` of inaccessible address space, releasing any earlier reservation.
    ReservationError Reserve(std::size_t bytes);
    // Makes the first `bytes` of the region readable and writable. Growing only: a smaller size
    // than already committed leaves the region as it is.
    ReservationError Commit(std::size_t bytes);
    void Release();

    std::byte* Base() const { return base_; }
    std::size_t ReservedBytes() const { return reserved_; }
    std::size_t CommittedBytes() const { return committed_; }

private:
    std::byte* base_ = nullptr;
    std::size_t reserved_ = 0;
    std::size_t committed_ = 0;
};

}  // namespace platform
