#pragma once
// Pictures read for display: BMP through Qt's reader with an allocation limit (the bit-field
// layouts it refuses are drawn here; the 52- and 56-byte info headers without bit fields that it
// refuses reach it as 40-byte ones), JPEG through libjpeg. Sizes are checked by one rule
// (PictureSizeAllowed) before the pixels are allocated;
// damaged data, and pixel data shorter than the header declares, give a reason. Pixels that
// run-length data skips take palette entry 0; 16-bit and bit-field channels of any width span
// 0-255.

#include "platform/system/ScreenText.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

bool DecodeBmpPicture(const std::uint8_t* data, std::size_t size, QImage& picture, std::string& error);
bool DecodeJpegPicture(const std::uint8_t* data, std::size_t size, QImage& picture, std::string& error);

// Reads a whole file and decodes it as BMP (`bitmap`) or JPEG; the error names the file.
bool LoadPictureFile(const std::string& path, bool bitmap, QImage& picture, ScreenText& error);

}  // namespace platform
