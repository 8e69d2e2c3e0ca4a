#include "platform/system/PathLookup.h"

#include "platform/system/AsciiCase.h"
#include "platform/system/CodePage932.h"
#include "platform/system/PathText.h"

#include <dirent.h>
#include <optional>
#include <sys/stat.h>

namespace platform {
namespace {

bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// The entry of `directory` ranked highest for the name; of several, the first in byte order, so
// that the answer does not depend on the directory's order.
std::optional<std::string> FindBest(const std::string& directory, std::string_view name, const ComponentRank& rank)
{
    DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
    if (listing == nullptr)
        return std::nullopt;
    std::optional<std::string> found;
    int best = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view entryName = entry->d_name;
        const int score = rank(directory, entryName, name);
        if (score > best || (score > 0 && score == best && entryName < *found)) {
            best = score;
            found = std::string(entryName);
        }
    }
    ::closedir(listing);
    return found;
}

std::string Join(const std::string& directory, std::string_view name)
{
    if (directory.empty())
        return std::string(name);
    if (directory.back() == '/')
        return directory + std::string(name);
    return directory + "/" + std::string(name);
}

}  // namespace

std::string ResolvePathIgnoringCase(std::string_view path)
{
    return ResolvePathBy(path, [](std::string_view, std::string_view entry, std::string_view component) {
        return SameNameIgnoringCase(entry, component) ? 1 : 0;
    });
}

bool SameNameIgnoringCase(std::string_view left, std::string_view right)
{
    if (left.size() != right.size())
        return false;
    if (!IsValidUtf8(left))
        return EqualIgnoringAsciiCase(left, right);
    for (std::size_t at = 0; at < left.size(); ++at)
        if (LowerAscii(left[at]) != LowerAscii(right[at]))
            return false;
    return true;
}

std::string ResolvePathBy(std::string_view path, const ComponentRank& rank)
{
    std::string resolved = !path.empty() && path.front() == '/' ? "/" : "";
    std::size_t start = 0;
    bool searching = true;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        std::string candidate = Join(resolved, component);
        if (searching && !Exists(candidate) && component != "." && component != "..") {
            if (const auto match = FindBest(resolved, component, rank))
                candidate = Join(resolved, *match);
            else
                searching = false;
        }
        resolved = std::move(candidate);
    }
    if (!path.empty() && path.back() == '/' && !resolved.empty() && resolved.back() != '/')
        resolved += '/';
    return resolved;
}

std::string MapDocumentPath(std::string_view documentPath)
{
    std::string path = SlashSeparatedWindowsPath(documentPath);
    const bool hasDrive = path.size() >= 2 && path[1] == ':' &&
                          ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (hasDrive)
        path.erase(0, 2);  // "X:/dir" becomes "/dir", "X:dir" becomes "dir"
    return ResolvePathIgnoringCase(path);
}

bool CheckFileExists(std::string_view path)
{
    if (path.empty())
        return false;
    struct stat info;
    return ::stat(ResolvePathIgnoringCase(path).c_str(), &info) == 0;
}

bool NameLessIgnoringCase(std::string_view left, std::string_view right)
{
    const int order = CompareIgnoringAsciiCase(left, right);
    return order != 0 ? order < 0 : left < right;
}

}  // namespace platform
