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
// Decoded pictures beyond this many bytes (3 a pixel) are refused.
inline constexpr std::size_t kPictureByteLimit = std::size_t{256} << 20;

// A picture of 3 bytes a pixel (red, green, blue), rows from the top without padding.
struct RgbPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// Decodes a whole JPEG file image. False, with the reason in `error`, for damaged data, an
// unsupported colour space or a picture larger than `byteLimit`.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, RgbPicture& picture, std::string& error,
                std::size_t byteLimit = kPictureByteLimit);

// Encodes width x height pixels at a quality of 10 to 100 (others are brought into that range);
// `rowAt(y)` gives row y from the top as red, green, blue bytes. False, with the reason, for a
// size that JPEG cannot hold.
bool EncodeJpeg(int width, int height, const std::function<const std::uint8_t*(int)>& rowAt, int quality,
                std::vector<std::uint8_t>& output, std::string& error);

}  // namespace platform
