#pragma once
// Paths as text: joining a folder and a name, and taking a path apart at its last '/'.

#include <string>
#include <string_view>

namespace platform {

// The folder, a '/' unless it already ends in a separator ('/' or, for paths written by
// Windows, '\'), and the name. An empty folder gives "/" and the name.
std::string JoinPath(std::string_view directory, std::string_view name);

// The folder of a path: what stands before its last '/', "/" for a file at the root, empty for
// a bare name.
std::string DirectoryOf(std::string_view path);

// The name after the last '/' (the whole text when there is none).
std::string FileNameOf(std::string_view path);

}  // namespace platform
