#pragma once
// Clean paths for titles and folder lists: whole, without "." and ".." names and doubled '/',
// and still naming what the system names. ".." means what the system means: after a symbolic
// link it leads to the parent of where the link leads, not back to the folder the link lies in.

#include <string>
#include <string_view>

namespace platform {

// The system's own limit on symbolic links followed while it resolves one path; a walk that
// follows links itself gives up where the system would.
inline constexpr int kMostLinksFollowed = 40;

// The path made whole (a relative one taken from the current folder; as given when the current
// folder cannot be told), its "." names and doubled '/' left out, and each ".." taken away with
// the name before it where that name is a folder of its own; a symbolic link before a ".." is
// followed first, the other links stay as written. From the first name the system would not get
// past (missing, no folder, a loop of links) the rest is kept as given. A closing '/' stays;
// an empty path stays empty. Only '/' separates: a 0x5C byte belongs to a name.
std::string CleanPath(std::string_view path);

}  // namespace platform
