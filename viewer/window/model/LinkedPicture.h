#pragma once
// Which file a picture link shows: the linked name with its extension replaced by .BMP, else
// .JPG, else .JPEG, each found as the path lookup finds names (any case, either encoding: the
// linked name may stand on disk in UTF-8 while its .BMP twin kept code page 932). Only regular
// files count. And where the window that shows it goes on the screen, and where the picture
// stands in it.

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/Pixels.h"

enum class LinkedPictureFormat { Bitmap, Jpeg };

struct TLinkedPicture {
    std::string Path;  // the file as found on disk
    LinkedPictureFormat Format = LinkedPictureFormat::Bitmap;
};

// The picture for the linked file's path (a path of this system, as the document's link gives
// it), or none when no candidate is a regular file. The candidates share one listing of their
// folder.
std::optional<TLinkedPicture> FindLinkedPicture(std::string_view linkedPath);

// The window system's frame around a window's client area, in pixels.
struct TFrameMargins {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// A window's client area on the desktop.
struct TClientPlace {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TClientPlace&, const TClientPlace&) = default;
};

// The least client area of a picture window: a window a user sees, grabs and closes, its title
// bar wide enough for a few letters of the caption beside the window system's buttons.
inline constexpr platform::Size kLeastPictureClient{160, 120};

// The picture window's client area: the picture's own size, made smaller with its proportions
// kept where the framed window would not fit `room` (the free area of its screen), and then
// made at least kLeastPictureClient as far as the room allows; its top-left at (wantedLeft,
// wantedTop), moved only as far as keeps the framed window inside the room.
TClientPlace PictureWindowPlace(platform::Size picture, const TFrameMargins& frame, const platform::Rect& room,
                                int wantedLeft, int wantedTop);

// Where the picture stands in a client area, relative to its top-left.
struct TPictureArea {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TPictureArea&, const TPictureArea&) = default;
};

// The picture in its own proportions, as large as the client holds and centred in it (bands
// beside it or above and below it). A client that differs from the picture's proportions by
// less than a pixel along one side, as PictureWindowPlace makes a smaller window, is filled.
TPictureArea PictureAreaInClient(platform::Size picture, platform::Size client);
