#pragma once
// The one crossing between the system's texts (code page 932 bytes, as stored) and the
// window system's Unicode strings.

#include "platform/system/CodePage932.h"

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Bytes that cannot be decoded show as U+FFFD; a lone lead byte at the end included.
QString ToScreenText(std::string_view cp932);
// Characters that code page 932 lacks become '?'.
std::string FromScreenText(const QString& text);

// Length in bytes of the character starting at `index` (1 or 2; 1 for a lead byte at the end).
std::size_t Cp932CharLength(std::string_view text, std::size_t index);

}  // namespace platform
