#pragma once
// The working state of one header read or write, made afresh by every codec operation.

#include <array>
#include <cstddef>
#include <cstdint>

#include "headerlib/MoxImageHeader.h"

namespace kaptio {

constexpr std::size_t kHeaderSize = 512;

// Header error codes, kept by the codec object; no export returns them.
constexpr std::int32_t kErrorOpen = -1;        // the file cannot be opened
constexpr std::int32_t kErrorBadVersion = -2;  // the header names no usable version
constexpr std::int32_t kErrorUnwritable = -3;  // the record's version or a value does not fit
constexpr std::int32_t kErrorRead = -4;        // the first 512 bytes cannot be read whole
constexpr std::int32_t kErrorWrite = -5;       // the 512 header bytes cannot be written
constexpr std::int32_t kErrorScan = -1010;     // the line scan found no valid depth

struct tagHeaderContext {
    int File = -1;  // borrowed descriptor
    std::array<char, kHeaderSize> Header{};
    tagMoxImageHeader* Record = nullptr;
    std::int32_t Error = 0;
};

}  // namespace kaptio
