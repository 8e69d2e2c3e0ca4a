// Linked pictures read from BMP files: whole files load, pixel data shorter than the headers
// declare is refused with the file named, and sizes follow the one picture rule.
#include "platform/ui/PictureFile.h"

#include "platform/system/FileReplace.h"
#include "tools/TempFolder.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Saved(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return Bytes(bytes.begin(), bytes.end());
}

QImage Colours(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 2, (x + y) % 256));
    }
    return image;
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A BMP file of 8 bits a pixel with a grey palette whose pixel data is `pixels` as given.
Bytes IndexedBitmap(int width, int height, std::uint32_t compression, const Bytes& pixels)
{
    Bytes bytes(14 + 40 + 1024, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 10, 14 + 40 + 1024);
    Put32(bytes, 14, 40);
    Put32(bytes, 18, static_cast<std::uint32_t>(width));
    Put32(bytes, 22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 8;
    Put32(bytes, 30, compression);
    Put32(bytes, 34, static_cast<std::uint32_t>(pixels.size()));
    for (int i = 0; i < 256; ++i)
        bytes[54 + 4 * i] = bytes[55 + 4 * i] = bytes[56 + 4 * i] = static_cast<std::uint8_t>(i);
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    Put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

// Run-length rows of four pixels: one run a row, each row ended.
Bytes RunLengthRows(int rows, bool endMark)
{
    Bytes data;
    for (int row = 0; row < rows; ++row)
        data.insert(data.end(), {4, static_cast<std::uint8_t>(row * 40), 0, 0});
    if (endMark)
        data.insert(data.end(), {0, 1});
    return data;
}

TEST(BitmapPicture, WholeFilesLoad)
{
    const QImage image = Colours(100, 100);
    const Bytes bmp = Saved(image);
    QImage picture;
    std::string error;
    ASSERT_TRUE(DecodeBmpPicture(bmp.data(), bmp.size(), picture, error)) << error;
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), image);

    // Top-down rows, 8 bits a pixel, run-length data with and without its end mark, and data
    // longer than declared all load.
    Bytes topDown = bmp;
    Put32(topDown, 22, static_cast<std::uint32_t>(-100));
    Bytes longer = bmp;
    longer.resize(longer.size() + 100);
    const Bytes indexed = Saved(image.convertToFormat(QImage::Format_Indexed8));
    for (const Bytes& whole : {topDown, longer, indexed, IndexedBitmap(4, 3, 1, RunLengthRows(3, true)),
                               IndexedBitmap(4, 3, 1, RunLengthRows(3, false))}) {
        EXPECT_TRUE(DecodeBmpPicture(whole.data(), whole.size(), picture, error)) << error;
        EXPECT_FALSE(picture.isNull());
    }
    const Bytes runs = IndexedBitmap(4, 3, 1, RunLengthRows(3, true));
    ASSERT_TRUE(DecodeBmpPicture(runs.data(), runs.size(), picture, error)) << error;
    EXPECT_EQ(picture.pixel(3, 2), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(80, 80, 80));
}

// Without the check these load as success, their missing rows holding whatever memory held.
TEST(BitmapPicture, PixelDataShorterThanDeclaredIsRefused)
{
    const Bytes bmp = Saved(Colours(100, 100));
    const Bytes indexed = Saved(Colours(100, 100).convertToFormat(QImage::Format_Indexed8));
    // The 58 bytes of a header declaring 8000 x 8000 and four bytes of pixels.
    Bytes claim(bmp.begin(), bmp.begin() + 58);
    Put32(claim, 18, 8000);
    Put32(claim, 22, 8000);
    Bytes topDown(bmp.begin(), bmp.begin() + 54 + 50 * 300);
    Put32(topDown, 22, static_cast<std::uint32_t>(-100));
    const struct {
        const char* name;
        Bytes bytes;
        std::string error;
    } cases[] = {
        {"cut after 50 rows", Bytes(bmp.begin(), bmp.begin() + 54 + 50 * 300),
         "The bitmap's pixel data ends after 15000 of the 30000 bytes its header declares"},
        {"one byte short", Bytes(bmp.begin(), bmp.end() - 1),
         "The bitmap's pixel data ends after 29999 of the 30000 bytes its header declares"},
        {"8000 x 8000 in 58 bytes", claim,
         "The bitmap's pixel data ends after 4 of the 192000000 bytes its header declares"},
        {"top-down, cut", topDown, "The bitmap's pixel data ends after 15000 of the 30000 bytes its header declares"},
        {"8 bits, cut", Bytes(indexed.begin(), indexed.end() - 100),
         "The bitmap's pixel data ends after 9900 of the 10000 bytes its header declares"},
        {"cut in the palette", Bytes(indexed.begin(), indexed.begin() + 600),
         "The bitmap's pixel data ends after 0 of the 10000 bytes its header declares"},
        {"run-length, cut", IndexedBitmap(4, 3, 1, RunLengthRows(2, false)),
         "The bitmap's compressed pixel data ends before its last row"},
        {"run-length, cut in a literal", IndexedBitmap(4, 3, 1, Bytes{0, 4, 1, 2}),
         "The bitmap's compressed pixel data ends before its last row"},
    };
    for (const auto& c : cases) {
        QImage picture(4, 4, QImage::Format_RGB32);
        std::string error;
        EXPECT_FALSE(DecodeBmpPicture(c.bytes.data(), c.bytes.size(), picture, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_TRUE(picture.isNull()) << c.name;
    }
}

TEST(BitmapPicture, SizeBeyondThePictureRuleIsRefused)
{
    const Bytes bmp = Saved(Colours(4, 4));
    for (const auto& [width, height] : {std::pair{9000, 9000}, {32768, 1}}) {
        Bytes claim = bmp;
        Put32(claim, 18, static_cast<std::uint32_t>(width));
        Put32(claim, 22, static_cast<std::uint32_t>(height));
        QImage picture;
        std::string error;
        EXPECT_FALSE(DecodeBmpPicture(claim.data(), claim.size(), picture, error));
        EXPECT_EQ(error, "The picture size " + std::to_string(width) + " x " + std::to_string(height) +
                             " is not supported");
    }
}

TEST(BitmapPicture, RefusalNamesTheFile)
{
    samplegen::TempFolder folder;
    const Bytes bmp = Saved(Colours(100, 100));
    const std::string path = folder.File("SITE.BMP");
    ASSERT_TRUE(ReplaceFileContents(path, bmp.data(), 54 + 50 * 300));
    QImage picture;
    std::string error;
    EXPECT_FALSE(LoadPictureFile(path, true, picture, error));
    EXPECT_EQ(error, path + ": The bitmap's pixel data ends after 15000 of the 30000 bytes its header declares");
    EXPECT_TRUE(picture.isNull());
}

}  // namespace
