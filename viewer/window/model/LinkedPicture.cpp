/*
 * Finds the picture file behind a link by trying replacement extensions in a fixed order, then
 * sizes and places the window that shows it and the picture inside that window. PictureWindowPlace
 * fits the picture to the free area of the screen. PictureAreaInClient then centres the picture in
 * whatever client the window gets, and it accepts the rounding that PictureWindowPlace's shrinking
 * leaves. Both geometry functions multiply screen lengths in 64-bit integers, so the products
 * cannot overflow int.
 */
#include "viewer/window/model/LinkedPicture.h"

#include "platform/system/File.h"
#include "platform/system/PathLookup.h"
#include "platform/system/PathText.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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
    // Kept alive for the whole loop, so every candidate lookup shares one listing of the folder.
    const platform::LookupSession oneListing;
    for (const auto& candidate : candidates) {
        // The first candidate in table order that is a regular file wins, so a .BMP beside a .JPG
        // is the one chosen.
        const std::string path = platform::FindPathOnDisk(platform::ChangeFileExt(linkedPath, candidate.extension));
        if (platform::IsRegularFile(path))
            return TLinkedPicture{path, candidate.format};
    }
    return std::nullopt;
}

TClientPlace PictureWindowPlace(platform::Size picture, const TFrameMargins& frame, const platform::Rect& room,
                                int wantedLeft, int wantedTop)
{
    // The room left for the client once the frame is taken off. It is at least 1, so the scaling
    // divisions below never divide by zero.
    const std::int64_t roomWidth = std::max(1, room.right - room.left - frame.Left - frame.Right);
    const std::int64_t roomHeight = std::max(1, room.bottom - room.top - frame.Top - frame.Bottom);
    std::int64_t width = std::max(1, picture.width);
    std::int64_t height = std::max(1, picture.height);
    // Width is fitted first, then height. For a 1000x800 room, a 2000x1000 picture becomes
    // 1000x500 in the first step and the second leaves it; a 1000x2000 picture passes the first
    // step and becomes 400x800 in the second.
    if (width > roomWidth) {
        height = std::max<std::int64_t>(1, height * roomWidth / width);
        width = roomWidth;
    }
    if (height > roomHeight) {
        width = std::max<std::int64_t>(1, width * roomHeight / height);
        height = roomHeight;
    }
    // Growing to the least size is capped by the room, so a small room wins over
    // kLeastPictureClient; proportions are not kept in this step.
    width = std::max<std::int64_t>(width, std::min<std::int64_t>(kLeastPictureClient.width, roomWidth));
    height = std::max<std::int64_t>(height, std::min<std::int64_t>(kLeastPictureClient.height, roomHeight));
    TClientPlace place{0, 0, static_cast<int>(width), static_cast<int>(height)};
    // The last left and top at which the framed window still ends inside the room. The wanted
    // corner is clamped between the room's edge plus the frame and these values.
    const int lastLeft = room.right - frame.Right - place.Width;
    const int lastTop = room.bottom - frame.Bottom - place.Height;
    place.Left = std::max(room.left + frame.Left, std::min(wantedLeft, lastLeft));
    place.Top = std::max(room.top + frame.Top, std::min(wantedTop, lastTop));
    return place;
}

TPictureArea PictureAreaInClient(platform::Size picture, platform::Size client)
{
    // Any empty picture or client gives an all-zero area.
    if (picture.width <= 0 || picture.height <= 0 || client.width <= 0 || client.height <= 0)
        return {};
    const std::int64_t pictureWidth = picture.width;
    const std::int64_t pictureHeight = picture.height;
    // The cross product of the two aspect ratios: zero when the proportions match, positive when
    // the client is relatively wider than the picture.
    const std::int64_t skew = std::int64_t{client.width} * pictureHeight - std::int64_t{client.height} * pictureWidth;
    // A skew below the picture's longer side means fitting would change the other side by under a
    // pixel, so the client is filled. For example, a 300x200 picture in a 151x100 client gives
    // 151*200-100*300 = 200, which is below 300.
    if (std::abs(skew) < std::max(pictureWidth, pictureHeight))
        return {0, 0, client.width, client.height};
    // length*to/from rounded to the nearest integer, never below 1.
    const auto scaled = [](std::int64_t length, std::int64_t to, std::int64_t from) {
        return static_cast<int>(std::max<std::int64_t>(1, (length * to * 2 + from) / (from * 2)));
    };
    TPictureArea area{0, 0, client.width, client.height};
    // When the client is relatively wider, the height is filled and the width scaled. A 100x100
    // picture in a 300x200 client gives (100*200*2+100)/200 = 200 wide, left 50.
    if (skew > 0)
        area.Width = scaled(pictureWidth, client.height, pictureHeight);
    else
        area.Height = scaled(pictureHeight, client.width, pictureWidth);
    area.Left = (client.width - area.Width) / 2;
    area.Top = (client.height - area.Height) / 2;
    return area;
}
