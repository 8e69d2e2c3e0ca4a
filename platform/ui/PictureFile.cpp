#include "platform/ui/PictureFile.h"

#include "platform/system/File.h"
#include "platform/system/Jpeg.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cstring>

namespace platform {

namespace {

bool SizeAllowed(int width, int height)
{
    return width > 0 && height > 0 && width <= kPictureMaxDimension && height <= kPictureMaxDimension &&
           std::uint64_t(width) * std::uint64_t(height) * 4 <= kPictureByteLimit;
}

std::string SizeRefused(int width, int height)
{
    return "The picture size " + std::to_string(width) + " x " + std::to_string(height) + " is not supported";
}

}  // namespace

bool DecodeBmpPicture(const std::uint8_t* data, std::size_t size, QImage& picture, std::string& error)
{
    picture = QImage();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAllocationLimit(static_cast<int>(kPictureByteLimit >> 20));
    const QSize declared = reader.size();
    if (declared.isValid() && !SizeAllowed(declared.width(), declared.height())) {
        error = SizeRefused(declared.width(), declared.height());
        return false;
    }
    if (!reader.read(&picture)) {
        error = "The bitmap cannot be read: " + reader.errorString().toStdString();
        picture = QImage();
        return false;
    }
    return true;
}

bool DecodeJpegPicture(const std::uint8_t* data, std::size_t size, QImage& picture, std::string& error)
{
    picture = QImage();
    RgbPicture decoded;
    if (!DecodeJpeg(data, size, decoded, error))
        return false;
    if (!SizeAllowed(decoded.Width, decoded.Height)) {
        error = SizeRefused(decoded.Width, decoded.Height);
        return false;
    }
    QImage image(decoded.Width, decoded.Height, QImage::Format_RGB888);
    if (image.isNull()) {
        error = SizeRefused(decoded.Width, decoded.Height);
        return false;
    }
    const std::size_t rowBytes = std::size_t(decoded.Width) * 3;
    for (int y = 0; y < decoded.Height; ++y)
        std::memcpy(image.scanLine(y), decoded.Pixels.data() + rowBytes * y, rowBytes);
    picture = std::move(image);
    return true;
}

bool LoadPictureFile(const std::string& path, bool bitmap, QImage& picture, std::string& error)
{
    std::string bytes;
    // A picture at the size limit takes at most 4 bytes a pixel plus its headers.
    if (!ReadWholeFile(path, bytes, std::int64_t(kPictureByteLimit) + (1 << 20))) {
        error = "The picture " + path + " cannot be read";
        return false;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const bool decoded = bitmap ? DecodeBmpPicture(data, bytes.size(), picture, error)
                                : DecodeJpegPicture(data, bytes.size(), picture, error);
    if (!decoded)
        error = path + ": " + error;
    return decoded;
}

}  // namespace platform
