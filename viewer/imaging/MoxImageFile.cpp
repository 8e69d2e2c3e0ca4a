#include "viewer/imaging/MoxImageFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "headerlib/values/HeaderValues.h"
#include "viewer/imaging/DIBitmap.h"
#include "viewer/imaging/DllLinkage.h"

namespace {

constexpr std::int32_t kEmptyTag = -1;
// A fill reads up to this many bytes of consecutive lines with one call.
constexpr std::int64_t kReadRunBytes = 128 << 10;

std::int32_t Saturate(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

std::int32_t BigEndianTag(const std::uint8_t* bytes)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) << 24 |
                                     static_cast<std::uint32_t>(bytes[1]) << 16 |
                                     static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3]);
}

// Red-first pixels turned blue-first 16 at a time with byte shuffles, where the processor has
// them; the pixels done.
#if defined(__x86_64__)
// Output vector k of a 48-byte block takes from input vector m the bytes kShuffles[3k + m]
// name (-128: none).
constexpr std::array<std::array<std::int8_t, 16>, 9> kRedBlueShuffles = [] {
    std::array<std::array<std::int8_t, 16>, 9> shuffles{};
    for (int k = 0; k < 3; ++k)
        for (int m = 0; m < 3; ++m)
            for (int i = 0; i < 16; ++i) {
                const int j = 16 * k + i;
                const int source = j % 3 == 0 ? j + 2 : j % 3 == 2 ? j - 2 : j;
                const int inVector = source - 16 * m;
                shuffles[3 * k + m][i] = static_cast<std::int8_t>(inVector >= 0 && inVector < 16 ? inVector : -128);
            }
    return shuffles;
}();

[[gnu::target("ssse3")]] int SwapRedBlueBy16(const std::uint8_t* from, std::uint8_t* to, int pixels)
{
    __m128i shuffles[9];
    for (int i = 0; i < 9; ++i)
        shuffles[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRedBlueShuffles[i].data()));
    int done = 0;
    for (; done + 16 <= pixels; done += 16, from += 48, to += 48) {
        __m128i in[3];
        for (int m = 0; m < 3; ++m)
            in[m] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * m));
        for (int k = 0; k < 3; ++k) {
            __m128i out = _mm_setzero_si128();
            for (int m = std::max(0, k - 1); m <= std::min(2, k + 1); ++m)
                out = _mm_or_si128(out, _mm_shuffle_epi8(in[m], shuffles[3 * k + m]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * k), out);
        }
    }
    return done;
}

int SwapRedBlueWide(const std::uint8_t* from, std::uint8_t* to, int pixels)
{
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    return shuffles ? SwapRedBlueBy16(from, to, pixels) : 0;
}
#else
int SwapRedBlueWide(const std::uint8_t*, std::uint8_t*, int)
{
    return 0;
}
#endif

}  // namespace

bool RMoxImageFile::HasKnownPixelSize(const tagMoxImageHeader& header)
{
    return kaptio::VersionCode(header.Version) < 400 || header.BytesPerPixel == 1 || header.BytesPerPixel == 3;
}

RMoxImageFile::RMoxImageFile()
{
    Reset();
}

bool RMoxImageFile::Open(const std::string& path, bool writable)
{
    if (IsOpen())
        return false;
    tagMoxImageHeader header = DefaultMoxImageHeader();
    if (!TDllHeader::ReadHeader(path.c_str(), &header))
        return false;
    Header = header;
    Writable = writable;
    Path = path;
    if (!SetupGeometry()) {
        Reset();
        return false;
    }
    return true;
}

bool RMoxImageFile::OpenHandle()
{
    if (File.IsOpen())
        return true;
    if (!IsOpen())
        return false;
    return File.Open(Path, Writable ? platform::FileAccess::ReadWrite : platform::FileAccess::Read,
                     platform::FileDisposition::OpenExisting);
}

void RMoxImageFile::Close()
{
    if (!IsOpen())
        return;
    Reset();
}

