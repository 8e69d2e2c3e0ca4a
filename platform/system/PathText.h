#pragma once
// Paths as text: joining a folder and a name, taking a path apart at its '/', changing a file
// name's extension, and the separators of paths written by Windows.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folder, a '/' unless it already ends in one, and the name. An empty folder gives "/" and
// the name. A '\' at the folder's end is the last byte of its name (表 is 0x95 0x5C).
std::string JoinPath(std::string_view directory, std::string_view name);

// The folder of a path: what stands before its last '/', "/" for a file at the root, empty for
// a bare name.
std::string DirectoryOf(std::string_view path);

// The name after the last '/' (the whole text when there is none).
std::string FileNameOf(std::string_view path);

// The names between the '/' of a path, in order, the empty ones too: "/a//b/" gives "", "a", "",
// "b" and "". A '\' is a byte of a name (表 is 0x95 0x5C).
std::vector<std::string_view> NamesBetweenSlashes(std::string_view path);

// The class library's ChangeFileExt: the extension after the last point of the file name is
// replaced, or `extension` appended when there is none. Only '/' ends a folder name.
std::string ChangeFileExt(std::string_view path, std::string_view extension);

// A name on disk as a text of the system (code page 932), as the file lists show it: a name that
// is valid UTF-8 (copied with its names converted, whichever table converted them, composed or
// decomposed) becomes the same name in code page 932, any other keeps its bytes.
std::string FileNameToCp932(std::string_view name);

// A path written by Windows (a document's file reference, a "X:\..." command-line path) with
// each of its separators made '/': every '\' but the second byte of a code page 932 double-byte
// character, which belongs to a name (表 0x95 0x5C, ソ 0x83 0x5C). Every other byte stays, so
// positions stay as well. Paths of this system never go through here: only '/' separates them.
std::string SlashSeparatedWindowsPath(std::string_view windowsPath);

}  // namespace platform
