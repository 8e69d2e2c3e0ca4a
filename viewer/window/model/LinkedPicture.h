#pragma once
// Which file a picture link shows: the linked name with its extension replaced by .BMP, else
// .JPG, else .JPEG, each found without regard to letter case. Only regular files count.

#include <optional>
#include <string>
#include <string_view>

enum class LinkedPictureFormat { Bitmap, Jpeg };

struct TLinkedPicture {
    std::string Path;  // the file as found on disk
    LinkedPictureFormat Format = LinkedPictureFormat::Bitmap;
};

// The class library's ChangeFileExt: the extension after the last point of the file name is
// replaced, or `extension` appended when there is none. The path is one of this system: only
// '/' ends a folder name.
std::string ChangeFileExt(std::string_view path, std::string_view extension);

// The picture for the linked file's path (a path of this system, as the document's link gives
// it, in any letter case), or none when no candidate is a regular file.
std::optional<TLinkedPicture> FindLinkedPicture(std::string_view linkedPath);
