#include "platform/system/PathLookup.h"

#include "platform/system/AsciiCase.h"
#include "platform/system/CodePage932.h"
#include "platform/system/PathText.h"

#include <algorithm>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>

namespace platform {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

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

// Ranks of an entry for a component of a document's path; the component's own bytes, found
// exactly, come before all of them.
constexpr int kUtf8IgnoringCase = 1;
constexpr int kUtf8Exactly = 2;
constexpr int kCp932IgnoringCase = 3;

// The same name in UTF-8, as a copy through a USB stick, a share or a converting unpacker
// gives it; none when the name reads the same in both (ASCII) or is no code page 932 text.
std::optional<std::string> Utf8FormOfCp932Name(std::string_view name)
{
    if (std::ranges::all_of(name, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::nullopt;
    std::string utf8 = Cp932ToUtf8(name);
    if (utf8.find(kReplacementCharacter) != std::string::npos)
        return std::nullopt;
    return utf8;
}

// The entry of a folder that answers a component, or none.
using EntryFinder = std::function<std::optional<std::string>(const std::string& folder, std::string_view component)>;

// Walks the path component by component: a component that names an entry of its folder as it
// stands is taken, else the entry `find` gives; from the first component that neither finds,
// the rest is kept as given. Only '/' separates.
std::string ResolveComponents(std::string_view path, const EntryFinder& find)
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
            if (const auto match = find(resolved, component))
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

}  // namespace

std::string ResolvePathIgnoringCase(std::string_view path)
{
    return ResolveComponents(path, [](const std::string& folder, std::string_view component) {
        const std::optional<std::string> utf8 = Utf8FormOfCp932Name(component);
        return FindBest(folder, component, [&utf8](std::string_view, std::string_view entry, std::string_view name) {
            if (SameNameIgnoringCase(entry, name))
                return kCp932IgnoringCase;
            if (!utf8)
                return 0;
            if (entry == *utf8)
                return kUtf8Exactly;
            return SameNameIgnoringCase(entry, *utf8) ? kUtf8IgnoringCase : 0;
        });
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
    return ResolveComponents(path, [&rank](const std::string& folder, std::string_view component) {
        return FindBest(folder, component, rank);
    });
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
