#pragma once
// The one crossing between the system's texts (code page 932 bytes, as stored, and ScreenText)
// and the window system's Unicode strings.

#include "platform/system/CodePage932.h"
#include "platform/system/ScreenText.h"

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Inline, so that the about library, which links no code of this layer, converts the same way.
// Bytes that cannot be decoded show as U+FFFD; a lone lead byte at the end included.
inline QString ToScreenText(std::string_view cp932)
{
    return QString::fromStdString(Cp932ToUtf8(cp932));
}

inline QString ToQString(const ScreenText& text)
{
    return QString::fromStdString(text.Utf8());
}

// A file name's bytes: UTF-8 when they are valid UTF-8, else code page 932 (names copied from
// Windows keep their bytes).
inline QString FileNameScreenText(std::string_view bytes)
{
    return ToQString(ScreenText::FromPath(bytes));
}

// Characters that code page 932 lacks become '?'.
inline std::string FromScreenText(const QString& text)
{
    return Utf8ToCp932(text.toStdString());
}

// Length in bytes of the character starting at `index` (1 or 2; 1 for a lead byte at the end).
std::size_t Cp932CharLength(std::string_view text, std::size_t index);

}  // namespace platform
