#pragma once
// Paths that come from Windows: documents name files with drive letters, backslashes and any
// letter case, and files copied from Windows keep names like HOLE1.MXE. Each component of a path
// is looked up by its bytes first and else as Windows would find it (FileNameMatch.h): in any
// case, in code page 932 or UTF-8 whichever table converted it, composed or decomposed. A folder
// copied through a USB stick, a share or a converting unpacker arrives with UTF-8 names, while
// the documents in it still name them in code page 932.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The existing path that `path` names, component by component: each one by its bytes exactly,
// else as the entry of its folder that answers it best (NameMatchRank; of several as good, the
// first in byte order); a folder above and a name below may differ in their encoding. When a
// component cannot be found, the rest of the path is kept as given from there on, so the result
// names what a creation would make. "." and ".." mean what they mean to the system. Every lookup
// of a name that a document or the user gives goes through here.
std::string FindPathOnDisk(std::string_view path);

// How well an entry of `folder` answers a path's component: 0 not at all, else the higher the
// better.
using ComponentRank =
    std::function<int(std::string_view folder, std::string_view entry, std::string_view component)>;

// As FindPathOnDisk, with `rank` in place of NameMatchRank.
std::string ResolvePathBy(std::string_view path, const ComponentRank& rank);

// A reference written in a document, a Windows path, made the path of this system it names: its
// separating backslashes become '/' (SlashSeparatedWindowsPath); when `folder` is given (a path
// of this system: the document's own folder, or what a path macro stands for) the reference
// follows it, else a leading "X:\" (or "X:/") becomes "/" and a bare drive "X:" in front of a
// relative path is dropped. The reference's names are taken as Windows takes them: trailing dots
// and spaces dropped ("写真.\" and "写真 \" name 写真), "." left out, and ".." taking away the
// name before it in the text, whatever lies on disk (also a name of `folder`). Then the path is
// found as FindPathOnDisk finds it. Paths of this system (a POSIX path on the command line, the
// dialogs) go to FindPathOnDisk directly, where ".." means what the system means.
std::string MapDocumentPath(std::string_view reference, std::string_view folder = {});

// File-name order of the folder lists: ASCII letters without regard to case (the second byte of
// a double-byte character keeps its case), ties by bytes.
bool NameLessIgnoringCase(std::string_view left, std::string_view right);

// True when the path names an existing file or folder, found as FindPathOnDisk finds it. No
// wildcards: '*' and '?' are ordinary characters.
bool CheckFileExists(std::string_view path);

// While a session lives, every lookup on its thread lists a folder at most once and keeps the
// listing: a document that names 127 files of a folder of 50,000 costs one listing, not 127.
// A listing misses what is added after it was made, so a session spans one task that reads
// what is there (loading one document, opening one image, finding one picture), never longer.
// A session made while another lives on the thread joins that one. Without a session, each
// lookup lists its folders for itself.
class LookupSession {
public:
    LookupSession();
    ~LookupSession();
    LookupSession(const LookupSession&) = delete;
    LookupSession& operator=(const LookupSession&) = delete;

    // How many folders the session (or the one it joined) has listed so far.
    int FoldersListed() const;

    // The listings of a session, kept where the lookup is.
    struct Listings;

private:
    std::unique_ptr<Listings> own_;  // null when it joined another
};

}  // namespace platform
