#include "platform/system/FolderEntries.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::optional<std::vector<std::string>> FolderEntryNames(const std::string& folder, EntryKind kind,
                                                         bool withHidden)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    if (error)
        return std::nullopt;
    std::vector<std::string> names;
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (!withHidden && name.starts_with('.'))
            continue;
        std::error_code statusError;
        const bool wanted = kind == EntryKind::Folder ? entry->is_directory(statusError)
                                                      : entry->is_regular_file(statusError);
        if (wanted)
            names.push_back(std::move(name));
    }
    return names;
}

}  // namespace platform
