#pragma once
// Paths that come from Windows: documents name files with drive letters, backslashes and any
// letter case, and files copied from Windows keep names like HOLE1.MXE. Each component of a path
// is looked up exactly first and then without regard to (ASCII) case; the second byte of a code
// page 932 double-byte character keeps its case. A name in code page 932 that is not found is
// looked for in UTF-8 as well: a folder copied through a USB stick, a share or a converting
// unpacker arrives with UTF-8 names, while the documents in it still name them in code page 932.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The existing path that matches `path` component by component, each one found, in this order,
// by its bytes exactly, by its bytes without regard to case, as the same name in UTF-8 exactly,
// and as that name without regard to case (of several matches of one kind, the first in byte
// order); a folder above and a name below may differ in their encoding. When a component cannot
// be found, the rest of the path is kept as given from there on, so the result names what a
// creation would make. Every lookup of a name that a document or the user gives goes through
// here.
std::string ResolvePathIgnoringCase(std::string_view path);

// How well an entry of `folder` answers a path's component: 0 not at all, else the higher the
// better.
using ComponentRank =
    std::function<int(std::string_view folder, std::string_view entry, std::string_view component)>;

// As ResolvePathIgnoringCase, with `rank` in place of the comparisons after the exact one: a
// component that is no entry of its folder is the entry ranked highest (of several, the first in
// byte order).
std::string ResolvePathBy(std::string_view path, const ComponentRank& rank);

// Whether two file names are the same but for the case of ASCII letters. A name that is valid
// UTF-8 has no double-byte characters: its last byte of a character may look like a code page
// 932 lead byte (ト is 0xE3 0x83 0x88) and the next letter still folds.
bool SameNameIgnoringCase(std::string_view left, std::string_view right);

// A path written by Windows (in a document, or a "X:\..." command-line path), made a POSIX
// path: its separating backslashes become '/' (SlashSeparatedWindowsPath), a leading "X:\" (or
// "X:/") becomes "/", a bare drive "X:" in front of a relative path is dropped; then the path
// is resolved as ResolvePathIgnoringCase does. Paths of this system go to
// ResolvePathIgnoringCase directly.
std::string MapDocumentPath(std::string_view documentPath);

// File-name order of the folder lists: ASCII letters without regard to case (the second byte of
// a double-byte character keeps its case), ties by bytes.
bool NameLessIgnoringCase(std::string_view left, std::string_view right);

// True when the path names an existing file or folder, found exactly or without regard to
// case. No wildcards: '*' and '?' are ordinary characters.
bool CheckFileExists(std::string_view path);

}  // namespace platform
