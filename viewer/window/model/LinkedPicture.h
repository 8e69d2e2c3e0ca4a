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
// replaced, or `extension` appended when there is none. Both '/' and '\' end a folder name.
std::string ChangeFileExt(std::string_view path, std::string_view extension);

// The picture for a path as the document names it (drive letter, backslashes, any case), or
// none when no candidate is a regular file.
std::optional<TLinkedPicture> FindLinkedPicture(std::string_view documentPath);
