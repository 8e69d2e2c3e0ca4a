#pragma once
// Whole paths as the window system shows and takes them back. A name copied from Windows keeps
// its code page 932 bytes, which Qt's own file-name conversion turns into U+FFFD.

#include <QString>

#include <string>
#include <string_view>

namespace platform {

// The bytes on disk of a path shown by PathToQString (QtStrings.h) or typed as it shows. `proposal`, the file
// a dialog proposed, answers a path that shows as it does, although other entries may show
// alike. Otherwise each name is its UTF-8 bytes where that entry exists, else the entry of its
// folder that shows as the same text without regard to the case of ASCII letters: the one on
// the way to `proposal` first, then one that shows exactly so, then any (of several alike, the
// first in byte order). From a name found none of these ways on, the rest stays in UTF-8.
std::string PathFromQString(const QString& path, std::string_view proposal = {});

// Whether Qt's own file functions reach the path through the text they show for it: every
// name is in the system's encoding (UTF-8).
bool QtShowsPath(std::string_view path);

}  // namespace platform
