#pragma once
// The program's own bitmap: a device-independent bitmap of 8 or 24 bits per pixel whose
// information header, palette and rows lie in one owned block, laid out byte for byte as a
// Windows DIB (bottom-up rows padded to 4 bytes, 24-bit pixels blue, green, red). Rows are
// addressed from the top.

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

// Result codes of Create and SaveToFile.
enum RDIBitmapResult : int {
    kBitmapCannotCreateFile = 0,
    kBitmapWriteFailed = 1,
    kBitmapNoMemory = 2,
    kBitmapNot24Bit = 3,
    kBitmapSuccess = 4,
};

// What SaveToFile gave: kBitmapSuccess; kBitmapNot24Bit; or kBitmapCannotCreateFile or
// kBitmapWriteFailed with the system's reason.
struct RDIBitmapSaveResult {
    RDIBitmapResult Code = kBitmapSuccess;
    std::error_code Reason;
    explicit operator bool() const { return Code == kBitmapSuccess; }
};

// The 40-byte information header at the start of the block.
struct tagBitmapInfoHeader {
    std::uint32_t biSize;
    std::int32_t biWidth;
    std::int32_t biHeight;
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;
    std::uint32_t biCompression;
    std::uint32_t biSizeImage;
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    std::uint32_t biClrUsed;
    std::uint32_t biClrImportant;
};
static_assert(sizeof(tagBitmapInfoHeader) == 40);

// The fixed 3-3-2 palette of 8-bit bitmaps.
std::uint8_t PaletteIndex(int red, int green, int blue);
void PaletteColour(std::uint8_t index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);

class RDIBitmap {
public:
    RDIBitmap() = default;

    // Makes or remakes the bitmap; rows that fit are kept. A width or height of 0 or less, or a
    // block too large for 32-bit sizes, is refused with kBitmapNoMemory and leaves no pixels.
    bool Create(int width, int height, int bitsPerPixel, int dotsPerInch, int& result);
    // As Create, but bytes beyond the old block are not zeroed, for a caller that overwrites the
    // pixels of every row at once; the rows' padding is zeroed.
    bool CreateForOverwrite(int width, int height, int bitsPerPixel, int dotsPerInch, int& result);

    // Row n from the top becomes current; outside the rows the top row is returned and the
    // current row stays. Null without pixels.
    std::uint8_t* ScanLine(int n);
    const std::uint8_t* ScanLine(int n) const;
    // The row below the current one becomes current; the bottom row repeats. Null without pixels.
    std::uint8_t* NextLine();
    std::int32_t BytesPerLine() const { return HasPixels() ? Stride : 0; }

    void AddOffsets(int rows, int red, int green, int blue);
    void FillRows(int first, int count, int red, int green, int blue);
    // Nearest-neighbour scaling of a source rectangle into a target rectangle; nothing unless
    // both lie wholly inside their bitmaps.
    void StretchFrom(int targetX, int targetY, int targetWidth, int targetHeight, const RDIBitmap& source,
                     int sourceX, int sourceY, int sourceWidth, int sourceHeight);
    // Writes a 24-bit bitmap as a .BMP file; a failed write leaves an existing file as it was.
    [[nodiscard]] RDIBitmapSaveResult SaveToFile(const std::string& path) const;

    bool HasPixels() const { return !Block.empty(); }
    int Width() const { return HasPixels() ? Header().biWidth : 0; }
    int Height() const { return HasPixels() ? LastRow + 1 : 0; }
    int BitsPerPixel() const { return HasPixels() ? Header().biBitCount : 0; }
    tagBitmapInfoHeader Header() const;
    // The whole block (information header, palette, rows) as the platform's DIB functions take it.
    const std::uint8_t* BlockData() const { return Block.data(); }
    // The first row in memory, the bottom row.
    std::uint8_t* Bits() { return HasPixels() ? Block.data() + BitsOffset : nullptr; }
    const std::uint8_t* Bits() const { return HasPixels() ? Block.data() + BitsOffset : nullptr; }

    // Depth tag of the top row after the last strip read.
    std::int32_t TopTag = 0;
    // True while the rows may not be reused by the next strip read.
    bool Dirty = true;
    // 1 when the last strip read filled rows, else 0.
    std::uint8_t ReadMark = 0;

private:
    // Leaves new elements uninitialised, so that a block can grow without being written.
    template <typename T>
    struct UninitialisedAllocator : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = UninitialisedAllocator<U>;
        };
        template <typename U>
        void construct(U* place) noexcept
        {
            ::new (static_cast<void*>(place)) U;
        }
    };

    bool Make(int width, int height, int bitsPerPixel, int dotsPerInch, bool zeroNewBytes, int& result);
    void Release();
    std::uint8_t* RowAt(int n) { return Block.data() + BitsOffset + static_cast<std::size_t>(LastRow - n) * Stride; }
    const std::uint8_t* RowAt(int n) const
    {
        return Block.data() + BitsOffset + static_cast<std::size_t>(LastRow - n) * Stride;
    }
    void FillRow(std::uint8_t* row, int red, int green, int blue);

    std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>> Block;
    std::size_t BitsOffset = 0;
    std::int32_t LastRow = -1;
    std::int32_t CurRow = 0;
    std::int32_t Stride = 0;
};
