// Arbitrary bytes as a linked picture: decoded as BMP through Qt's reader and as JPEG through
// libjpeg, as the picture window loads them.

#include <cstddef>
#include <cstdint>

#include <QImage>

#include <string>

#include "platform/ui/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QImage picture;
    std::string error;
    platform::DecodeBmpPicture(data, size, picture, error);
    platform::DecodeJpegPicture(data, size, picture, error);
    return 0;
}
