// Linked pictures read from BMP files: whole files load, channels of any width span 0-255, pixel
// data shorter than the headers declare is refused with the file named, and sizes follow the one
// picture rule.
#include "platform/ui/PictureFile.h"

#include "platform/system/FileReplace.h"
#include "tools/TempFolder.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstdint>
#include <malloc.h>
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

// The headers of a BMP file: the file's, an info header of `infoSize` bytes and `tables` bytes
// of masks or palette after it, zero; the pixel data follows them.
Bytes BitmapHeaders(std::uint32_t infoSize, std::uint32_t tables, int width, int height, int bits,
                    std::uint32_t compression)
{
    const std::uint32_t headers = 14 + infoSize + tables;
    Bytes bytes(headers, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 10, headers);
    Put32(bytes, 14, infoSize);
    Put32(bytes, 18, static_cast<std::uint32_t>(width));
    Put32(bytes, 22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = static_cast<std::uint8_t>(bits);
    Put32(bytes, 30, compression);
    return bytes;
}

// A BMP file of 8 (or 4) bits a pixel with a grey palette (entry i of 256 is grey i) whose pixel
// data is `pixels` as given.
Bytes IndexedBitmap(int width, int height, std::uint32_t compression, const Bytes& pixels, int bits = 8)
{
    const int colours = 1 << bits;
    Bytes bytes = BitmapHeaders(40, static_cast<std::uint32_t>(4 * colours), width, height, bits, compression);
    Put32(bytes, 34, static_cast<std::uint32_t>(pixels.size()));
    for (int i = 0; i < colours; ++i)
        bytes[54 + 4 * i] = bytes[55 + 4 * i] = bytes[56 + 4 * i] = static_cast<std::uint8_t>(i * 255 / (colours - 1));
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    Put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

// A BMP file of 16 or 32 bits a pixel, `rows` bottom row first (top row first when `topDown`).
// The masks follow a 40-byte info header, or sit in a longer one (from its byte 40: red, green,
// blue, alpha).
Bytes DirectColourBitmap(int bits, std::uint32_t compression, const std::vector<std::uint32_t>& masks,
                         const std::vector<std::vector<std::uint32_t>>& rows, std::uint32_t infoSize = 40,
                         bool topDown = false)
{
    const std::uint32_t maskBytes = infoSize == 40 ? static_cast<std::uint32_t>(4 * masks.size()) : 0;
    const int height = static_cast<int>(rows.size());
    Bytes bytes = BitmapHeaders(infoSize, maskBytes, static_cast<int>(rows.front().size()), topDown ? -height : height,
                                bits, compression);
    const std::size_t headers = bytes.size();
    for (std::size_t i = 0; i < masks.size(); ++i)
        Put32(bytes, 54 + 4 * i, masks[i]);
    for (const std::vector<std::uint32_t>& row : rows) {
        for (const std::uint32_t pixel : row) {
            for (int i = 0; i < bits / 8; ++i)
                bytes.push_back(static_cast<std::uint8_t>(pixel >> (8 * i)));
        }
        bytes.resize((bytes.size() - headers + 3) / 4 * 4 + headers, 0);
    }
    Put32(bytes, 34, static_cast<std::uint32_t>(bytes.size() - headers));
    Put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

std::string Shown(QRgb pixel)
{
    return "(" + std::to_string(qRed(pixel)) + ", " + std::to_string(qGreen(pixel)) + ", " +
           std::to_string(qBlue(pixel)) + ", " + std::to_string(qAlpha(pixel)) + ")";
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

// The same file with an info header of `infoSize` bytes (52 or 56: the 40 bytes and the colour
// masks that only bit fields read, here zero) in place of the 40-byte one.
Bytes WithLongerInfoHeader(const Bytes& bmp, std::uint32_t infoSize)
{
    Bytes longer(bmp.begin(), bmp.begin() + 54);
    longer.resize(14 + infoSize, 0);
    longer.insert(longer.end(), bmp.begin() + 54, bmp.end());
    Put32(longer, 2, static_cast<std::uint32_t>(longer.size()));
    Put32(longer, 10, static_cast<std::uint32_t>(bmp[10] | bmp[11] << 8) + infoSize - 40);
    Put32(longer, 14, infoSize);
    return longer;
}

// Info headers of 52 and 56 bytes without bit fields: their masks mean nothing, and the pixels
// read as those of the 40-byte header: 24 bits, 8 bits with a palette, 8-bit run-length data,
// and top-down rows.
TEST(BitmapPicture, InfoHeadersOf52And56BytesWithoutBitFieldsLoad)
{
    const QImage image = Colours(13, 5);
    Bytes topDown = Saved(image);
    Put32(topDown, 22, static_cast<std::uint32_t>(-5));
    const struct {
        const char* name;
        Bytes bmp;
    } forms[] = {
        {"24 bits", Saved(image)},
        {"24 bits, top-down", topDown},
        {"8 bits", Saved(image.convertToFormat(QImage::Format_Indexed8))},
        {"8-bit run-length", IndexedBitmap(4, 3, 1, RunLengthRows(3, true))},
    };
    for (const auto& form : forms) {
        QImage expected;
        std::string error;
        ASSERT_TRUE(DecodeBmpPicture(form.bmp.data(), form.bmp.size(), expected, error)) << form.name << ": " << error;
        for (const std::uint32_t infoSize : {52u, 56u}) {
            const Bytes longer = WithLongerInfoHeader(form.bmp, infoSize);
            QImage picture;
            EXPECT_TRUE(DecodeBmpPicture(longer.data(), longer.size(), picture, error))
                << form.name << ", " << infoSize << ": " << error;
            EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32))
                << form.name << ", " << infoSize;
        }
    }
}

// Pixels that run-length data skips (after an early end mark, a line end or a position jump) take
// palette entry 0, whatever the memory held: each picture is decoded under two heap fills, which
// the reader's own pixel memory would show.
TEST(BitmapPicture, PixelsThatRunLengthDataSkipsTakePaletteEntryZero)
{
    constexpr std::uint32_t kRle8 = 1;
    constexpr std::uint32_t kRle4 = 2;
    const struct {
        const char* name;
        std::uint32_t compression;
        Bytes data;
        std::vector<std::string> storedRows;  // palette entries in hexadecimal, bottom row first
    } cases[] = {
        {"8 bits, end mark after the first row", kRle8, {13, 5, 0, 1}, {"5555555555555"}},
        {"8 bits, line ends", kRle8, {3, 7, 0, 0, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 1},
         {"7770000000000", "0000000000000", "1230000000000"}},
        {"8 bits, position jump", kRle8, {2, 9, 0, 2, 4, 1, 2, 6, 0, 1}, {"9900000000000", "0000006600000"}},
        {"4 bits, end mark after the first row", kRle4, {13, 0x5A, 0, 1}, {"5A5A5A5A5A5A5"}},
        {"4 bits, line end and position jump", kRle4, {3, 0x12, 0, 0, 0, 2, 3, 2, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1},
         {"1210000000000", "0000000000000", "0000000000000", "0003456700000"}},
    };
    for (const auto& c : cases) {
        const Bytes bmp = IndexedBitmap(13, 7, c.compression, c.data, c.compression == kRle4 ? 4 : 8);
        for (const int heapFill : {0x5A, 0xC3}) {
            mallopt(M_PERTURB, heapFill);
            QImage picture;
            std::string error;
            const bool decoded = DecodeBmpPicture(bmp.data(), bmp.size(), picture, error);
            mallopt(M_PERTURB, 0);
            ASSERT_TRUE(decoded) << c.name << ": " << error;
            ASSERT_EQ(picture.size(), QSize(13, 7)) << c.name;
            for (int row = 0; row < 7; ++row) {
                std::string shown;
                for (int x = 0; x < 13; ++x) {
                    const int index = picture.pixelIndex(x, 6 - row);
                    shown += index < 16 ? "0123456789ABCDEF"[index] : '?';
                }
                const std::string& stored = row < int(c.storedRows.size()) ? c.storedRows[row] : "0000000000000";
                EXPECT_EQ(shown, stored) << c.name << ", heap fill " << heapFill << ", stored row " << row;
            }
            EXPECT_EQ(picture.pixel(12, 0), qRgb(0, 0, 0)) << c.name;
        }
    }
}

// Each channel spans 0-255 whatever its width: its brightest value is white's, and the values
// between are spread evenly (value * 255 / max, rounded), not shifted into the upper bits.
TEST(BitmapPicture, ChannelsOfAnyWidthSpanTheFullRange)
{
    constexpr std::uint32_t kRgb = 0;
    const struct {
        const char* name;
        int bits;
        std::uint32_t compression;
        std::uint32_t infoSize;
        std::vector<std::uint32_t> masks;
        std::vector<std::uint32_t> pixels;
        std::vector<std::string> shown;
    } cases[] = {
        {"5-5-5", 16, kRgb, 40, {}, {0x7FFF, 20 << 10 | 20 << 5 | 20, 0x7C00, 0x03E0, 0x001F, 0x8000},
         {"(255, 255, 255, 255)", "(165, 165, 165, 255)", "(255, 0, 0, 255)", "(0, 255, 0, 255)",
          "(0, 0, 255, 255)", "(0, 0, 0, 255)"}},
        {"5-5-5, 52-byte header", 16, kRgb, 52, {}, {0x7FFF, 20 << 10 | 20 << 5 | 20, 0x7C00},
         {"(255, 255, 255, 255)", "(165, 165, 165, 255)", "(255, 0, 0, 255)"}},
        {"5-5-5, 56-byte header", 16, kRgb, 56, {}, {0x7FFF, 20 << 10 | 20 << 5 | 20, 0x001F},
         {"(255, 255, 255, 255)", "(165, 165, 165, 255)", "(0, 0, 255, 255)"}},
        {"5-5-5, 108-byte header", 16, kRgb, 108, {0xF800, 0x07E0, 0x001F, 0}, {0x7FFF, 1 << 10 | 30},
         {"(255, 255, 255, 255)", "(8, 0, 247, 255)"}},
        {"5-6-5 bit fields", 16, kBitFields, 40, {0xF800, 0x07E0, 0x001F}, {0xFFFF, 0x7BEF, 0x8410, 0x0020},
         {"(255, 255, 255, 255)", "(123, 125, 123, 255)", "(132, 130, 132, 255)", "(0, 4, 0, 255)"}},
        {"5-5-5 bit fields", 16, kBitFields, 40, {0x7C00, 0x03E0, 0x001F}, {0x7FFF, 20 << 10 | 20 << 5 | 20},
         {"(255, 255, 255, 255)", "(165, 165, 165, 255)"}},
        {"4-4-4 bit fields", 16, kBitFields, 40, {0x0F00, 0x00F0, 0x000F}, {0x0FFF, 0x0888},
         {"(255, 255, 255, 255)", "(136, 136, 136, 255)"}},
        {"1-5-5-5 bit fields with alpha", 16, kBitFields, 108, {0x7C00, 0x03E0, 0x001F, 0x8000}, {0xFFFF, 0x7FFF},
         {"(255, 255, 255, 255)", "(255, 255, 255, 0)"}},
        {"10-10-10 bit fields", 32, kBitFields, 40, {0x3FF00000, 0x000FFC00, 0x000003FF},
         {0x3FFFFFFF, 512u << 20 | 512 << 10 | 512, 1u << 20},
         {"(255, 255, 255, 255)", "(128, 128, 128, 255)", "(0, 0, 0, 255)"}},
        {"8-8-8 bit fields", 32, kBitFields, 40, {0x00FF0000, 0x0000FF00, 0x000000FF}, {0xFFFFFF, 0x804020},
         {"(255, 255, 255, 255)", "(128, 64, 32, 255)"}},
        // Alpha bit fields: four masks after a 40-byte header, or in a longer one.
        {"4-4-4-4 alpha bit fields, 40-byte header", 16, kAlphaBitFields, 40, {0x0F00, 0x00F0, 0x000F, 0xF000},
         {0xFFFF, 0x8F84, 0x0888}, {"(255, 255, 255, 255)", "(255, 136, 68, 136)", "(136, 136, 136, 0)"}},
        {"4-4-4-4 alpha bit fields, 56-byte header", 16, kAlphaBitFields, 56, {0x0F00, 0x00F0, 0x000F, 0xF000},
         {0xFFFF, 0x8F84, 0x0888}, {"(255, 255, 255, 255)", "(255, 136, 68, 136)", "(136, 136, 136, 0)"}},
        {"4-4-4-4 alpha bit fields, 124-byte header", 16, kAlphaBitFields, 124, {0x0F00, 0x00F0, 0x000F, 0xF000},
         {0xFFFF, 0x8F84}, {"(255, 255, 255, 255)", "(255, 136, 68, 136)"}},
        {"4-4-4-4 bit fields, 56-byte header", 16, kBitFields, 56, {0x0F00, 0x00F0, 0x000F, 0xF000},
         {0xFFFF, 0x8F84}, {"(255, 255, 255, 255)", "(255, 136, 68, 136)"}},
        {"5-6-5 bit fields, 52-byte header", 16, kBitFields, 52, {0xF800, 0x07E0, 0x001F}, {0xFFFF, 0x0020},
         {"(255, 255, 255, 255)", "(0, 4, 0, 255)"}},
        {"8-8-8-8 alpha bit fields, 40-byte header", 32, kAlphaBitFields, 40,
         {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {0xFFFFFFFF, 0x80402010},
         {"(255, 255, 255, 255)", "(64, 32, 16, 128)"}},
    };
    for (const auto& c : cases) {
        const Bytes bmp = DirectColourBitmap(c.bits, c.compression, c.masks, {c.pixels}, c.infoSize);
        QImage picture;
        std::string error;
        ASSERT_TRUE(DecodeBmpPicture(bmp.data(), bmp.size(), picture, error)) << c.name << ": " << error;
        ASSERT_EQ(picture.size(), QSize(int(c.pixels.size()), 1)) << c.name;
        for (int x = 0; x < picture.width(); ++x)
            EXPECT_EQ(Shown(picture.pixel(x, 0)), c.shown[x]) << c.name << ", pixel " << x;
    }
}

// The scaled pixels keep their places: rows stored bottom up or top down with their padding, and
// a picture large enough to be scaled through a table of all pixel values.
TEST(BitmapPicture, ScaledPixelsKeepTheirPlaces)
{
    constexpr std::uint32_t kWhite = 0x7FFF;
    constexpr std::uint32_t kGrey = 20 << 10 | 20 << 5 | 20;
    const std::vector<std::vector<std::uint32_t>> stored = {{kWhite, 0, kGrey}, {0, kGrey, 0x7C00}};
    const std::vector<std::uint32_t> masks = {0x7C00, 0x03E0, 0x001F};
    for (const bool topDown : {false, true}) {
        const Bytes bmp = DirectColourBitmap(16, kBitFields, masks, stored, 40, topDown);
        QImage picture;
        std::string error;
        ASSERT_TRUE(DecodeBmpPicture(bmp.data(), bmp.size(), picture, error)) << error;
        const int first = topDown ? 0 : 1;
        EXPECT_EQ(picture.pixel(0, first), qRgb(255, 255, 255)) << topDown;
        EXPECT_EQ(picture.pixel(2, first), qRgb(165, 165, 165)) << topDown;
        EXPECT_EQ(picture.pixel(1, 1 - first), qRgb(165, 165, 165)) << topDown;
        EXPECT_EQ(picture.pixel(2, 1 - first), qRgb(255, 0, 0)) << topDown;
    }

    std::vector<std::vector<std::uint32_t>> large(300, std::vector<std::uint32_t>(301, kWhite));
    large[0][300] = kGrey;
    const Bytes bmp = DirectColourBitmap(16, 0, {}, large);
    QImage picture;
    std::string error;
    ASSERT_TRUE(DecodeBmpPicture(bmp.data(), bmp.size(), picture, error)) << error;
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(300, 299), qRgb(165, 165, 165));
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
    // Whole pixel data of alpha bit fields, one row too wide.
    const Bytes wide = DirectColourBitmap(16, kAlphaBitFields, {0x0F00, 0x00F0, 0x000F, 0xF000},
                                          {std::vector<std::uint32_t>(32768, 0xFFFF)});
    QImage picture;
    std::string error;
    EXPECT_FALSE(DecodeBmpPicture(wide.data(), wide.size(), picture, error));
    EXPECT_EQ(error, "The picture size 32768 x 1 is not supported");
}

TEST(BitmapPicture, RefusalNamesTheFile)
{
    samplegen::TempFolder folder;
    const Bytes bmp = Saved(Colours(100, 100));
    const std::string path = folder.File("SITE.BMP");
    ASSERT_TRUE(ReplaceFileContents(path, bmp.data(), 54 + 50 * 300));
    QImage picture;
    ScreenText error;
    EXPECT_FALSE(LoadPictureFile(path, true, picture, error));
    EXPECT_EQ(error.Utf8(), path + ": The bitmap's pixel data ends after 15000 of the 30000 bytes its header declares");
    EXPECT_TRUE(picture.isNull());
}

}  // namespace
