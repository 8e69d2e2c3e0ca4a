/*
 * Checks RDIBitmap, which keeps a BMP info header, an optional 256-entry palette and bottom-up
 * pixel rows in one block. The tests cover how Create and CreateForOverwrite normalise or refuse
 * sizes, depths and resolutions, and the exact BMP bytes and error results of SaveToFile. They
 * also check the 3-3-2 palette, top-down row addressing, clipped colour offsets, FillRows,
 * nearest-pixel StretchFrom across depths, and which pixel bytes survive a remake.
 */
#include "viewer/imaging/DIBitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/system/File.h"
#include "tests/support/FileSizeLimit.h"
#include "tools/TempFolder.h"

namespace {

RDIBitmap Make(int width, int height, int bits)
{
    RDIBitmap bitmap;
    int result = 0;
    EXPECT_TRUE(bitmap.Create(width, height, bits, 96, result));
    EXPECT_EQ(result, kBitmapSuccess);
    return bitmap;
}

// For 24-bit bitmaps only: the bytes are stored blue, green, red.
void SetPixel(RDIBitmap& bitmap, int x, int y, int red, int green, int blue)
{
    std::uint8_t* pixel = bitmap.ScanLine(y) + 3 * x;
    pixel[0] = static_cast<std::uint8_t>(blue);
    pixel[1] = static_cast<std::uint8_t>(green);
    pixel[2] = static_cast<std::uint8_t>(red);
}

// Returns red, green, blue, the reverse of the stored order.
std::vector<int> PixelAt(RDIBitmap& bitmap, int x, int y)
{
    const std::uint8_t* pixel = bitmap.ScanLine(y) + 3 * x;
    return {pixel[2], pixel[1], pixel[0]};
}

TEST(DIBitmap, SavesTheExactBmpBytes)
{
    // Each row takes 6 pixel bytes padded to 8, so the file is 54 header bytes plus 16 pixel
    // bytes, 70 in all. 96 dpi becomes 3779 pixels a metre.
    RDIBitmap bitmap = Make(2, 2, 24);
    SetPixel(bitmap, 0, 0, 0xFF, 0x00, 0x00);  // top left red
    SetPixel(bitmap, 1, 0, 0x00, 0xFF, 0x00);
    SetPixel(bitmap, 0, 1, 0x00, 0x00, 0xFF);  // bottom left blue
    SetPixel(bitmap, 1, 1, 0x10, 0x20, 0x30);
    samplegen::TempFolder folder;
    // The result tests false on failure and carries a code and a system error reason.
    const RDIBitmapSaveResult saved = bitmap.SaveToFile(folder.File("small.bmp"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.Code, kBitmapSuccess);
    EXPECT_FALSE(saved.Reason);

    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(folder.File("small.bmp"), bytes, 1000));
    const std::vector<std::uint8_t> expected = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,               // file header
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,             // size, width, height, planes, bits
        0, 0, 0, 0, 0, 0, 0, 0, 0xC3, 0x0E, 0, 0, 0xC3, 0x0E, 0, 0,   // no compression, 3779 dots a metre
        0, 0, 0, 0, 0, 0, 0, 0,                                       // no palette
        0xFF, 0, 0, 0x30, 0x20, 0x10, 0, 0,                           // bottom row first, padded to 8
        0, 0, 0xFF, 0, 0xFF, 0, 0, 0,
    };
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected);
}

