#include "platform/ui/PictureFile.h"

#include "platform/system/File.h"
#include "platform/system/Jpeg.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {

namespace {

std::string SizeRefused(int width, int height)
{
    return "The picture size " + std::to_string(width) + " x " + std::to_string(height) + " is not supported";
}

std::uint32_t Little32(const std::uint8_t* at)
{
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
}

std::uint16_t Little16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

enum BmpCompression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// What a BMP's headers say of its pixel data: where it starts (after the headers, colour masks and
// palette as the reader takes them, or later where the file header points) and its shape.
struct BmpLayout {
    std::uint32_t InfoSize = 0;
    std::uint64_t PixelStart = 0;
    std::int64_t Width = 0;
    std::int64_t Rows = 0;
    int BitsPerPixel = 0;
    std::uint32_t Compression = kRgb;
    bool TopDown = false;
};

std::uint64_t MaskBytes(std::uint32_t infoSize, std::uint32_t compression)
{
    if (infoSize != 40)
        return 0;
    return compression == kBitFields ? 12 : compression == kAlphaBitFields ? 16 : 0;
}

// None when the headers are themselves cut or of a kind the reader refuses anyway.
std::optional<BmpLayout> ReadBmpLayout(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kFileHeader = 14;
    if (size < kFileHeader + 4 || data[0] != 'B' || data[1] != 'M')
        return std::nullopt;
    const std::uint32_t infoSize = Little32(data + kFileHeader);
    const std::uint8_t* info = data + kFileHeader;
    BmpLayout layout;
    layout.InfoSize = infoSize;
    std::uint64_t colours = 0;
    int paletteEntry = 4;
    if (infoSize == 12 && size >= kFileHeader + 12) {
        layout.Width = Little16(info + 4);
        layout.Rows = Little16(info + 6);
        layout.BitsPerPixel = Little16(info + 10);
        paletteEntry = 3;
    } else if (infoSize >= 40 && size >= kFileHeader + 40) {
        layout.Width = static_cast<std::int32_t>(Little32(info + 4));
        const std::int32_t height = static_cast<std::int32_t>(Little32(info + 8));
        layout.Rows = std::abs(std::int64_t{height});
        layout.TopDown = height < 0;
        layout.BitsPerPixel = Little16(info + 14);
        layout.Compression = Little32(info + 16);
        colours = Little32(info + 32);
    } else {
        return std::nullopt;
    }
    if (layout.BitsPerPixel <= 8) {
        colours = colours != 0 ? colours : std::uint64_t{1} << layout.BitsPerPixel;
        if (colours > 256)
            return std::nullopt;
    } else {
        colours = 0;
    }
    const std::uint64_t headers =
        kFileHeader + infoSize + MaskBytes(infoSize, layout.Compression) + colours * paletteEntry;
    layout.PixelStart = std::max<std::uint64_t>(Little32(data + 10), headers);
    return layout;
}

bool IsRunLength(const BmpLayout& layout)
{
    return (layout.Compression == kRle8 && layout.BitsPerPixel == 8) ||
           (layout.Compression == kRle4 && layout.BitsPerPixel == 4);
}

// Walks run-length pixel data, handing each pixel it sets to `put(x, row, index)`, rows counted
// in the order they are stored. True when the data is complete: it ends with an end mark, or once
// its line ends and position jumps have passed every row.
template <typename Put>
bool WalkRunLength(const std::uint8_t* at, const std::uint8_t* end, bool fourBits, std::int64_t rows, Put&& put)
{
    const auto literalAt = [fourBits](const std::uint8_t* bytes, int i) {
        return fourBits ? (i % 2 == 0 ? bytes[i / 2] >> 4 : bytes[i / 2] & 0x0F) : bytes[i];
    };
    std::int64_t row = 0;
    std::int64_t x = 0;
    while (row < rows) {
        if (end - at < 2)
            return false;
        const int count = at[0];
        const int code = at[1];
        at += 2;
        if (count != 0) {
            // Four bits a pixel: the two halves of the byte take turns.
            const int even = fourBits ? code >> 4 : code;
            const int odd = fourBits ? code & 0x0F : code;
            for (int i = 0; i < count; ++i)
                put(x + i, row, i % 2 == 0 ? even : odd);
            x += count;
        } else if (code == 0) {
            ++row;
            x = 0;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            if (end - at < 2)
                return false;
            x += at[0];
            row += at[1];
            at += 2;
        } else {
            std::ptrdiff_t literal = fourBits ? (code + 1) / 2 : code;
            literal += literal & 1;
            if (end - at < literal)
                return false;
            for (int i = 0; i < code; ++i)
                put(x + i, row, literalAt(at, i));
            x += code;
            at += literal;
        }
    }
    return true;
}

bool RunLengthDataComplete(const std::uint8_t* at, const std::uint8_t* end, bool fourBits, std::int64_t rows)
{
    return WalkRunLength(at, end, fourBits, rows, [](std::int64_t, std::int64_t, int) {});
}

// The reader leaves the pixels that run-length data skips (after an early end mark, a line end or
// a position jump) as memory held them; the picture is drawn again with those at palette entry 0.
void RedrawRunLength(const std::uint8_t* data, std::size_t size, const BmpLayout& layout, QImage& picture)
{
    if (picture.format() != QImage::Format_Indexed8 || picture.width() != layout.Width ||
        picture.height() != layout.Rows || layout.PixelStart >= size)
        return;
    for (int y = 0; y < picture.height(); ++y)
        std::memset(picture.scanLine(y), 0, static_cast<std::size_t>(picture.width()));
    const int width = picture.width();
    const int lastRow = picture.height() - 1;
    WalkRunLength(data + layout.PixelStart, data + size, layout.Compression == kRle4, layout.Rows,
                  [&](std::int64_t x, std::int64_t row, int index) {
                      if (x < width && row <= lastRow)
                          picture.scanLine(static_cast<int>(layout.TopDown ? row : lastRow - row))[x] =
                              static_cast<uchar>(index);
                  });
}

// One channel of direct-colour pixels, brought to the full 0-255 range as value * 255 / max,
// rounded: whatever its width, its brightest value is 255.
class ChannelBits {
public:
    ChannelBits() = default;
    explicit ChannelBits(std::uint32_t mask)
        : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), max_(mask >> shift_)
    {
    }