void RMoxImageFile::Reset()
{
    Path.clear();
    File.Close();
    LineBuffer = {};
    Writable = false;
    TagsAreDepths = false;
    LastDepth = 0;
    FileT0 = FileT1 = FileStep = 0;
    LastLinePos = WholeLines = CurrentLine = 0;
    Tagged = {};
    Width = PixelBytes = PixelStride = LineSize = 0;
    ChannelR = ChannelG = ChannelB = 0;
    std::memset(&Header, 0, sizeof Header);
    TagReads = 0;
}

bool RMoxImageFile::SetupGeometry()
{
    const std::int32_t version = kaptio::VersionCode(Header.Version);
    TagsAreDepths = version < 400;
    Width = Header.PixelLine;
    if (!TagsAreDepths) {
        if (Header.BytesPerPixel <= 0)
            return false;
        PixelBytes = PixelStride = Header.BytesPerPixel;
    } else {
        // Versions 1 to 3, 1.00 included, store three bytes a pixel: the geometry that the
        // header library's line scan counted the lines with.
        PixelBytes = PixelStride = 3;
    }
    const std::int64_t lineSize = std::int64_t{PixelStride} * Width + 4;
    if (Width <= 0 || lineSize > INT32_MAX)
        return false;
    LineSize = static_cast<std::int32_t>(lineSize);
    WholeLines = std::max<std::int64_t>(0, (Header.FileSize64 - kFirstLinePos) / LineSize);
    LastLinePos = kFirstLinePos + (WholeLines - 1) * LineSize;

    // Only colour pixels are copied channel by channel; for any other size the offsets still
    // stay inside the pixel.
    if (PixelStride != 3) {
        ChannelR = ChannelG = ChannelB = 0;
    } else if (Header.RgbOrder == 1) {
        ChannelR = 0, ChannelG = 1, ChannelB = 2;
    } else {
        ChannelR = 2, ChannelG = 1, ChannelB = 0;
    }

    if (!TagsAreDepths) {
        FileT0 = 0;
        FileStep = Header.TagStep;
        FileT1 = Saturate((std::int64_t{Header.LineCount} - 1) * Header.TagStep);
    } else {
        const int scale = version == 100 || version == 200 ? 10 : 1;
        FileT0 = Header.FirstTag / scale;
        FileT1 = Header.LastTag / scale;
        FileStep = Header.TagStep / scale;
    }
    Tagged = TaggedLinesFromHeader();
    // Every tag conversion divides by the step; a range upside down holds no line.
    return Header.TagStep > 0 && FileStep > 0 && FileT0 <= FileT1;
}

// The header library's line scan walked back from the last line to the first one whose tag is
// neither -1 nor below the first tag it expected, and counted the lines up to it. The lines
// after it hold no tag in range wherever that expected first tag is not below FileT0: versions
// 4 and 5 (both 0) and versions below 4 scanned down; tags scanned up are mirrored, and a tag
// below the expected one may mirror into range.
TaggedLines RMoxImageFile::TaggedLinesFromHeader() const
{
    const std::int32_t version = kaptio::VersionCode(Header.Version);
    bool vouched = !TagsAreDepths;
    if (TagsAreDepths && !ScanUp()) {
        const std::int32_t expectedFirst = version == 100 || version == 200 ? kaptio::DepthToTagV1(Header.RecStart)
                                                                             : kaptio::DepthToTag(Header.RecStart);
        vouched = expectedFirst <= FileT0;
    }
    if (!vouched || Header.LineCount <= 0)
        return {0, WholeLines};
    return {0, std::min<std::int64_t>(Header.LineCount, WholeLines)};
}

void RMoxImageFile::GetChannels(std::int32_t& red, std::int32_t& green, std::int32_t& blue) const
{
    red = ChannelR;
    green = ChannelG;
    blue = ChannelB;
}

std::int32_t RMoxImageFile::FileOrderTag(std::int32_t storedTag) const
{
    if (!(TagsAreDepths && ScanUp()))
        return storedTag;
    return Saturate(FileT0 + ((std::int64_t{FileT1} - storedTag) / FileStep) * FileStep);
}

