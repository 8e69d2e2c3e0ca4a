#pragma once
// Whole paths as the window system shows and takes them back. A name copied from Windows keeps
// its code page 932 bytes, which Qt's own file-name conversion turns into U+FFFD.

#include <QString>

#include <string>
#include <string_view>

namespace platform {

// Each name of the path decoded as FileNameScreenText does; the '/' between them kept.
QString PathScreenText(std::string_view path);

// The bytes on disk of a path shown by PathScreenText or typed as it shows: each name is its
// UTF-8 bytes where that entry exists, else the entry of its folder that shows as the same text
// (of several, the first in byte order). From a name found neither way on, the rest stays in
// UTF-8.
std::string PathFromScreenText(const QString& path);

}  // namespace platform
