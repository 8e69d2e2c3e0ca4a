#pragma once
// JPEG through libjpeg: errors in the data come back as text instead of ending the process, and
// a picture's size is checked against a limit before any pixel memory is taken.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The largest width or height the JPEG format holds in libjpeg.
inline constexpr int kJpegMaxDimension = 65500;

// The one size rule for pictures read from files, BMP and JPEG alike, checked from the header
// before any pixel memory is taken: each side at most kPictureMaxDimension, and the picture at
// most kPictureByteLimit at 4 bytes a pixel (as it is shown).
inline constexpr std::size_t kPictureByteLimit = std::size_t{256} << 20;
inline constexpr int kPictureMaxDimension = 32767;
inline constexpr std::uint64_t kPictureMaxPixels = kPictureByteLimit / 4;
bool PictureSizeAllowed(std::int64_t width, std::int64_t height, std::uint64_t pixelLimit = kPictureMaxPixels);

// A picture of 3 bytes a pixel (red, green, blue), rows from the top without padding.
struct RgbPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// Decodes a whole JPEG file image; grey, YCbCr, RGB, CMYK and YCCK come out as RGB, the inks of
// CMYK taken as stored inverted, as Adobe writes them, with its marker or without. False, with the
// reason in `error`, for damaged data, data cut before its last scan is whole, an unsupported
// colour space or a picture beyond the size rule (`pixelLimit` pixels). Data that lacks only its end marker holds every pixel and is decoded.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, RgbPicture& picture, std::string& error,
                std::uint64_t pixelLimit = kPictureMaxPixels);

// Encodes width x height pixels at a quality of 10 to 100 (others are brought into that range);
// `rowAt(y)` gives row y from the top as red, green, blue bytes. False, with the reason, for a
// size that JPEG cannot hold.
bool EncodeJpeg(int width, int height, const std::function<const std::uint8_t*(int)>& rowAt, int quality,
                std::vector<std::uint8_t>& output, std::string& error);

}  // namespace platform