std::int32_t RMoxImageFile::DepthToFileTag(std::int32_t depthTag) const
{
    if (!IsOpen())
        return 0;
    std::int64_t n = (std::int64_t{depthTag} - Header.FirstTag) / Header.TagStep + 1;
    if (ScanUp())
        n = Header.LineCount - n + 1;
    return Saturate((n - 1) * FileStep + FileT0);
}

std::int32_t RMoxImageFile::FileTagToDepth(std::int32_t fileTag) const
{
    if (!IsOpen())
        return 0;
    std::int64_t n = (std::int64_t{fileTag} - FileT0) / FileStep + 1;
    if (ScanUp())
        n = Header.LineCount - n + 1;
    return Saturate((n - 1) * Header.TagStep + Header.FirstTag);
}

int RMoxImageFile::GuessDirection(std::int32_t fileTag) const
{
    if (!IsOpen())
        return 1;
    const std::int64_t n = (std::int64_t{fileTag} - FileT0) / FileStep + 1;
    return n > Header.LineCount / 2 ? -1 : 1;
}

bool RMoxImageFile::SeekDepth(std::int32_t depthTag)
{
    return SeekTag(DepthToFileTag(depthTag)) >= 0;
}

LineTag RMoxImageFile::ReadLineTag(std::int64_t line)
{
    ++TagReads;
    std::uint8_t bytes[4];
    if (!File.ReadAt(kFirstLinePos + line * LineSize, bytes, sizeof bytes))
        return {};
    const std::int32_t stored = BigEndianTag(bytes);
    if (stored == kEmptyTag)
        return {LineTag::Kind::Empty, 0};
    return {LineTag::Kind::Tagged, FileOrderTag(stored)};
}

TagSeekRequest RMoxImageFile::SeekRequestFor(std::int32_t fileTag) const
{
    TagSeekRequest request;
    request.target = std::clamp(fileTag, FileT0, FileT1);
    request.firstTag = FileT0;
    request.lastTag = FileT1;
    request.lineCount = WholeLines;
    request.estimate = std::clamp<std::int64_t>((std::int64_t{request.target} - FileT0) / FileStep, 0, WholeLines - 1);
    request.hint = GuessDirection(request.target);
    request.step = FileStep;
    request.tagged = Tagged;
    return request;
}

std::int64_t RMoxImageFile::FinishSeek(const TagSeekResult& found)
{
    if (found.line < 0)
        return -1;
    CurrentLine = found.line;
    LastDepth = Saturate(std::int64_t{FileTagToDepth(found.tag)} - Header.TagStep);
    return kFirstLinePos + found.line * LineSize;
}

std::int64_t RMoxImageFile::SeekTag(std::int32_t fileTag)
{
    if (!OpenHandle() || WholeLines <= 0)
        return -1;
    const TagSeekRequest request = SeekRequestFor(fileTag);
    const TagSeekResult found = SearchToTag([this](std::int64_t line) { return ReadLineTag(line); }, request);
    Tagged = found.tagged;
    return FinishSeek(found);
}

std::int64_t RMoxImageFile::SeekTagByWalk(std::int32_t fileTag)
{
    if (!OpenHandle() || WholeLines <= 0)
        return -1;
    const TagSeekRequest request = SeekRequestFor(fileTag);
    return FinishSeek(WalkToTag([this](std::int64_t line) { return ReadLineTag(line); }, request));
}

std::int32_t RMoxImageFile::ReadDepth(std::int32_t depthTag, RDIBitmap& strip)
{
    if (strip.BitsPerPixel() <= 8 || Header.BytesPerPixel != 3 || !IsOpen())
        return -1;
    std::int32_t rows = -1;
    if (IsPastLastLine(depthTag))
        rows = 0;
    else if (OpenHandle() && SeekDepth(depthTag))
        rows = ReadLines(strip);
    strip.TopTag = depthTag;
    strip.Dirty = false;
    strip.ReadMark = rows > 0 ? 1 : 0;
    return rows;
}

