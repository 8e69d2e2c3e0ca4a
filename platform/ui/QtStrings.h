#pragma once
// The one crossing between the system's texts and Qt's strings. Every text for the screen is a
// ScreenText first, made from what it is (code page 932 text, a path); the functions below name
// the text they take. The way back for a path goes through the disk: a text shown or typed is
// the entry that shows so.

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

// The path on disk that shows as `shown` (as PathToQString shows it, or typed so). `proposal`,
// the file a dialog proposed, answers a text that reads as it does, although other entries may
// show alike. Otherwise each name is its UTF-8 bytes where that entry exists, else the entry of
// its folder that shows as the same text without regard to the case of ASCII letters: the one
// on the way to `proposal` first, then one that shows exactly so, then any (of several alike,
// the first in byte order). From a name found none of these ways on, the rest stays in UTF-8.
std::string FindPathShownAs(const QString& shown, std::string_view proposal = {});

// Whether Qt's own file functions reach the path through the text they show for it: every
// name is in the system's encoding (UTF-8).
bool QtShowsPath(std::string_view path);

}  // namespace platform
