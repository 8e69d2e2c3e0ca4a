/*
 * Lists the names in one folder through std::filesystem. FolderEntryNames walks a
 * directory_iterator, drops names starting with '.' unless asked for them, and keeps the entries
 * that IsOfKind accepts.
 */
#include "platform/system/FolderEntries.h"

#include <filesystem>
#include <system_error>

namespace platform {
namespace {

// The error_code overloads return false when an entry's status cannot be read, so a broken link is
// left out instead of throwing.
bool IsOfKind(const std::filesystem::directory_entry& entry, EntryKind kind)
{
    std::error_code statusError;
    switch (kind) {
    case EntryKind::Folder:
        return entry.is_directory(statusError);
    case EntryKind::RegularFile:
        return entry.is_regular_file(statusError);
    case EntryKind::Any:
        return true;
    }
    return false;
}

}  // namespace

std::optional<std::vector<std::string>> FolderEntryNames(const std::string& folder, EntryKind kind,
                                                         bool withHidden)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    if (error)
        return std::nullopt;
    std::vector<std::string> names;
    // A failed increment ends the loop and keeps the names gathered so far; only a folder that
    // cannot be opened returns nullopt.
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (!withHidden && name.starts_with('.'))
            continue;
        if (IsOfKind(*entry, kind))
            names.push_back(std::move(name));
    }
    return names;
}

}  // namespace platform