bool RMoxImageFile::IsPastLastLine(std::int32_t depthTag) const
{
    const std::int32_t lastDepth = FileTagToDepth(ScanUp() ? FileT0 : FileT1);
    return std::int64_t{depthTag} - lastDepth >= Header.TagStep;
}

std::int32_t RMoxImageFile::ReadLines(RDIBitmap& strip)
{
    const int rows = strip.Height();
    const int rowPixels = std::min(Width, strip.Width());
    const int direction = ScanUp() ? -1 : 1;
    std::int64_t runLines = std::max<std::int64_t>(1, kReadRunBytes / LineSize);
    std::int64_t next = CurrentLine;
    int filled = 0;
    std::int32_t lastStored = 0;
    while (filled < rows && next >= 0 && next < WholeLines) {
        // The next lines in reading order, stopping at either end of the file.
        const std::int64_t available = direction > 0 ? WholeLines - next : next + 1;
        const std::int64_t count = std::min<std::int64_t>({runLines, available, rows - filled});
        const std::int64_t firstInFile = direction > 0 ? next : next - count + 1;
        const auto bytes = static_cast<std::size_t>(count * LineSize);
        if (LineBuffer.size() < bytes)
            LineBuffer.resize(bytes);
        if (!File.ReadAt(kFirstLinePos + firstInFile * LineSize, LineBuffer.data(), bytes)) {
            if (count == 1)
                break;
            // Line by line from here, up to the line that cannot be read.
            runLines = 1;
            continue;
        }
        for (std::int64_t i = 0; i < count && filled < rows; ++i) {
            const std::int64_t index = direction > 0 ? i : count - 1 - i;
            const std::uint8_t* line = LineBuffer.data() + index * LineSize;
            next += direction;
            const std::int32_t stored = BigEndianTag(line);
            if (stored == kEmptyTag)
                continue;
            CopyLine(line + 4, strip.ScanLine(filled), rowPixels);
            lastStored = stored;
            ++filled;
        }
    }
    CurrentLine = next;
    if (filled > 0)
        LastDepth = FileTagToDepth(FileOrderTag(lastStored));
    return filled;
}

void RMoxImageFile::CopyLine(const std::uint8_t* pixels, std::uint8_t* row, int rowPixels) const
{
    // Colour lines hold three bytes a pixel, blue first (the row's own order) or red first.
    if (ChannelB == 0) {
        std::memcpy(row, pixels, static_cast<std::size_t>(rowPixels) * 3);
        return;
    }
    static_assert(std::endian::native == std::endian::little);
    // Red first: each pixel's three bytes reversed, sixteen pixels at a time where the processor
    // can, then four bytes at a time while the fourth still belongs to the line and to the row
    // (the next pixel then overwrites it).
    int x = SwapRedBlueWide(pixels, row, rowPixels);
    pixels += 3 * x;
    row += 3 * x;
    for (; x + 1 < rowPixels; ++x, pixels += 3, row += 3) {
        std::uint32_t word;
        std::memcpy(&word, pixels, 4);
        word = __builtin_bswap32(word) >> 8;
        std::memcpy(row, &word, 4);
    }
    if (x < rowPixels) {
        row[0] = pixels[2];
        row[1] = pixels[1];
        row[2] = pixels[0];
    }
}

int RMoxImageFile::ShiftRows(RDIBitmap& strip, int rowsUp, int rowsDown) const
{
    const int height = strip.Height();
    const std::int64_t shift = std::int64_t{rowsUp} - rowsDown;
    if (height == 0 || shift == 0)
        return height;
    const std::int64_t distance = shift < 0 ? -shift : shift;
    if (distance >= height)
        return 0;
    const int kept = height - static_cast<int>(distance);
    const std::size_t stride = static_cast<std::size_t>(strip.BytesPerLine());
    std::uint8_t* bits = strip.Bits();
    // Rows are stored bottom-up: moving rows up moves their bytes toward the block's end.
    if (shift > 0)
        std::memmove(bits + distance * stride, bits, kept * stride);
    else
        std::memmove(bits, bits + distance * stride, kept * stride);
    return kept;
}
