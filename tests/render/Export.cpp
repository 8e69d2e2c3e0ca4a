// Saving the view as BMP and JPEG: format choice, files read back, failures leave no file.
#include "viewer/window/render/Export.h"

#include "platform/system/File.h"
#include "platform/system/FileReplace.h"
#include "platform/system/Jpeg.h"
#include "tests/support/FileSizeLimit.h"
#include "tools/TempFolder.h"

#include <QImageReader>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// A view of an odd width (rows padded in the BMP) with a different colour in every pixel.
QImage View(int width, int height)
{
    // Format_RGB32 keeps every pixel opaque, so the BMP read back can be compared with pixel()
    // value for value.
    QImage view(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            view.setPixel(x, y, qRgb(x * 40 % 256, y * 50 % 256, (x + y) * 20 % 256));
    }
    return view;
}

TEST(Export, FormatByExtension)
{
    // Only the last extension decides, in any case. No extension, any other extension, a folder
    // named .bmp and a .bmp before a further extension all give Jpeg.
    const std::pair<const char*, ExportFormat> cases[] = {
        {"view.bmp", ExportFormat::Bitmap},   {"VIEW.BMP", ExportFormat::Bitmap},
        {"/a/b.c/view.Bmp", ExportFormat::Bitmap}, {"view.jpeg", ExportFormat::Jpeg},
        {"view.png", ExportFormat::Jpeg},     {"view", ExportFormat::Jpeg},
        {"dir.bmp/view", ExportFormat::Jpeg}, {"view.bmp.jpg", ExportFormat::Jpeg},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(ExportFormatFor(name), format) << name;
}

class ExportFiles : public testing::Test {
protected:
    // Each test gets its own TempFolder, and File builds paths inside it.
    samplegen::TempFolder folder;
};

TEST_F(ExportFiles, BitmapReadBackEqualsTheView)
{
    const QImage view = View(5, 3);
    const std::string path = folder.File("view.bmp");
    std::string reason;
    ASSERT_TRUE(SaveBitmapFile(path, view, reason)) << reason;

    platform::File file(path, platform::FileAccess::Read, platform::FileDisposition::OpenExisting);
    // Width 5 at 3 bytes a pixel is 15 bytes a row, padded to 16. Three rows after the 54-byte
    // header give 54 + 48 = 102 bytes.
    EXPECT_EQ(file.Size(), 54 + 16 * 3);
    QImageReader reader(QString::fromStdString(path));
    // Qt's own reader decodes the file, so the check does not rest on the code that wrote it.
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(back.size(), view.size());
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x)
            EXPECT_EQ(back.pixel(x, y), view.pixel(x, y)) << x << "," << y;
    }
}

// The whole file byte by byte, for every width the row conversion handles apart (whole blocks of
// pixels, the pixels left over, the row padding).
TEST_F(ExportFiles, BitmapBytesForEveryRowShape)
{
    // Widths 1 to 40 take every remainder of the row length modulo 4. Each pass overwrites
    // shape.bmp.
    for (int width = 1; width <= 40; ++width) {
        const int height = 3;
        const QImage view = View(width, height);
        const std::string path = folder.File("shape.bmp");
        std::string reason;
        ASSERT_TRUE(SaveBitmapFile(path, view, reason)) << reason;
        std::string bytes;
        ASSERT_TRUE(platform::ReadWholeFile(path, bytes, 1 << 20));

        // A row is padded to a multiple of 4 bytes: width 1 gives (3 + 3) / 4 * 4 = 4, and width 5
        // gives 16.
        const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
        // The string starts all zero, so the padding, compression and image-size fields the test
        // leaves alone must be zero in the file.
        std::string expected(54 + stride * height, '\0');
        const auto put32 = [&](std::size_t at, std::uint32_t value) {
            for (int i = 0; i < 4; ++i)
                expected[at + i] = static_cast<char>(value >> (8 * i));
        };
        expected[0] = 'B', expected[1] = 'M';
        // The file size goes at offset 2, the pixel offset at 10 and the 40-byte info header size
        // at 14.
        put32(2, static_cast<std::uint32_t>(expected.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, static_cast<std::uint32_t>(width));
        // A positive height means the rows are stored bottom-up.
        put32(22, height);
        // One little-endian write gives planes 1 in the low half and 24 bits a pixel in the high
        // half.
        put32(26, 1 | (24 << 16));
        // Pixels per metre, horizontally here and vertically at 42.
        put32(38, 3779);
        put32(42, 3779);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb pixel = view.pixel(x, y);
                // View row y lands in file row height - 1 - y, with the bytes in blue, green, red
                // order.
                const std::size_t at = 54 + stride * (height - 1 - y) + 3 * x;
                expected[at] = static_cast<char>(qBlue(pixel));
                expected[at + 1] = static_cast<char>(qGreen(pixel));
                expected[at + 2] = static_cast<char>(qRed(pixel));
            }
        }
        EXPECT_EQ(bytes, expected) << "width " << width;
    }
}

