#pragma once
// The viewer's reader of one image file (.MOX): the header through the header library, the
// line geometry and tag scale, seeking a depth, and filling a 24-bit strip with consecutive
// image lines (one line a row, top row first). The 3D views draw the strips it fills with
// RCylinderView, which the view's paint code owns.

#include <cstdint>
#include <string>
#include <vector>

#include "headerlib/MoxImageHeader.h"
#include "platform/system/File.h"
#include "viewer/imaging/LineSeek.h"

class RDIBitmap;

class RMoxImageFile {
public:
    static constexpr std::int64_t kFirstLinePos = 512;

    RMoxImageFile();

    // Whether the header's pixels are of a size the format names: grey (1 byte) or colour (3,
    // every version below 4). Lines of another size open, are counted and sought, and fill no
    // strip.
    static bool HasKnownPixelSize(const tagMoxImageHeader& header);

    // Reads the header through the header library and works out the geometry; the file itself
    // is opened by OpenHandle. False when a file is open, the header cannot be read, or its
    // geometry makes no line (no pixels or no bytes a pixel, a tag step of 0 or less).
    bool Open(const std::string& path, bool writable);
    bool IsOpen() const { return !Path.empty(); }
    // Opens the file on first use; true when it is usable.
    bool OpenHandle();
    void Close();

    // Fills the strip from its top row with the lines from the depth tag (0.01 mm) on; the rows
    // filled, or -1 for a file whose pixels are not of 3 bytes (grey or of an unknown size), a
    // strip of 8 bits or fewer, or no line at that depth. A depth a whole tag step or more below
    // the last line fills no row (0), where a seek would give the last line.
    std::int32_t ReadDepth(std::int32_t depthTag, RDIBitmap& strip);
    // True when the depth tag lies a whole tag step or more below the image's last line.
    bool IsPastLastLine(std::int32_t depthTag) const;
    bool SeekDepth(std::int32_t depthTag);
    // The file offset of the line of a file-order tag (or the nearest line), or -1.
    std::int64_t SeekTag(std::int32_t fileTag);
    // The same by the plain line-by-line walk; the reference the faster seek is held to.
    std::int64_t SeekTagByWalk(std::int32_t fileTag);
    int GuessDirection(std::int32_t fileTag) const;
    std::int32_t DepthToFileTag(std::int32_t depthTag) const;
    std::int32_t FileTagToDepth(std::int32_t fileTag) const;
    // Moves the strip's rows by whole rows (up: row n becomes row 0); the rows kept.
    int ShiftRows(RDIBitmap& strip, int rowsUp, int rowsDown) const;

    const std::string& GetPath() const { return Path; }
    const tagMoxImageHeader& GetHeader() const { return Header; }
    std::int32_t GetLastDepth() const { return LastDepth; }
    std::int32_t GetFileT0() const { return FileT0; }
    std::int32_t GetFileT1() const { return FileT1; }
    std::int32_t GetFileStep() const { return FileStep; }
    std::int64_t GetLastLinePos() const { return LastLinePos; }
    std::int64_t GetWholeLines() const { return WholeLines; }
    std::int32_t GetWidth() const { return Width; }
    std::int32_t GetPixelStride() const { return PixelStride; }
    std::int32_t GetLineSize() const { return LineSize; }
    void GetChannels(std::int32_t& red, std::int32_t& green, std::int32_t& blue) const;
    // Tag reads made by seeks since the file was opened.
    std::int64_t GetTagReads() const { return TagReads; }

private:
    bool SetupGeometry();
    void Reset();
    bool ScanUp() const { return Header.ScanDir == -1; }
    std::int32_t FileOrderTag(std::int32_t storedTag) const;
    LineTag ReadLineTag(std::int64_t line);
    TaggedLines TaggedLinesFromHeader() const;
    TagSeekRequest SeekRequestFor(std::int32_t fileTag) const;
    std::int64_t FinishSeek(const TagSeekResult& found);
    std::int32_t ReadLines(RDIBitmap& strip);
    void CopyLine(const std::uint8_t* line, std::uint8_t* row, int rowPixels) const;

    std::string Path;
    platform::File File;
    std::vector<std::uint8_t> LineBuffer;  // a run of consecutive lines
    bool Writable = false;
    bool TagsAreDepths = false;  // versions 1 to 3: line tags are depths, not distances
    std::int32_t LastDepth = 0;
    std::int32_t FileT0 = 0;
    std::int32_t FileT1 = 0;
    std::int32_t FileStep = 0;
    std::int64_t LastLinePos = 0;
    std::int64_t WholeLines = 0;
    std::int64_t CurrentLine = 0;  // the line a seek found; a fill goes on from it
    TaggedLines Tagged;            // where lines in range lie, from the header and past seeks
    std::int32_t Width = 0;
    std::int32_t PixelBytes = 0;
    std::int32_t PixelStride = 0;
    std::int32_t LineSize = 0;
    std::int32_t ChannelR = 0;
    std::int32_t ChannelG = 0;
    std::int32_t ChannelB = 0;
    tagMoxImageHeader Header{};
    std::int64_t TagReads = 0;
};
