/*
 * Builds and edits the one block that holds a bitmap's information header, palette and bottom-up
 * rows. Make sizes the block, writes the header and the fixed palette, and sets BitsOffset, Stride
 * and LastRow, which RowAt uses to turn a row counted from the top into a memory address. ScanLine
 * and NextLine move CurRow. AddOffsets, FillRows and StretchFrom change pixels through RowAt,
 * converting colours to and from the 3-3-2 palette for 8-bit bitmaps. SaveToFile puts a 14-byte
 * file header before the block's header and rows, and Commit decides the outcome.
 */
#include "viewer/imaging/DIBitmap.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <new>

#include "platform/system/FileReplace.h"

namespace {

constexpr std::size_t kInfoSize = sizeof(tagBitmapInfoHeader);
constexpr std::size_t kPaletteBytes = 256 * 4;
constexpr std::size_t kFileHeaderSize = 14;

std::uint8_t ClipByte(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

void PutLittle16(std::uint8_t* target, std::uint16_t value)
{
    target[0] = static_cast<std::uint8_t>(value);
    target[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutLittle32(std::uint8_t* target, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        target[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A channel's value plus an offset, clipped, for every byte value.
std::array<std::uint8_t, 256> OffsetTable(int offset)
{
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = ClipByte(i + offset);
    return table;
}

}  // namespace

std::uint8_t PaletteIndex(int red, int green, int blue)
{
    // Red's top 3 bits go to bits 7-5, green's top 3 to bits 4-2 and blue's top 2 to bits 1-0; red
    // 255, green 128, blue 64 give 0xE0 | 0x10 | 0x01 = 0xF1.
    return static_cast<std::uint8_t>((red & 0xE0) | ((green >> 3) & 0x1C) | ((blue >> 6) & 0x03));
}

void PaletteColour(std::uint8_t index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue)
{
    // Each field is scaled back: red and green span 0 to 252 in steps of 36, blue 0 to 255 in
    // steps of 85. Index 0xF1 gives red 252, green 144, blue 85.
    red = static_cast<std::uint8_t>((index >> 5) * 36);
    green = static_cast<std::uint8_t>(((index >> 2) & 7) * 36);
    blue = static_cast<std::uint8_t>((index & 3) * 85);
}

bool RDIBitmap::Create(int width, int height, int bitsPerPixel, int dotsPerInch, int& result)
{
    return Make(width, height, bitsPerPixel, dotsPerInch, true, result);
}

bool RDIBitmap::CreateForOverwrite(int width, int height, int bitsPerPixel, int dotsPerInch, int& result)
{
    if (!Make(width, height, bitsPerPixel, dotsPerInch, false, result))
        return false;
    // Padding is never overwritten by pixels, and it goes into saved files as it stands.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(BitsPerPixel() / 8);
    // Stride is rowBytes rounded up to 4; a width of 5 at 24 bits has 15 row bytes, a stride of 16
    // and 1 byte of padding.
    const std::size_t padding = static_cast<std::size_t>(Stride) - rowBytes;
    if (padding > 0) {
        for (int row = 0; row <= LastRow; ++row)
            std::memset(RowAt(row) + rowBytes, 0, padding);
    }
    return true;
}

bool RDIBitmap::Make(int width, int height, int bitsPerPixel, int dotsPerInch, bool zeroNewBytes, int& result)
{
    result = kBitmapNoMemory;
    // Any other depth becomes 24, and a resolution outside 1 to 4096 becomes 400, so Make never
    // fails on these two values.
    if (bitsPerPixel != 8 && bitsPerPixel != 24)
        bitsPerPixel = 24;
    if (dotsPerInch < 1 || dotsPerInch > 4096)
        dotsPerInch = 400;
    if (width <= 0 || height <= 0) {
        Release();
        return false;
    }
    const std::int64_t rowBytes = static_cast<std::int64_t>(width) * (bitsPerPixel / 8);
    // Rounds the row up to a multiple of 4 bytes: 15 becomes 18 & ~3 = 16.
    const std::int64_t stride = (rowBytes + 3) & ~std::int64_t{3};
    const std::size_t paletteBytes = bitsPerPixel == 8 ? kPaletteBytes : 0;
    const std::int64_t total = stride * height + static_cast<std::int64_t>(paletteBytes + kInfoSize);
    // Every size must fit in 32 bits, because the header and file fields are 32-bit and Stride is
    // an int32.
    if (stride > INT32_MAX || stride * height > INT32_MAX || total > INT32_MAX) {
        Release();
        return false;
    }
    // Resizing keeps the bytes already in the block at their offsets; only the bytes past the old
    // size are new.
    const std::size_t oldSize = Block.size();
    try {
        Block.resize(static_cast<std::size_t>(total));
    } catch (const std::bad_alloc&) {
        Release();
        return false;
    }
    // Only the grown part is zeroed, so a remake with the same shape leaves the old pixels in
    // place.
    if (zeroNewBytes && Block.size() > oldSize)
        std::memset(Block.data() + oldSize, 0, Block.size() - oldSize);

    // Converts inches to metres with 0.03937 x 1000 and truncates; 400 dots per inch gives 15748.
    const std::int32_t pelsPerMeter = static_cast<std::int32_t>(dotsPerInch * 0.03937007874015748 * 1000);
    std::uint8_t* info = Block.data();
    PutLittle32(info + 0, kInfoSize);
    PutLittle32(info + 4, static_cast<std::uint32_t>(width));
    PutLittle32(info + 8, static_cast<std::uint32_t>(height));
    PutLittle16(info + 12, 1);
    PutLittle16(info + 14, static_cast<std::uint16_t>(bitsPerPixel));
    // No compression, and an image size of 0, which uncompressed bitmaps allow.
    PutLittle32(info + 16, 0);
    PutLittle32(info + 20, 0);
    PutLittle32(info + 24, static_cast<std::uint32_t>(pelsPerMeter));
    PutLittle32(info + 28, static_cast<std::uint32_t>(pelsPerMeter));
    PutLittle32(info + 32, bitsPerPixel == 8 ? 256 : 0);
    PutLittle32(info + 36, 0);
    for (std::size_t i = 0; i < paletteBytes / 4; ++i) {
        std::uint8_t* entry = info + kInfoSize + 4 * i;
        // Palette entries are stored blue, green, red, then a zero reserved byte, matching RGBQUAD
        // order.
        PaletteColour(static_cast<std::uint8_t>(i), entry[2], entry[1], entry[0]);
        entry[3] = 0;
    }

    // Pixels start right after the header and, for 8 bits, the 1024-byte palette.
    BitsOffset = kInfoSize + paletteBytes;
    Stride = static_cast<std::int32_t>(stride);
    LastRow = height - 1;
    CurRow = 0;
    result = kBitmapSuccess;
    return true;
}

void RDIBitmap::Release()
{
    // Assigning an empty vector frees the memory, which clear would keep; HasPixels then reports
    // false.
    Block = {};
    BitsOffset = 0;
    LastRow = -1;
    CurRow = 0;
    Stride = 0;
}

tagBitmapInfoHeader RDIBitmap::Header() const
{
    tagBitmapInfoHeader header{};
    if (HasPixels())
        std::memcpy(&header, Block.data(), kInfoSize);
    return header;
}

std::uint8_t* RDIBitmap::ScanLine(int n)
{
    if (!HasPixels())
        return nullptr;
    // A row out of range returns the top row without moving CurRow, so NextLine keeps walking from
    // where it was.
    if (n < 0 || n > LastRow)
        return RowAt(0);
    CurRow = n;
    return RowAt(n);
}

const std::uint8_t* RDIBitmap::ScanLine(int n) const
{
    if (!HasPixels())
        return nullptr;
    return RowAt(n < 0 || n > LastRow ? 0 : n);
}

std::uint8_t* RDIBitmap::NextLine()
{
    if (!HasPixels())
        return nullptr;
    if (CurRow < LastRow)
        ++CurRow;
    return RowAt(CurRow);
}

void RDIBitmap::AddOffsets(int rows, int red, int green, int blue)
{
    if (!HasPixels() || rows <= 0)
        return;
    // Rows are counted from the top, so only the first `rows` rows are changed.
    rows = std::min(rows, Height());
    const int width = Width();
    if (BitsPerPixel() == 24) {
        // One lookup table per channel replaces a clamp per byte; pixels are stored blue, green,
        // red.
        const auto tableB = OffsetTable(blue), tableG = OffsetTable(green), tableR = OffsetTable(red);
        for (int row = 0; row < rows; ++row) {
            std::uint8_t* pixel = RowAt(row);
            for (int x = 0; x < width; ++x, pixel += 3) {
                pixel[0] = tableB[pixel[0]];
                pixel[1] = tableG[pixel[1]];
                pixel[2] = tableR[pixel[2]];
            }
        }
        return;
    }
    // For 8 bits each of the 256 indices is mapped once: its palette colour plus the offsets is
    // clipped and truncated back to an index.
    std::array<std::uint8_t, 256> remap{};
    for (int i = 0; i < 256; ++i) {
        std::uint8_t r, g, b;
        PaletteColour(static_cast<std::uint8_t>(i), r, g, b);
        remap[i] = PaletteIndex(ClipByte(r + red), ClipByte(g + green), ClipByte(b + blue));
    }
    for (int row = 0; row < rows; ++row) {
        std::uint8_t* pixel = RowAt(row);
        for (int x = 0; x < width; ++x)
            pixel[x] = remap[pixel[x]];
    }
}

void RDIBitmap::FillRow(std::uint8_t* row, int red, int green, int blue)
{
    const int width = Width();
    if (BitsPerPixel() == 8) {
        std::memset(row, PaletteIndex(ClipByte(red), ClipByte(green), ClipByte(blue)), static_cast<std::size_t>(width));
        return;
    }
    for (int x = 0; x < width; ++x, row += 3) {
        row[0] = ClipByte(blue);
        row[1] = ClipByte(green);
        row[2] = ClipByte(red);
    }
}

void RDIBitmap::FillRows(int first, int count, int red, int green, int blue)
{
    if (!HasPixels() || first < 0 || first > LastRow || count <= 0)
        return;
    // Clips the count so that the fill stops at the bottom row.
    count = std::min(count, LastRow - first + 1);
    const std::uint8_t* pattern = RowAt(first);
    // Only the first row is computed; later rows copy it whole, padding included, with memcpy.
    FillRow(RowAt(first), red, green, blue);
    for (int row = first + 1; row < first + count; ++row)
        std::memcpy(RowAt(row), pattern, static_cast<std::size_t>(Stride));
}

void RDIBitmap::StretchFrom(int targetX, int targetY, int targetWidth, int targetHeight, const RDIBitmap& source,
                            int sourceX, int sourceY, int sourceWidth, int sourceHeight)
{
    const auto inside = [](const RDIBitmap& bitmap, int x, int y, int w, int h) {
        return bitmap.HasPixels() && x >= 0 && y >= 0 && w > 0 && h > 0 && x <= bitmap.Width() - w &&
               y <= bitmap.Height() - h;
    };
    if (!inside(*this, targetX, targetY, targetWidth, targetHeight) ||
        !inside(source, sourceX, sourceY, sourceWidth, sourceHeight))
        return;

    // Steps are fixed point with 12 fraction bits. A 10-wide source stretched to 4 gives a step of
    // 10240 and source columns 0, 2, 5 and 7.
    const std::int64_t stepX = (static_cast<std::int64_t>(sourceWidth) * 4096) / targetWidth;
    const std::int64_t stepY = (static_cast<std::int64_t>(sourceHeight) * 4096) / targetHeight;
    std::vector<int> sourceColumns(static_cast<std::size_t>(targetWidth));
    for (std::int64_t j = 0, acc = 0; j < targetWidth; ++j, acc += stepX)
        sourceColumns[static_cast<std::size_t>(j)] = sourceX + static_cast<int>(acc >> 12);

    const bool sourceColour = source.BitsPerPixel() == 24;
    const bool targetColour = BitsPerPixel() == 24;
    // Rows use the same accumulation, so each target row reads source row sourceY + (accY >> 12).
    std::int64_t accY = 0;
    for (int i = 0; i < targetHeight; ++i, accY += stepY) {
        const std::uint8_t* from = source.RowAt(sourceY + static_cast<int>(accY >> 12));
        std::uint8_t* to = RowAt(targetY + i) + targetX * (targetColour ? 3 : 1);
        for (int j = 0; j < targetWidth; ++j) {
            const int column = sourceColumns[static_cast<std::size_t>(j)];
            std::uint8_t blue, green, red;
            // The cases are 24-bit source, 8-bit source into 24-bit target (via the palette
            // colour), and 8-bit to 8-bit (a plain index copy).
            if (sourceColour) {
                const std::uint8_t* pixel = from + 3 * column;
                blue = pixel[0], green = pixel[1], red = pixel[2];
            } else if (targetColour) {
                PaletteColour(from[column], red, green, blue);
            } else {
                to[j] = from[column];
                continue;
            }
            if (targetColour) {
                to[3 * j] = blue, to[3 * j + 1] = green, to[3 * j + 2] = red;
            } else {
                to[j] = PaletteIndex(red, green, blue);
            }
        }
    }
}

RDIBitmapSaveResult RDIBitmap::SaveToFile(const std::string& path) const
{
    // Only 24-bit bitmaps are written, so the file needs no palette and the pixel offset is the
    // two headers alone.
    if (BitsPerPixel() != 24)
        return {kBitmapNot24Bit, {}};
    platform::ReplacingFile file;
    if (const platform::ReplaceStatus begun = file.Begin(path); !begun)
        return {kBitmapCannotCreateFile, begun.Error};
    // Counts the full stride of every row, so padding is written as it stands in the block.
    const std::size_t rowBytes = static_cast<std::size_t>(Stride) * static_cast<std::size_t>(Height());
    std::uint8_t fileHeader[kFileHeaderSize] = {'B', 'M'};
    // Writes the file size at offset 2 and the pixel offset (14 + 40 = 54) at offset 10; the
    // reserved bytes stay zero.
    PutLittle32(fileHeader + 2, static_cast<std::uint32_t>(kFileHeaderSize + kInfoSize + rowBytes));
    PutLittle32(fileHeader + 10, static_cast<std::uint32_t>(kFileHeaderSize + kInfoSize));
    // A failed write ends the save, and the commit answers with its reason.
    if (file.Write(fileHeader, sizeof fileHeader) && file.Write(Block.data(), kInfoSize))
        file.Write(Bits(), rowBytes);
    if (const platform::ReplaceStatus committed = file.Commit(); !committed)
        return {kBitmapWriteFailed, committed.Error};
    return {};
}