    bool Present() const { return max_ != 0; }
    bool WholeByte() const { return max_ == 0xFF; }

    int Scaled(std::uint32_t pixel) const
    {
        if (max_ == 0)
            return 0;
        const std::uint64_t value = (pixel & mask_) >> shift_;
        return static_cast<int>((value * 255 + max_ / 2) / max_);
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    std::uint32_t max_ = 0;
};

struct DirectColour {
    ChannelBits Red;
    ChannelBits Green;
    ChannelBits Blue;
    ChannelBits Alpha;

    QRgb Pixel(std::uint32_t pixel, bool alpha) const
    {
        return qRgba(Red.Scaled(pixel), Green.Scaled(pixel), Blue.Scaled(pixel), alpha ? Alpha.Scaled(pixel) : 0xFF);
    }
};

bool HasBitFields(const BmpLayout& layout)
{
    return (layout.BitsPerPixel == 16 || layout.BitsPerPixel == 32) &&
           (layout.Compression == kBitFields || layout.Compression == kAlphaBitFields);
}

// Qt's reader takes bit fields only as three masks after a 40-byte info header or as the masks
// of a header of 108 bytes or more; alpha bit fields (four masks after a 40-byte header) and
// the masks of the 52- and 56-byte headers it refuses.
bool ReaderRefusesBitFields(const BmpLayout& layout)
{
    return HasBitFields(layout) &&
           (layout.Compression == kAlphaBitFields || layout.InfoSize == 52 || layout.InfoSize == 56);
}

// The channels of 16- and 32-bit pixels: without bit fields 16 bits hold 5 bits each of red,
// green and blue; bit fields give red, green and blue masks after the first 40 bytes of the info
// header, and an alpha mask after them in alpha bit fields and in headers of 56 bytes or more.
// None for other pixels, and for masks cut short.
std::optional<DirectColour> DirectColourOf(const std::uint8_t* data, std::size_t size, const BmpLayout& layout)
{
    if (layout.BitsPerPixel == 16 && layout.Compression == kRgb)
        return DirectColour{ChannelBits(0x7C00), ChannelBits(0x03E0), ChannelBits(0x001F), {}};
    if (!HasBitFields(layout) || layout.InfoSize < 40)
        return std::nullopt;
    constexpr std::size_t kMasks = 14 + 40;
    const bool alpha = layout.InfoSize >= 56 || (layout.InfoSize == 40 && layout.Compression == kAlphaBitFields);
    if (size < kMasks + (alpha ? 16 : 12))
        return std::nullopt;
    return DirectColour{ChannelBits(Little32(data + kMasks)), ChannelBits(Little32(data + kMasks + 4)),
                        ChannelBits(Little32(data + kMasks + 8)),
                        alpha ? ChannelBits(Little32(data + kMasks + 12)) : ChannelBits()};
}

// Whether the reader gives every channel exactly: each is a whole byte or absent.
bool ReaderGivesExactly(const DirectColour& colour)
{
    const auto exact = [](const ChannelBits& channel) { return channel.WholeByte() || !channel.Present(); };
    return exact(colour.Red) && exact(colour.Green) && exact(colour.Blue) && exact(colour.Alpha);
}

std::uint64_t RowBytes(const BmpLayout& layout)
{
    return (std::uint64_t(layout.Width) * std::uint64_t(layout.BitsPerPixel) + 31) / 32 * 4;
}

// The reader shifts the bits of a channel narrower than a byte (a 5-bit 31 gives 248, not 255)
// and gives wider channels as black: the pixels are drawn again with every channel scaled. False
// when the picture or the data do not fit the layout.
bool DrawDirectColour(const std::uint8_t* data, std::size_t size, const BmpLayout& layout,
                      const DirectColour& colour, QImage& picture)
{
    const bool alpha = picture.format() == QImage::Format_ARGB32 && colour.Alpha.Present();
    if ((picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32) ||
        picture.width() != layout.Width || picture.height() != layout.Rows)
        return false;
    const std::uint64_t stride = RowBytes(layout);
    if (layout.PixelStart > size || (size - layout.PixelStart) / stride < std::uint64_t(layout.Rows))
        return false;
    // A large picture of sixteen bits a pixel takes one table of every pixel value.
    constexpr std::size_t kTableSize = std::size_t{1} << 16;
    std::vector<QRgb> table;
    if (layout.BitsPerPixel == 16 && std::uint64_t(layout.Width) * std::uint64_t(layout.Rows) > kTableSize) {
        table.resize(kTableSize);
        for (std::uint32_t value = 0; value < table.size(); ++value)
            table[value] = colour.Pixel(value, alpha);
    }
    const auto storedPixel = [sixteen = layout.BitsPerPixel == 16](const std::uint8_t* row, int x) -> std::uint32_t {
        return sixteen ? Little16(row + 2 * x) : Little32(row + 4 * x);
    };
    const int lastRow = picture.height() - 1;
    for (int row = 0; row <= lastRow; ++row) {
        const std::uint8_t* stored = data + layout.PixelStart + stride * std::uint64_t(row);
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(layout.TopDown ? row : lastRow - row));
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t pixel = storedPixel(stored, x);
            line[x] = table.empty() ? colour.Pixel(pixel, alpha) : table[pixel];
        }
    }
    return true;
}

