/*
 * Completes a record from the image lines after the header, where each line is a 4-byte big-endian
 * depth tag followed by PixelLine × BytesPerPixel pixel bytes. GetLineGeometry finds the line
 * size, the last whole line and the tags the first and last lines should carry. ScanLastDepth
 * walks back from the last line to a valid tag and turns it into depths through SetDepthsFromTag.
 */
#include "headerlib/LineScan.h"

#include <algorithm>
#include <limits>

#include "headerlib/values/HeaderValues.h"
#include "platform/system/File.h"

namespace kaptio {
namespace {

// Four 0xFF tag bytes read as -1, which the walk skips in the same way as a tag below the first
// line's tag.
constexpr std::int32_t kEmptyTag = -1;
constexpr std::int64_t kTagBytes = 4;

// Any positive pixel size makes lines that the scan counts: whether the viewer can draw them is
// its own question, and the header still reads.
bool UsableLineFormat(const tagMoxImageHeader& record, std::int32_t versionCode)
{
    return versionCode >= 100 && versionCode < 600 && record.PixelLine > 0 && record.BytesPerPixel > 0;
}

std::int32_t BigEndianTag(const unsigned char bytes[4])
{
    const std::uint32_t value = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                                (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
    return static_cast<std::int32_t>(value);
}

// The record's depths from the tag T of the last valid line.
void SetDepthsFromTag(tagMoxImageHeader& record, std::int32_t versionCode, std::int64_t tag)
{
    // Codes 100 and 200 turn the tag into RecEnd at 0.0001 per unit: tag 123450 gives 12.345.
    if (versionCode == 100 || versionCode == 200) {
        record.RecEnd = static_cast<double>(tag) * 0.0001;
        return;
    }
    // Later codes use 0.00001 per unit. Below 400 the tag is absolute and sets the end the scan
    // reaches last; from 400 on it is an offset from the first line, so RecStart 10.0 with tag
    // 250000 gives RecEnd 12.5.
    const double depth = static_cast<double>(tag) * 0.00001;
    if (versionCode < 400) {
        (record.ScanDir == -1 ? record.RecStart : record.RecEnd) = depth;
    } else if (record.ScanDir == -1) {
        record.RecStart = record.RecEnd - depth;
    } else {
        record.RecEnd = record.RecStart + depth;
    }
}

}  // namespace

bool GetLineGeometry(const tagHeaderContext& context, LineGeometry& geometry)
{
    const tagMoxImageHeader& record = *context.Record;
    const std::int32_t v = VersionCode(record.Version);
    if (!UsableLineFormat(record, v) || record.FileSize64 < static_cast<std::int64_t>(kHeaderSize))
        return false;
    // With 3 bytes per pixel and 360 pixels, a line is 1084 bytes.
    geometry.lineSize = std::int64_t{record.BytesPerPixel} * record.PixelLine + kTagBytes;
    // -1 when the file holds no whole line: the walk then reads nothing and the expected last
    // tag decides.
    geometry.lastLine = (record.FileSize64 - static_cast<std::int64_t>(kHeaderSize)) / geometry.lineSize - 1;
    // This bound keeps stopLine + 1 inside the int32 LineCount.
    if (geometry.lastLine >= std::numeric_limits<std::int32_t>::max() - 1)
        return false;
    const bool tenthMillimetres = v == 100 || v == 200;
    const std::int64_t step = tenthMillimetres ? record.TagStep / 10 : record.TagStep;
    const std::int64_t span = geometry.lastLine * step;
    // From version 4 on, tags count from 0 at the first line; older files scanned up anchor the
    // last tag at RecEnd and count back from it.
    if (v >= 400) {
        geometry.firstTag = 0;
        geometry.lastTag = span;
    } else if (tenthMillimetres) {
        geometry.firstTag = DepthToTagV1(record.RecStart);
        geometry.lastTag = geometry.firstTag + span;
    } else if (record.ScanDir == -1) {
        geometry.lastTag = DepthToTag(record.RecEnd);
        geometry.firstTag = geometry.lastTag - span;
    } else {
        geometry.firstTag = DepthToTag(record.RecStart);
        geometry.lastTag = geometry.firstTag + span;
    }
    geometry.lastLineOffset = static_cast<std::int64_t>(kHeaderSize) + geometry.lastLine * geometry.lineSize;
    return true;
}

bool ScanLastDepth(tagHeaderContext& context)
{
    tagMoxImageHeader& record = *context.Record;
    // ScanTagStep is set even when the geometry fails.
    record.ScanTagStep = record.TagStep;
    LineGeometry geometry;
    if (!GetLineGeometry(context, geometry))
        return false;

    std::int64_t tag = geometry.lastTag;
    // Where a walk that finds no valid tag stops: line 0, or at once without a whole line.
    std::int64_t stopLine = std::min<std::int64_t>(geometry.lastLine, 0);
    for (std::int64_t line = geometry.lastLine; line >= 0; --line) {
        unsigned char bytes[kTagBytes];
        const std::int64_t offset = static_cast<std::int64_t>(kHeaderSize) + line * geometry.lineSize;
        // A failed read ends the walk at the line after it, keeping the expected last tag.
        if (!platform::ReadExactAt(context.File, offset, bytes, sizeof bytes)) {
            stopLine = line + 1;
            break;
        }
        const std::int32_t lineTag = BigEndianTag(bytes);
        // A tag is valid when it is not -1 and not below the first line's expected tag.
        if (lineTag != kEmptyTag && lineTag >= geometry.firstTag) {
            tag = lineTag;
            stopLine = line;
            break;
        }
    }
    // With no whole line the walk reads nothing and the expected last tag stands; for versions 4
    // and 5 that is minus one step, so a positive step fails here.
    if (tag < 0)
        return false;

    const std::int32_t v = VersionCode(record.Version);
    SetDepthsFromTag(record, v, tag);
    // The first and last tags are recomputed from the final depths rather than taken from the
    // walk.
    record.FirstTag = DepthToTag(record.RecStart);
    record.LastTag = DepthToTag(record.RecEnd);
    record.ScanPixelLine = record.PixelLine;
    record.LineCount = static_cast<std::int32_t>(stopLine + 1);
    return true;
}

}  // namespace kaptio