// One result tells the step that failed and the system's reason; nothing is left of a failed save.
TEST(DIBitmap, SaveResultTellsTheFailedStepAndItsReason)
{
    samplegen::TempFolder folder;
    RDIBitmap indexed = Make(4, 4, 8);
    RDIBitmap none;
    RDIBitmap colour = Make(40, 40, 24);
    struct Case {
        const char* name;
        // A reference, so each case saves the bitmap made above.
        const RDIBitmap& bitmap;
        std::string path;
        RDIBitmapResult code;
        std::error_code reason;
    };
    const Case cases[] = {
        {"8 bits a pixel", indexed, folder.File("a.bmp"), kBitmapNot24Bit, {}},
        {"no pixels", none, folder.File("b.bmp"), kBitmapNot24Bit, {}},
        {"a missing folder", colour, folder.File("missing/c.bmp"), kBitmapCannotCreateFile,
         std::make_error_code(std::errc::no_such_file_or_directory)},
        {"past the file size limit", colour, folder.File("d.bmp"), kBitmapWriteFailed,
         std::make_error_code(std::errc::file_too_large)},
    };
    // Applied before the loop. The 40 by 40 colour bitmap needs 54 + 40 * 120 = 4854 bytes, past
    // the 1000-byte limit, so its write fails; the 8-bit and empty bitmaps fail before any file is
    // made.
    const FileSizeLimit limit(1000);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const RDIBitmapSaveResult saved = row.bitmap.SaveToFile(row.path);
        EXPECT_FALSE(saved);
        EXPECT_EQ(saved.Code, row.code);
        EXPECT_EQ(saved.Reason, row.reason);
    }
    // No case may leave a file behind, not even the one whose write failed part way.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(DIBitmap, CreateNormalisesAndRefuses)
{
    struct Case {
        int width, height, bits, dpi;
        bool made;
        int bitCount, stride, pelsPerMeter;
    };
    // 16 bits becomes 24, and rows pad to 4 bytes: 5 * 3 = 15 becomes 16, and 5 becomes 8. A dpi
    // of 0 or 5000 gives 15748 pixels a metre. Zero or negative sizes, a width of INT_MAX and
    // 100000 by 100000 are refused with kBitmapNoMemory and leave depth, stride and resolution at
    // 0.
    const std::vector<Case> cases = {
        {5, 3, 24, 96, true, 24, 16, 3779},
        {5, 3, 8, 96, true, 8, 8, 3779},
        {5, 3, 16, 96, true, 24, 16, 3779},
        {4, 3, 24, 0, true, 24, 12, 15748},
        {4, 3, 24, 5000, true, 24, 12, 15748},
        {0, 3, 24, 96, false, 0, 0, 0},
        {4, -1, 24, 96, false, 0, 0, 0},
        {INT_MAX, 2, 24, 96, false, 0, 0, 0},
        {100000, 100000, 24, 96, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        RDIBitmap bitmap;
        int result = 0;
        EXPECT_EQ(bitmap.Create(c.width, c.height, c.bits, c.dpi, result), c.made) << c.width << "x" << c.height;
        EXPECT_EQ(result, c.made ? kBitmapSuccess : kBitmapNoMemory);
        EXPECT_EQ(bitmap.BitsPerPixel(), c.bitCount);
        EXPECT_EQ(bitmap.BytesPerLine(), c.stride);
        EXPECT_EQ(bitmap.Header().biXPelsPerMeter, c.pelsPerMeter);
        EXPECT_EQ(bitmap.HasPixels(), c.made);
    }
}

// A refused Create drops the earlier pixels. Row access then gives null, and FillRows and
// AddOffsets must do nothing.
TEST(DIBitmap, RefusedRemakeLeavesNoPixels)
{
    RDIBitmap bitmap = Make(4, 4, 24);
    int result = 0;
    EXPECT_FALSE(bitmap.Create(0, 4, 24, 96, result));
    EXPECT_FALSE(bitmap.HasPixels());
    EXPECT_EQ(bitmap.ScanLine(0), nullptr);
    EXPECT_EQ(bitmap.NextLine(), nullptr);
    bitmap.FillRows(0, 4, 1, 2, 3);
    bitmap.AddOffsets(4, 1, 1, 1);
}

TEST(DIBitmap, PaletteIsThreeThreeTwo)
{
    // The index keeps the top 3 bits of red, the top 3 of green and the top 2 of blue. For
    // example, 0x9F, 0x5A and 0x7F give 4 << 5, 2 << 2 and 1, which is 0x89.
    EXPECT_EQ(PaletteIndex(0xFF, 0xFF, 0xFF), 0xFF);
    EXPECT_EQ(PaletteIndex(0xE0, 0, 0), 0xE0);
    EXPECT_EQ(PaletteIndex(0, 0xE0, 0), 0x1C);
    EXPECT_EQ(PaletteIndex(0, 0, 0xC0), 0x03);
    EXPECT_EQ(PaletteIndex(0x9F, 0x5A, 0x7F), (0x80 | 0x08 | 0x01));

    RDIBitmap bitmap = Make(2, 2, 8);
    // The palette follows the 40-byte info header in blue, green, red, zero order. Entry i holds
    // red (i >> 5) * 36, green ((i >> 2) & 7) * 36 and blue (i & 3) * 85.
    const std::uint8_t* palette = bitmap.BlockData() + 40;
    for (int i : {0, 1, 0x1C, 0x6D, 0xFF}) {
        EXPECT_EQ(palette[4 * i + 2], (i >> 5) * 36) << i;
        EXPECT_EQ(palette[4 * i + 1], ((i >> 2) & 7) * 36) << i;
        EXPECT_EQ(palette[4 * i + 0], (i & 3) * 85) << i;
        EXPECT_EQ(palette[4 * i + 3], 0) << i;
    }
    EXPECT_EQ(bitmap.Header().biClrUsed, 256u);
}

TEST(DIBitmap, RowsAreAddressedFromTheTop)
{
    RDIBitmap bitmap = Make(3, 4, 24);
    // Row 0 is the last row in memory. Rows 4 and -1 lie outside and map to row 0.
    EXPECT_EQ(bitmap.ScanLine(3), bitmap.Bits());
    EXPECT_EQ(bitmap.ScanLine(0), bitmap.Bits() + 3 * bitmap.BytesPerLine());
    EXPECT_EQ(bitmap.ScanLine(4), bitmap.ScanLine(0));
    EXPECT_EQ(bitmap.ScanLine(-1), bitmap.ScanLine(0));
    // The test expects NextLine after ScanLine(2) to give row 3, and row 3 again on the next call.
    bitmap.ScanLine(2);
    EXPECT_EQ(bitmap.NextLine(), bitmap.ScanLine(3));
    EXPECT_EQ(bitmap.NextLine(), bitmap.ScanLine(3));
}

TEST(DIBitmap, OffsetsClipAtBothEnds)
{
    RDIBitmap colour = Make(2, 2, 24);
    SetPixel(colour, 0, 0, 230, 20, 100);
    SetPixel(colour, 0, 1, 230, 20, 100);
    // Only the first row changes. Red 230 + 40 clips to 255 and green 20 - 40 clips to 0.
    colour.AddOffsets(1, 40, -40, 0);
    EXPECT_EQ(PixelAt(colour, 0, 0), (std::vector<int>{255, 0, 100}));
    EXPECT_EQ(PixelAt(colour, 0, 1), (std::vector<int>{230, 20, 100}));

    RDIBitmap indexed = Make(2, 1, 8);
    indexed.ScanLine(0)[0] = 255;
    indexed.ScanLine(0)[1] = PaletteIndex(36, 36, 85);
    // Five rows on a one-row bitmap change only that row. Index 255 stays 255 through the clip,
    // while the entry for 36, 36, 85 moves to the index of 46, 46, 95.
    indexed.AddOffsets(5, 10, 10, 10);
    EXPECT_EQ(indexed.ScanLine(0)[0], 255);
    EXPECT_EQ(indexed.ScanLine(0)[1], PaletteIndex(46, 46, 95));
}

TEST(DIBitmap, FillRowsStaysInsideTheBitmap)
{
    RDIBitmap bitmap = Make(3, 4, 24);
    // The count runs past the bottom, so only rows 2 and 3 are filled and row 1 stays black. A
    // start past the last row or a count of 0 fills nothing.
    bitmap.FillRows(2, 10, 1, 2, 3);
    EXPECT_EQ(PixelAt(bitmap, 0, 1), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(PixelAt(bitmap, 2, 2), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(PixelAt(bitmap, 1, 3), (std::vector<int>{1, 2, 3}));
    bitmap.FillRows(4, 1, 9, 9, 9);
    bitmap.FillRows(0, 0, 9, 9, 9);
    EXPECT_EQ(PixelAt(bitmap, 0, 0), (std::vector<int>{0, 0, 0}));

    RDIBitmap indexed = Make(3, 2, 8);
    indexed.FillRows(0, 2, 255, 0, 255);
    EXPECT_EQ(indexed.ScanLine(1)[2], PaletteIndex(255, 0, 255));
}

TEST(DIBitmap, StretchScalesByNearestPixel)
{
    RDIBitmap source = Make(2, 2, 24);
    SetPixel(source, 0, 0, 10, 0, 0);
    SetPixel(source, 1, 0, 20, 0, 0);
    SetPixel(source, 0, 1, 30, 0, 0);
    SetPixel(source, 1, 1, 40, 0, 0);
    RDIBitmap target = Make(5, 5, 24);
    // The 2 by 2 source lands on 4 by 4 at (1, 1), each source pixel covering 2 by 2. Pixel (0, 0)
    // is outside the rectangle and stays 0.
    target.StretchFrom(1, 1, 4, 4, source, 0, 0, 2, 2);
    const int expected[4][4] = {{10, 10, 20, 20}, {10, 10, 20, 20}, {30, 30, 40, 40}, {30, 30, 40, 40}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelAt(target, x + 1, y + 1)[0], expected[y][x]) << x << "," << y;
    EXPECT_EQ(PixelAt(target, 0, 0)[0], 0);

    RDIBitmap shrunk = Make(1, 1, 24);
    // Shrinking to one pixel takes the top-left source pixel.
    shrunk.StretchFrom(0, 0, 1, 1, source, 0, 0, 2, 2);
    EXPECT_EQ(PixelAt(shrunk, 0, 0)[0], 10);
}

TEST(DIBitmap, StretchConvertsBitDepths)
{
    RDIBitmap colour = Make(1, 1, 24);
    SetPixel(colour, 0, 0, 200, 100, 250);
    RDIBitmap indexed = Make(1, 1, 8);
    indexed.StretchFrom(0, 0, 1, 1, colour, 0, 0, 1, 1);
    EXPECT_EQ(indexed.ScanLine(0)[0], PaletteIndex(200, 100, 250));

    RDIBitmap back = Make(1, 1, 24);
    back.StretchFrom(0, 0, 1, 1, indexed, 0, 0, 1, 1);
    // Going back to 24 bits uses the palette entry: 200, 100 and 250 became levels 6, 3 and 3,
    // which give 216, 108 and 255.
    EXPECT_EQ(PixelAt(back, 0, 0), (std::vector<int>{6 * 36, 3 * 36, 3 * 85}));
}

TEST(DIBitmap, StretchIgnoresRectanglesOutside)
{
    RDIBitmap source = Make(2, 2, 24);
    source.FillRows(0, 2, 50, 50, 50);
    RDIBitmap target = Make(4, 4, 24);
    // Each call has a rectangle that leaves its bitmap or has no width, and the whole call is
    // ignored, so column 3, which the first two calls would cover, stays 0.
    target.StretchFrom(0, 0, 4, 4, source, 0, 0, 3, 2);
    target.StretchFrom(0, 0, 5, 4, source, 0, 0, 2, 2);
    target.StretchFrom(-1, 0, 2, 2, source, 0, 0, 2, 2);
    target.StretchFrom(0, 0, 0, 2, source, 0, 0, 2, 2);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(PixelAt(target, 3, y)[0], 0);
}

TEST(DIBitmap, RemakeKeepsTheRowsThatFit)
{
    RDIBitmap bitmap = Make(4, 2, 24);
    bitmap.FillRows(0, 2, 7, 7, 7);
    int result = 0;
    // Growing from two rows to three keeps the old bytes at the start of the block.
    ASSERT_TRUE(bitmap.Create(4, 3, 24, 96, result));
    // Rows are stored bottom-up: the old bytes now hold the two lower rows.
    EXPECT_EQ(PixelAt(bitmap, 0, 2)[0], 7);
    EXPECT_EQ(PixelAt(bitmap, 0, 1)[0], 7);
    EXPECT_EQ(PixelAt(bitmap, 0, 0)[0], 0);
}

TEST(DIBitmap, RegrownRowsAreZeroedAgain)
{
    RDIBitmap bitmap = Make(4, 3, 24);
    bitmap.FillRows(0, 3, 7, 7, 7);
    int result = 0;
    ASSERT_TRUE(bitmap.Create(4, 1, 24, 96, result));
    ASSERT_TRUE(bitmap.Create(4, 3, 24, 96, result));
    // Only the bottom row in memory was kept through the shrink; the rows above it are new.
    EXPECT_EQ(PixelAt(bitmap, 0, 2), (std::vector<int>{7, 7, 7}));
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(PixelAt(bitmap, 3, row), (std::vector<int>{0, 0, 0})) << row;
}

TEST(DIBitmap, CreateForOverwriteZeroesOnlyThePadding)
{
    RDIBitmap bitmap = Make(8, 3, 24);
    bitmap.FillRows(0, 3, 0xFF, 0xFF, 0xFF);
    int result = 0;
    // The width shrinks from 8 to 5 pixels with the same 16-byte stride. Only the padding byte at
    // index 15 of each row is checked for zero.
    ASSERT_TRUE(bitmap.CreateForOverwrite(5, 3, 24, 96, result));
    EXPECT_EQ(result, kBitmapSuccess);
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.BytesPerLine(), 16);
    EXPECT_EQ(bitmap.Header().biWidth, 5);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(bitmap.ScanLine(row)[15], 0) << row;

    // A refused call reports kBitmapNoMemory and leaves no pixels.
    EXPECT_FALSE(bitmap.CreateForOverwrite(0, 3, 24, 96, result));
    EXPECT_EQ(result, kBitmapNoMemory);
    EXPECT_FALSE(bitmap.HasPixels());
}

}  // namespace
