#pragma once
// The one crossing between the system's texts and Qt's strings. Every text for the screen is a
// ScreenText first, made from what it is (code page 932 text, a path); the functions below name
// the text they take.

#include "platform/system/CodePage932.h"
#include "platform/system/ScreenText.h"

#include <QString>

#include <string>
#include <string_view>

namespace platform {

inline QString ToQString(const ScreenText& text)
{
    return QString::fromStdString(text.Utf8());
}

// Bytes that cannot be decoded show as U+FFFD; a lone lead byte at the end included.
inline QString Cp932ToQString(std::string_view cp932)
{
    return ToQString(ScreenText::FromCp932(cp932));
}

// A path or a file name, each name decoded on its own (ScreenText::FromPath): names copied from
// Windows keep their code page 932 bytes.
inline QString PathToQString(std::string_view path)
{
    return ToQString(ScreenText::FromPath(path));
}

// Characters that code page 932 lacks become '?'.
inline std::string QStringToCp932(const QString& text)
{
    return Utf8ToCp932(text.toStdString());
}

}  // namespace platform
