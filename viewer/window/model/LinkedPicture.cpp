#include "viewer/window/model/LinkedPicture.h"

#include "platform/system/File.h"
#include "platform/system/PathLookup.h"

std::string ChangeFileExt(std::string_view path, std::string_view extension)
{
    const std::size_t point = path.rfind('.');
    const std::size_t folderEnd = path.rfind('/');
    const bool hasExtension = point != std::string_view::npos && (folderEnd == std::string_view::npos || point > folderEnd);
    std::string changed(hasExtension ? path.substr(0, point) : path);
    changed += extension;
    return changed;
}

std::optional<TLinkedPicture> FindLinkedPicture(std::string_view linkedPath)
{
    const struct {
        const char* extension;
        LinkedPictureFormat format;
    } candidates[] = {
        {".BMP", LinkedPictureFormat::Bitmap},
        {".JPG", LinkedPictureFormat::Jpeg},
        {".JPEG", LinkedPictureFormat::Jpeg},
    };
    for (const auto& candidate : candidates) {
        const std::string path = platform::ResolvePathIgnoringCase(ChangeFileExt(linkedPath, candidate.extension));
        if (platform::IsRegularFile(path))
            return TLinkedPicture{path, candidate.format};
    }
    return std::nullopt;
}
