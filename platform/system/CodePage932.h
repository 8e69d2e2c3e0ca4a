#pragma once
// Code page 932 (Shift-JIS) text. Texts stay in code page 932 inside the program; conversion to
// UTF-8 happens once, where text reaches the screen.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// True for the lead bytes of a double-byte character: 0x81-0x9F and 0xE0-0xFC, whatever the
// locale.
constexpr bool IsCp932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Length in bytes of the character starting at `index` (1 or 2; 1 for a lead byte at the end).
constexpr std::size_t Cp932CharLength(std::string_view text, std::size_t index)
{
    return IsCp932LeadByte(static_cast<unsigned char>(text[index])) && index + 1 < text.size() ? 2 : 1;
}

// The length of the longest prefix of `text` of at most `limit` bytes that splits no
// double-byte character (a lead byte without its follower is left out too).
std::size_t Cp932FitLength(std::string_view text, std::size_t limit);

// Conversions over iconv. Bytes that cannot be converted become U+FFFD (to UTF-8) or '?' (to
// code page 932); neither function throws.
std::string Cp932ToUtf8(std::string_view text);
std::string Utf8ToCp932(std::string_view text);

// Whether the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing past
// U+10FFFF, no cut sequence. Names and texts that are not are taken as code page 932. Qt's
// decoder accepts the same bytes, but drops a byte order mark that begins a text: a name that
// begins with one is valid here and still does not come back from Qt as the same bytes.
bool IsValidUtf8(std::string_view text);

// The system's own texts (the C library's error texts) come in the encoding of the locale the
// process runs under, not in code page 932; this takes them to UTF-8 the same way.
std::string LocaleTextToUtf8(std::string_view text);

}  // namespace platform
