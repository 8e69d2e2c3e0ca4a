#pragma once
// The one crossing between the system's texts (code page 932 bytes, as stored) and the
// window system's Unicode strings.

#include <QString>

#include <string>
#include <string_view>

namespace platform {

// Bytes that cannot be decoded show as U+FFFD; a lone lead byte at the end included.
QString ToScreenText(std::string_view cp932);
// Characters that code page 932 lacks become '?'.
std::string FromScreenText(const QString& text);

// Lead byte of a double-byte character: 0x81-0x9F or 0xE0-0xFC.
constexpr bool IsCp932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Length in bytes of the character starting at `index` (1 or 2; 1 for a lead byte at the end).
std::size_t Cp932CharLength(std::string_view text, std::size_t index);

}  // namespace platform
