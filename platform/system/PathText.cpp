/*
 * Path helpers that work on the text alone, with '/' as the only separator: joining, splitting and
 * taking paths apart, swapping an extension, turning a Windows path's separators into '/' past
 * code page 932 trail bytes, and converting UTF-8 disk names to code page 932.
 */
#include "platform/system/PathText.h"

#include "platform/system/CodePage932.h"
#include "platform/system/FileNameMatch.h"

namespace platform {

std::string JoinPath(std::string_view directory, std::string_view name)
{
    std::string path(directory);
    // A folder that already ends in '/' gets no second one: "/x/" and "b" give "/x/b".
    if (path.empty() || path.back() != '/')
        path += '/';
    return path.append(name);
}

std::string DirectoryOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string FileNameOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::vector<std::string_view> NamesBetweenSlashes(std::string_view path)
{
    std::vector<std::string_view> names;
    // Every pass pushes a name, so an empty path gives one empty name and a closing '/' gives a
    // last empty one.
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            names.push_back(path.substr(start));
            return names;
        }
        names.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}

std::string ChangeFileExt(std::string_view path, std::string_view extension)
{
    const std::size_t point = path.rfind('.');
    const std::size_t folderEnd = path.rfind('/');
    // A point counts only after the last '/': "d.v/f" with ".b" gives "d.v/f.b", "a/b.txt" gives
    // "a/b.b".
    const bool hasExtension = point != std::string_view::npos && (folderEnd == std::string_view::npos || point > folderEnd);
    std::string changed(hasExtension ? path.substr(0, point) : path);
    changed += extension;
    return changed;
}

std::string SlashSeparatedWindowsPath(std::string_view windowsPath)
{
    std::string path(windowsPath);
    for (std::size_t at = 0; at < path.size(); ++at) {
        // With the loop's own step this skips the trail byte; a lead byte at the very end just
        // ends the loop.
        if (IsCp932LeadByte(static_cast<unsigned char>(path[at])))
            ++at;  // the trail byte, whatever it is
        else if (path[at] == '\\')
            path[at] = '/';
    }
    return path;
}

std::string FileNameToCp932(std::string_view name)
{
    // Composing first makes a decomposed name convert as its composed form does.
    return IsValidUtf8(name) ? Utf8ToCp932(ComposedText(name)) : std::string(name);
}

}  // namespace platform
