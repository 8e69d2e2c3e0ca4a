#pragma once
// Reading and printing numbers the way the C library does in the "C" locale, whatever locale
// the process runs under (a Qt process adopts the user's, where printf may write "12,5").

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// printf into a std::string.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// printf into a fixed field of `size` bytes including the terminating NUL. Returns false, and
// leaves the field empty, when the text does not fit.
bool FormatInto(char* field, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Like strtod / atof: skips leading blanks, reads the longest number, 0.0 when there is none.
// `end`, when given, receives the first byte after the number (the text itself when none).
double ReadLeadingDouble(const char* text, const char** end = nullptr);

// Like strtol(text, end, 10) / atol: saturates at the 64-bit limits.
std::int64_t ReadLeadingInteger(const char* text, const char** end = nullptr);

// atoi on a 32-bit int: the value of ReadLeadingInteger cut to 32 bits.
std::int32_t ReadLeadingInt32(const char* text);

}  // namespace platform