TEST_F(ExportFiles, OtherPixelFormatsAreConverted)
{
    // The RGB16 image is the reference, so the 5-6-5 rounding of the colours does not count
    // against the round trip.
    QImage view = View(4, 4).convertToFormat(QImage::Format_RGB16);
    const std::string path = folder.File("view.bmp");
    std::string reason;
    ASSERT_TRUE(SaveBitmapFile(path, view, reason)) << reason;
    const QImage back(QString::fromStdString(path));
    EXPECT_EQ(back.pixel(3, 3), view.pixel(3, 3));
}

TEST_F(ExportFiles, JpegReadBackHasTheViewsSize)
{
    // A JPEG is lossy, so only the size is checked. 33 by 17 fills no whole 8-pixel block at the
    // right or bottom edge.
    const QImage view = View(33, 17);
    const std::string path = folder.File("view.jpg");
    std::string reason;
    ASSERT_TRUE(SaveJpegFile(path, view, 90, reason)) << reason;
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(path, bytes, 1 << 20));
    platform::RgbPicture back;
    ASSERT_TRUE(platform::DecodeJpeg(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), back,
                                     reason))
        << reason;
    EXPECT_EQ(back.Width, 33);
    EXPECT_EQ(back.Height, 17);
}

TEST_F(ExportFiles, FolderThatDoesNotExistGivesAReason)
{
    std::string reason;
    // The folder "none" is never made, so opening fails, and each saver must still fill reason.
    EXPECT_FALSE(SaveBitmapFile(folder.File("none/view.bmp"), View(4, 4), reason));
    EXPECT_FALSE(reason.empty());
    reason.clear();
    EXPECT_FALSE(SaveJpegFile(folder.File("none/view.jpg"), View(4, 4), 75, reason));
    EXPECT_FALSE(reason.empty());
}

TEST_F(ExportFiles, FailedWriteLeavesNoPartialFile)
{
    const QImage view = View(64, 64);
    // name is a std::string, so name == "view.bmp" compares text rather than pointers.
    for (const std::string name : {"view.bmp", "view.jpg"}) {
        const std::string path = folder.File(name);
        std::string reason;
        bool saved = true;
        {
            // The limit lives only for the save. The checks after the block run without it. A 64
            // by 64 BMP is 54 + 192 * 64 = 12342 bytes, far over 100.
            const FileSizeLimit limit(100);
            saved = name == "view.bmp" ? SaveBitmapFile(path, view, reason) : SaveJpegFile(path, view, 100, reason);
        }
        EXPECT_FALSE(saved) << name;
        EXPECT_FALSE(reason.empty()) << name;
        EXPECT_FALSE(platform::IsRegularFile(path)) << name;
    }
}

// A save over an existing picture that runs out of room (here the file size limit) keeps the old
// picture whole and leaves no other file in the folder.
TEST_F(ExportFiles, FailedOverwriteKeepsTheOldFile)
{
    const QImage view = View(64, 64);
    const std::string old = "an older picture";
    for (const std::string name : {"view.bmp", "view.jpg"}) {
        const std::string path = folder.File(name);
        // The 16-byte old contents are written before the limit applies.
        ASSERT_TRUE(platform::ReplaceFileContents(path, old.data(), old.size()));
        std::string reason;
        bool saved = true;
        {
            const FileSizeLimit limit(100);
            saved = name == "view.bmp" ? SaveBitmapFile(path, view, reason) : SaveJpegFile(path, view, 100, reason);
        }
        EXPECT_FALSE(saved) << name;
        // The reason is exactly the system text for a file grown past the size limit.
        EXPECT_EQ(reason, std::strerror(EFBIG)) << name;
        std::string contents;
        ASSERT_TRUE(platform::ReadWholeFile(path, contents, 1 << 20)) << name;
        EXPECT_EQ(contents, old) << name;
        // The folder holds only the old picture, so no temporary file is left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << name;
        // Removing the file lets the next name's count start again from empty.
        std::filesystem::remove(path);
    }
}

TEST_F(ExportFiles, ViewTooLargeForJpegIsRefused)
{
    // One pixel wider than 65500, the largest JPEG dimension libjpeg accepts.
    const QImage view(65501, 1, QImage::Format_RGB32);
    const std::string path = folder.File("wide.jpg");
    std::string reason;
    EXPECT_FALSE(SaveJpegFile(path, view, 75, reason));
    // The refusal must name the limit, and no file may be created.
    EXPECT_NE(reason.find("65500"), std::string::npos);
    EXPECT_FALSE(platform::IsRegularFile(path));
}

}  // namespace