// The bit fields the reader refuses, drawn here whole as the others are drawn again.
bool DecodeRefusedBitFields(const std::uint8_t* data, std::size_t size, const BmpLayout& layout, QImage& picture,
                            std::string& error)
{
    if (!PictureSizeAllowed(layout.Width, layout.Rows)) {
        error = SizeRefused(static_cast<int>(layout.Width), static_cast<int>(layout.Rows));
        return false;
    }
    const std::optional<DirectColour> colour = DirectColourOf(data, size, layout);
    QImage drawn(static_cast<int>(layout.Width), static_cast<int>(layout.Rows),
                 colour && colour->Alpha.Present() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (drawn.isNull()) {
        error = SizeRefused(static_cast<int>(layout.Width), static_cast<int>(layout.Rows));
        return false;
    }
    if (!colour || !DrawDirectColour(data, size, layout, *colour, drawn)) {
        error = "The bitmap's colour masks or pixel data are cut short";
        return false;
    }
    picture = std::move(drawn);
    return true;
}

// Qt's reader refuses every picture with an info header of 52 or 56 bytes. Without bit fields the
// colour masks that make the header longer mean nothing, and the file reads as one with the
// 40-byte header does: the same bytes without the masks, the pixel data where it was.
bool ReaderRefusesInfoSize(const BmpLayout& layout)
{
    return (layout.InfoSize == 52 || layout.InfoSize == 56) && !HasBitFields(layout);
}

QByteArray WithPlainInfoHeader(const std::uint8_t* data, std::size_t size, const BmpLayout& layout)
{
    constexpr std::size_t kPlainEnd = 14 + 40;
    const std::size_t masksEnd = 14 + layout.InfoSize;
    QByteArray plain;
    plain.reserve(static_cast<qsizetype>(size - (masksEnd - kPlainEnd)));
    plain.append(reinterpret_cast<const char*>(data), kPlainEnd);
    plain.append(reinterpret_cast<const char*>(data + masksEnd), static_cast<qsizetype>(size - masksEnd));
    const auto put32 = [&plain](int at, std::uint64_t value) {
        for (int i = 0; i < 4; ++i)
            plain[at + i] = static_cast<char>(value >> (8 * i));
    };
    put32(2, plain.size());
    put32(10, layout.PixelStart - (masksEnd - kPlainEnd));
    put32(14, 40);
    return plain;
}

// The reader gives a picture even when the pixel data stops short, its missing rows holding
// whatever the memory held: the data is measured against the headers first.
std::optional<std::string> PixelDataShortfall(const std::uint8_t* data, std::size_t size,
                                              const std::optional<BmpLayout>& layout)
{
    if (!layout || layout->Width <= 0 || layout->BitsPerPixel == 0)
        return std::nullopt;
    const std::uint64_t present = layout->PixelStart < size ? size - layout->PixelStart : 0;
    switch (layout->Compression) {
    case kRgb:
    case kBitFields:
    case kAlphaBitFields: {
        const std::uint64_t declared = RowBytes(*layout) * std::uint64_t(layout->Rows);
        if (present >= declared)
            return std::nullopt;
        return "The bitmap's pixel data ends after " + std::to_string(present) + " of the " +
               std::to_string(declared) + " bytes its header declares";
    }
    case kRle8:
    case kRle4:
        if (RunLengthDataComplete(data + (size - present), data + size, layout->Compression == kRle4, layout->Rows))
            return std::nullopt;
        return "The bitmap's compressed pixel data ends before its last row";
    default:
        return std::nullopt;
    }
}

}  // namespace

