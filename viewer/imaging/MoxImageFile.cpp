#include "viewer/imaging/MoxImageFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <utility>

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
// Runs read in place take up to this many bytes, and at least this many lines, else lines go
// through the buffer.
constexpr std::int64_t kInPlaceRunBytes = 256 << 10;
constexpr std::int64_t kMinInPlaceRun = 32;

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

// Red-first pixels turned blue-first five at a time with a byte shuffle, where the processor has
// it; the pixels done. Each step stores 16 bytes, the last the next pixel's first byte as it
// stands, which the next step stores over: `to` must not overlap `from`.
#if defined(__x86_64__)
[[gnu::target("ssse3")]] int SwapRedBlueBy5(const std::uint8_t* from, std::uint8_t* to, int pixels)
{
    const __m128i swap = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    int done = 0;
    for (; done + 6 <= pixels; done += 5, from += 15, to += 15)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), swap));
    return done;
}

// Twenty-one pixels a step with one byte permutation over 64 bytes; the 64th byte, the next
// pixel's first as it stands, is stored over by the next step.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] int SwapRedBlueBy21(const std::uint8_t* from, std::uint8_t* to,
                                                                   int pixels)
{
    alignas(64) static constexpr std::array<std::uint8_t, 64> kOrder = [] {
        std::array<std::uint8_t, 64> order{};
        for (int i = 0; i < 64; ++i)
            order[i] = static_cast<std::uint8_t>(i == 63 ? 63 : i % 3 == 0 ? i + 2 : i % 3 == 2 ? i - 2 : i);
        return order;
    }();
    const __m512i order = _mm512_load_si512(kOrder.data());
    int done = 0;
    for (; done + 22 <= pixels; done += 21, from += 63, to += 63)
        _mm512_storeu_si512(to, _mm512_permutexvar_epi8(order, _mm512_loadu_si512(from)));
    return done;
}

