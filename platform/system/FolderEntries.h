#pragma once
// The names in one folder, as the folder and file lists show them and as the path lookup reads
// them.

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Any: every entry, whatever it is or leads to.
enum class EntryKind { Folder, RegularFile, Any };

// Names of the folder's entries of that kind (links followed), in the order the file system
// gives them; names starting with '.' are left out unless `withHidden`. Empty when the folder
// cannot be opened; an error part-way ends the list there.
std::optional<std::vector<std::string>> FolderEntryNames(const std::string& folder, EntryKind kind,
                                                         bool withHidden);

}  // namespace platform