bool DecodeBmpPicture(const std::uint8_t* data, std::size_t size, QImage& picture, std::string& error)
{
    picture = QImage();
    const std::optional<BmpLayout> layout = ReadBmpLayout(data, size);
    const QByteArray bytes =
        layout && ReaderRefusesInfoSize(*layout) && size >= 14 + layout->InfoSize
            ? WithPlainInfoHeader(data, size, *layout)
            : QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAllocationLimit(static_cast<int>(kPictureByteLimit >> 20));
    const QSize declared = reader.size();
    if (declared.isValid() && !PictureSizeAllowed(declared.width(), declared.height())) {
        error = SizeRefused(declared.width(), declared.height());
        return false;
    }
    if (const std::optional<std::string> shortfall = PixelDataShortfall(data, size, layout)) {
        error = *shortfall;
        return false;
    }
    if (layout && ReaderRefusesBitFields(*layout))
        return DecodeRefusedBitFields(data, size, *layout, picture, error);
    if (!reader.read(&picture)) {
        error = "The bitmap cannot be read: " + reader.errorString().toStdString();
        picture = QImage();
        return false;
    }
    if (!layout)
        return true;
    if (IsRunLength(*layout))
        RedrawRunLength(data, size, *layout, picture);
    else if (const std::optional<DirectColour> colour = DirectColourOf(data, size, *layout);
             colour && !ReaderGivesExactly(*colour))
        DrawDirectColour(data, size, *layout, *colour, picture);
    return true;
}

bool DecodeJpegPicture(const std::uint8_t* data, std::size_t size, QImage& picture, std::string& error)
{
    picture = QImage();
    RgbPicture decoded;
    if (!DecodeJpeg(data, size, decoded, error))
        return false;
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

bool LoadPictureFile(const std::string& path, bool bitmap, QImage& picture, ScreenText& error)
{
    std::string bytes;
    // A picture at the size limit takes at most 4 bytes a pixel plus its headers.
    if (!ReadWholeFile(path, bytes, std::int64_t(kPictureByteLimit) + (1 << 20))) {
        error = ScreenText::FromCp932("The picture ") + ScreenText::FromPath(path) +
                ScreenText::FromCp932(" cannot be read");
        return false;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::string reason;
    const bool decoded = bitmap ? DecodeBmpPicture(data, bytes.size(), picture, reason)
                                : DecodeJpegPicture(data, bytes.size(), picture, reason);
    if (!decoded)
        error = ScreenText::FromPath(path) + ScreenText::FromUtf8(": " + reason);
    return decoded;
}

}  // namespace platform
