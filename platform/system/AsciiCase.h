#pragma once
// Letter case of ASCII letters only. Texts here are code page 932 bytes, and file names copied
// from Windows differ in ASCII case alone; the locale's case rules never apply.

#include "platform/system/CodePage932.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

constexpr char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string UpperAscii(std::string_view text)
{
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), [](char c) { return UpperAscii(c); });
    return upper;
}

inline std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](char c) { return LowerAscii(c); });
    return lower;
}

// Byte order with ASCII letters lowered: negative, 0 or positive. The second byte of a
// double-byte character may be an ASCII letter's byte and keeps its case: 地 (0x92 0x6E) and
// 誰 (0x92 0x4E) are different characters.
constexpr int CompareIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    bool trail = false;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const auto x = static_cast<unsigned char>(trail ? a[i] : LowerAscii(a[i]));
        const auto y = static_cast<unsigned char>(trail ? b[i] : LowerAscii(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
        trail = !trail && IsCp932LeadByte(x);
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareIgnoringAsciiCase(a, b) == 0;
}

constexpr bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view ending)
{
    return text.size() >= ending.size() &&
           EqualIgnoringAsciiCase(text.substr(text.size() - ending.size()), ending);
}

}  // namespace platform