int SwapRedBlueWide(const std::uint8_t* from, std::uint8_t* to, int pixels)
{
    static const bool permutes = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (permutes)
        return SwapRedBlueBy21(from, to, pixels);
    return shuffles ? SwapRedBlueBy5(from, to, pixels) : 0;
}
#else
int SwapRedBlueWide(const std::uint8_t*, std::uint8_t*, int)
{
    return 0;
}
#endif

}  // namespace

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
    InPlace = {};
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
        if (Header.BytesPerPixel != 1 && Header.BytesPerPixel != 3)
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

    if (Header.BytesPerPixel == 1) {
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

// Runs of lines are read with one call each. Where a row holds exactly a line's pixels, a run
// is read straight into the rows it fills, starting 4 bytes a line below them, and each line is
// then moved over its tag into place (reversed for a file scanned down, whose first line is the
// top row and lies highest in the bottom-up strip), swapping red and blue as it goes. Else a run
// lands in a buffer and each line is copied into its row.
std::int32_t RMoxImageFile::ReadLines(RDIBitmap& strip)
{
    const int rows = strip.Height();
    const int rowPixels = std::min(Width, strip.Width());
    const int direction = ScanUp() ? -1 : 1;
    const std::int64_t inPlaceLines = InPlaceRunLines(strip);
    std::int64_t runLines = std::max<std::int64_t>(1, kReadRunBytes / LineSize);
    std::int64_t next = CurrentLine;
    RunFill fill;
    while (fill.filled < rows && next >= 0 && next < WholeLines) {
        // The next lines in reading order, stopping at either end of the file.
        const std::int64_t available = direction > 0 ? WholeLines - next : next + 1;
        const std::int64_t wanted = std::min<std::int64_t>(available, rows - fill.filled);
        // In place, the run needs 4 bytes a line of rows still to fill below it.
        const std::int64_t fitsInPlace = runLines > 1 ? std::min(inPlaceLines, InPlaceFit(strip, rows - fill.filled)) : 0;
        const bool inPlace = fitsInPlace >= 2;
        const std::int64_t count = std::min(wanted, inPlace ? fitsInPlace : runLines);
        const std::int64_t firstInFile = direction > 0 ? next : next - count + 1;
        const bool read = inPlace ? ReadRunInPlace(strip, firstInFile, static_cast<int>(count), fill)
                                  : ReadRunBuffered(strip, firstInFile, static_cast<int>(count), rowPixels, fill);
        if (!read) {
            if (count == 1)
                break;
            // Line by line from here, up to the line that cannot be read.
            runLines = 1;
            continue;
        }
        next += direction * count;
    }
    CurrentLine = next;
    if (fill.filled > 0)
        LastDepth = FileTagToDepth(FileOrderTag(fill.lastStored));
    return fill.filled;
}

// Lines a run read in place may hold: 0 unless a row is exactly a line's pixels and wide enough
// for runs worth the moves. Each line's move passes at most 4 bytes a line of the run over the
// next line's start; a quarter row keeps that within one row.
std::int64_t RMoxImageFile::InPlaceRunLines(const RDIBitmap& strip) const
{
    const std::int64_t rowBytes = std::int64_t{Width} * 3;
    if (strip.Width() != Width || strip.BytesPerLine() != rowBytes || rowBytes / 4 < kMinInPlaceRun)
        return 0;
    return std::min<std::int64_t>(rowBytes / 4, kInPlaceRunBytes / LineSize);
}

// Lines of a run read in place that the last `rowsLeft` rows hold with their tags.
std::int64_t RMoxImageFile::InPlaceFit(const RDIBitmap& strip, std::int64_t rowsLeft) const
{
    const std::int64_t rowBytes = strip.BytesPerLine();
    return rowsLeft * rowBytes / (rowBytes + 4);
}

bool RMoxImageFile::ReadRunBuffered(RDIBitmap& strip, std::int64_t firstInFile, int count, int rowPixels,
                                    RunFill& fill)
{
    const auto bytes = static_cast<std::size_t>(count) * LineSize;
    if (LineBuffer.size() < bytes)
        LineBuffer.resize(bytes);
    if (!File.ReadAt(kFirstLinePos + firstInFile * LineSize, LineBuffer.data(), bytes))
        return false;
    CopyRunLines(strip, LineBuffer.data(), count, rowPixels, fill);
    return true;
}

// Lines of a run in file order at `run`, into the rows from fill.filled on in reading order,
// empty lines passed over.
void RMoxImageFile::CopyRunLines(RDIBitmap& strip, const std::uint8_t* run, int count, int rowPixels, RunFill& fill)
{
    for (int i = 0; i < count && fill.filled < strip.Height(); ++i) {
        const std::uint8_t* line = run + static_cast<std::size_t>(ScanUp() ? count - 1 - i : i) * LineSize;
        const std::int32_t stored = BigEndianTag(line);
        if (stored == kEmptyTag)
            continue;
        CopyLine(line + 4, strip.ScanLine(fill.filled), rowPixels);
        fill.lastStored = stored;
        ++fill.filled;
    }
}

bool RMoxImageFile::ReadRunInPlace(RDIBitmap& strip, std::int64_t firstInFile, int count, RunFill& fill)
{
    const std::size_t rowBytes = static_cast<std::size_t>(Width) * 3;
    const std::size_t tagBytes = static_cast<std::size_t>(count) * 4;
    // The run's rows from its lowest in memory up; the tags push its start into the row below.
    std::uint8_t* const lowest = strip.ScanLine(fill.filled + count - 1);
    std::uint8_t* const start = lowest - tagBytes;
    InPlace.below.assign(start, lowest);
    const auto restoreBelow = [&] { std::memcpy(start, InPlace.below.data(), tagBytes); };
    if (!File.ReadAt(kFirstLinePos + firstInFile * LineSize, start, static_cast<std::size_t>(count) * LineSize)) {
        restoreBelow();
        return false;
    }
    bool anyEmpty = false;
    for (int i = 0; i < count; ++i)
        anyEmpty = anyEmpty || BigEndianTag(start + static_cast<std::size_t>(i) * LineSize) == kEmptyTag;
    if (anyEmpty) {
        // Rare: the lines are copied out and placed one by one, the empty ones passed over.
        const std::size_t bytes = static_cast<std::size_t>(count) * LineSize;
        if (LineBuffer.size() < bytes)
            LineBuffer.resize(bytes);
        std::memcpy(LineBuffer.data(), start, bytes);
        restoreBelow();
        CopyRunLines(strip, LineBuffer.data(), count, Width, fill);
        return true;
    }
    const int lastInReadingOrder = ScanUp() ? 0 : count - 1;
    fill.lastStored = BigEndianTag(start + static_cast<std::size_t>(lastInReadingOrder) * LineSize);
    const auto pixels = [&](int i) { return start + static_cast<std::size_t>(i) * LineSize + 4; };
    const auto row = [&](int i) { return lowest + static_cast<std::size_t>(ScanUp() ? i : count - 1 - i) * rowBytes; };
    if (ScanUp())
        ShiftRunIntoRows(count, pixels, row);
    else
        ReverseRunIntoRows(count, pixels, row);
    restoreBelow();
    fill.filled += count;
    return true;
}

// File order is memory order: from the highest line down, each moves up over the tags below it.
template <typename Pixels, typename Row>
void RMoxImageFile::ShiftRunIntoRows(int count, Pixels pixels, Row row)
{
    for (int i = count - 1; i >= 0; --i)
        MoveLine(pixels(i), row(i));
}

// File order is reversed memory order: lines swap places in pairs from both ends of the run
// inward. Writing the lower line of a pair passes over the start of the next line up, which is
// kept aside first; nothing else of a line still to move is written over.
template <typename Pixels, typename Row>
void RMoxImageFile::ReverseRunIntoRows(int count, Pixels pixels, Row row)
{
    const std::size_t rowBytes = static_cast<std::size_t>(Width) * 3;
    InPlace.line.resize(rowBytes);
    InPlace.head.resize(rowBytes);
    std::size_t headBytes = 0;
    for (int low = 0, high = count - 1; low <= high; ++low, --high) {
        std::memcpy(InPlace.line.data(), pixels(low), rowBytes);
        std::memcpy(InPlace.line.data(), InPlace.head.data(), headBytes);
        if (low == high) {
            CopyLine(InPlace.line.data(), row(low), Width);
            break;
        }
        headBytes = low + 1 < high ? std::min(rowBytes, std::size_t{4} * (count - 2 - low)) : 0;
        std::memcpy(InPlace.head.data(), pixels(low + 1), headBytes);
        // Apart from its row unless the pair is the innermost two lines.
        if (high - low >= 2)
            CopyLine(pixels(high), row(high), Width);
        else
            MoveLine(pixels(high), row(high));
        CopyLine(InPlace.line.data(), row(low), Width);
    }
}

// A line's pixels into a row that may overlap them; red-first lines go through a copy, as the
// swap reads each byte before any store reaches it only when they lie apart.
void RMoxImageFile::MoveLine(const std::uint8_t* pixels, std::uint8_t* row)
{
    const std::size_t rowBytes = static_cast<std::size_t>(Width) * 3;
    if (ChannelB == 0) {
        std::memmove(row, pixels, rowBytes);
        return;
    }
    InPlace.moving.resize(rowBytes);
    std::memcpy(InPlace.moving.data(), pixels, rowBytes);
    CopyLine(InPlace.moving.data(), row, Width);
}

void RMoxImageFile::CopyLine(const std::uint8_t* pixels, std::uint8_t* row, int rowPixels) const
{
    // Colour lines hold three bytes a pixel, blue first (the row's own order) or red first.
    if (ChannelB == 0) {
        std::memcpy(row, pixels, static_cast<std::size_t>(rowPixels) * 3);
        return;
    }
    static_assert(std::endian::native == std::endian::little);
    // Red first: each pixel's three bytes reversed, five pixels at a time where the processor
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
