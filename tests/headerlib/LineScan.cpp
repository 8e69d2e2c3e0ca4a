/*
 * Checks how the codec scans the lines of a .MOX file to find its last valid line. MoxFixture
 * builds a 512-byte header through the header writers and appends lines, each a 4-byte big-endian
 * tag followed by pixel bytes. ScanTest writes those bytes to a temporary file and reads them back
 * through TMoxHeaderIO. The cases check the depths, line count and tags derived from the lines,
 * the geometries the scan rejects with kErrorScan, versions outside 1 to 5, a file past 2^31
 * bytes, and what GetLineGeometry computes from the record alone.
 */
#include "headerlib/LineScan.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "headerlib/HeaderWrite.h"
#include "headerlib/values/HeaderValues.h"
#include "headerlib/MoxHeaderIO.h"
#include "tests/headerlib/TestFiles.h"

namespace {

// Tag of an empty line. The cases expect trailing empty lines to drop out of the count but empty
// lines between valid ones to stay in it.
constexpr std::int32_t kEmpty = -1;

// A .MOX file of small grey or colour lines carrying the given tags.
struct MoxFixture {
    double version = 4.0;
    int scanDir = 1;
    double recStart = 10.0;
    double recEnd = 20.0;
    int span = 1;
    double encPrec = 1.0;
    int pixelLine = 8;
    int bytesPerPixel = 1;
    // One tag per whole line, written in order after the header.
    std::vector<std::int32_t> tags;
    // Count of 'A' bytes appended after the whole lines, so a file can end in a partial line.
    int partialBytes = 0;

    // Starts from DefaultMoxImageHeader, so every field the fixture does not set keeps its
    // default.
    tagMoxImageHeader Record() const
    {
        tagMoxImageHeader r = DefaultMoxImageHeader();
        r.Version = version;
        r.ScanDir = scanDir;
        r.RecStart = recStart;
        r.RecEnd = recEnd;
        r.Span = span;
        r.EncPrec = encPrec;
        r.PixelLine = pixelLine;
        r.BytesPerPixel = bytesPerPixel;
        return r;
    }

    std::string Bytes() const
    {
        std::string header(512, '\0');
        const tagMoxImageHeader r = Record();
        // Versions below 4 are written by BuildHeaderV1, all others by BuildHeaderV4. A refused
        // build only fails the expectation; the bytes are still returned.
        const bool built = version < 4 ? kaptio::BuildHeaderV1(r, header.data()) : kaptio::BuildHeaderV4(r, header.data());
        EXPECT_TRUE(built);
        if (version == 1.0 || version == 2.0)  // the writer names every older header "MOX-K3A "
            header.replace(128, 8, version == 1.0 ? "MOX R1  " : "MOX R2  ");
        std::string bytes = header;
        // Before version 4 a line holds 1080 pixel bytes whatever pixelLine says. With the version
        // 4 defaults it holds 8 * 1 = 8, so each line is 12 bytes with its tag.
        const int pixelBytes = version < 4 ? 360 * 3 : pixelLine * bytesPerPixel;  // fixed before version 4
        // The clamp at 0 keeps a negative pixelLine, as in the negativePixels case, from making a
        // negative length; such lines carry only their tags.
        const std::string pixels(static_cast<std::size_t>(std::max(pixelBytes, 0)), '\x40');
        for (std::int32_t tag : tags)
            bytes += testfiles::BigEndian(tag) + pixels;
        bytes += std::string(static_cast<std::size_t>(partialBytes), '\x41');
        return bytes;
    }
};

// Builds count tags first, first + step, first + 2 * step and so on, computed in 64 bits and then
// narrowed. For example, Steps(0, 500, 1001) ends at 500000.
std::vector<std::int32_t> Steps(std::int64_t first, std::int64_t step, int count)
{
    std::vector<std::int32_t> tags;
    for (int i = 0; i < count; ++i)
        tags.push_back(static_cast<std::int32_t>(first + step * i));
    return tags;
}

// Overwrites the last `empty` tags with kEmpty and keeps the size. `empty` must not exceed the
// number of tags.
std::vector<std::int32_t> WithTrailingEmpty(std::vector<std::int32_t> tags, int empty)
{
    for (int i = 0; i < empty; ++i)
        tags[tags.size() - 1 - static_cast<std::size_t>(i)] = kEmpty;
    return tags;
}

// Reads a fixture under the name S.MOX, leaving the codec's error code in error_.
class ScanTest : public testfiles::CodecReadTest {
protected:
    bool Read(const MoxFixture& fixture, tagMoxImageHeader& record)
    {
        return ReadBytes(fixture.Bytes(), "S.MOX", record);
    }
};

// One expectation: the fixture, then the RecStart, RecEnd and LineCount the read must produce.
struct ScanCase {
    const char* what;
    MoxFixture fixture;
    double recStart;
    double recEnd;
    int lineCount;
};

TEST_F(ScanTest, FindsTheLastValidLine)
{
    // Ten tags 1000000 to 1000900, the last three empty, leave seven lines; the last valid tag is
    // 1000600, and the case expects RecEnd 10.006.
    MoxFixture v320down{.version = 3.20, .recStart = 10.0, .tags = WithTrailingEmpty(Steps(1000000, 100, 10), 3)};
    // Scanning upward from a descending tag run leaves RecEnd at 20.0; seven valid lines move
    // RecStart down to 19.994.
    MoxFixture v320up{.version = 3.20, .scanDir = -1, .recEnd = 20.0,
                      .tags = WithTrailingEmpty(Steps(2000000, -100, 10), 3)};
    // Tags run from 0 to 500000 in steps of 500. The case expects RecEnd 15.0 from the tags rather
    // than the header's 20.0.
    MoxFixture v4down{.span = 5, .tags = Steps(0, 500, 1001)};
    MoxFixture v4up{.scanDir = -1, .tags = Steps(0, 100, 11)};
    MoxFixture v100{.version = 1.0, .recStart = 10.0, .tags = Steps(100000, 10, 5)};
    MoxFixture v200{.version = 2.0, .recStart = 10.0, .tags = WithTrailingEmpty(Steps(100000, 10, 5), 1)};
    MoxFixture onlyFirst{.version = 5.0, .tags = {0, kEmpty, kEmpty, kEmpty}};
    // The count follows the line positions, not the tag steps: five lines ending at tag 400 give
    // 10.004.
    MoxFixture irregular{.tags = {0, 50, 200, 250, 400}};
    MoxFixture belowFirst{.version = 3.20, .recStart = 10.0, .tags = {1000000, 1000100, 5, kEmpty}};
    // With 3 bytes a pixel a line is 8 * 3 + 4 = 28 bytes; the 20 trailing bytes make no sixth
    // line.
    MoxFixture partial{.bytesPerPixel = 3, .tags = Steps(0, 100, 5), .partialBytes = 20};
    // The empty line at index 1 still counts, because the count is the last valid line's index
    // plus one: 3 here.
    MoxFixture holes{.version = 3.60, .recStart = 10.0, .tags = {1000000, kEmpty, 1000200, kEmpty}};
    MoxFixture allEmptyV4{.tags = {kEmpty, kEmpty, kEmpty}};  // the expected last tag stands
    MoxFixture twoBytes{.bytesPerPixel = 2, .tags = Steps(0, 100, 3)};
    // A line is 8 * 9 + 4 = 76 bytes; the 30 trailing bytes are no line, and the empty third line
    // leaves a count of 2.
    MoxFixture nineBytes{.version = 5.0, .bytesPerPixel = 9, .tags = {0, 100, kEmpty}, .partialBytes = 30};

    const ScanCase cases[] = {
        {"3.20 down, trailing empty lines", v320down, 10.0, 10.006, 7},
        {"3.20 up, trailing empty lines", v320up, 19.994, 20.0, 7},
        {"4.00 down, header end ignored", v4down, 10.0, 15.0, 1001},
        {"4.00 up", v4up, 19.99, 20.0, 11},
        {"1.00 in tenths of a millimetre", v100, 10.0, 10.004, 5},
        {"2.00 with an empty last line", v200, 10.0, 10.003, 4},
        {"only line 0 valid", onlyFirst, 10.0, 10.0, 1},
        {"irregular steps", irregular, 10.0, 10.004, 5},
        {"a tag below the first is passed over", belowFirst, 10.0, 10.001, 2},
        {"a partial last line is ignored", partial, 10.0, 10.004, 5},
        {"empty lines between", holes, 10.0, 10.002, 3},
        {"no valid tag: the expected last tag", allEmptyV4, 10.0, 10.002, 1},
        {"2 bytes a pixel make lines", twoBytes, 10.0, 10.002, 3},
        {"9 bytes a pixel make lines", nineBytes, 10.0, 10.001, 2},
    };
    for (const ScanCase& c : cases) {
        tagMoxImageHeader r;
        ASSERT_TRUE(Read(c.fixture, r)) << c.what;
        EXPECT_NEAR(r.RecStart, c.recStart, 1e-9) << c.what;
        EXPECT_NEAR(r.RecEnd, c.recEnd, 1e-9) << c.what;
        EXPECT_EQ(r.LineCount, c.lineCount) << c.what;
        // Besides the depths, the tags must follow from them, and the scan's pixel line and tag
        // step must equal the header's.
        EXPECT_EQ(r.FirstTag, kaptio::DepthToTag(r.RecStart)) << c.what;
        EXPECT_EQ(r.LastTag, kaptio::DepthToTag(r.RecEnd)) << c.what;
        EXPECT_EQ(r.ScanPixelLine, r.PixelLine) << c.what;
        EXPECT_EQ(r.ScanTagStep, r.TagStep) << c.what;
    }
}

// Each fixture must fail the read with the codec's error set to kErrorScan.
TEST_F(ScanTest, FailsWhenTheGeometryMakesNoLineOrNoDepth)
{
    // Eight bytes are fewer than the 12 a whole version 4 line takes.
    MoxFixture noLineV4{.tags = {}, .partialBytes = 8};
    MoxFixture noLineAtTheTop{.version = 3.20, .recStart = 0.0, .tags = {}};  // fallback one step above 0
    MoxFixture zeroBytes{.bytesPerPixel = 0, .tags = Steps(0, 100, 3)};
    MoxFixture noPixels{.pixelLine = 0, .tags = Steps(0, 100, 3)};
    MoxFixture negativePixels{.pixelLine = -5, .tags = Steps(0, 100, 3)};
    // The start depth is negative and every line is empty.
    MoxFixture negativeDepth{.version = 3.20, .recStart = -1.0, .tags = {kEmpty, kEmpty, kEmpty}};
    const struct {
        const char* what;
        MoxFixture fixture;
    } cases[] = {
        {"4.00 without a whole line", noLineV4},   {"3.20 without a whole line at 0 m", noLineAtTheTop},
        {"0 bytes a pixel", zeroBytes},            {"0 pixels a line", noPixels},
        {"negative pixels a line", negativePixels}, {"only negative depths", negativeDepth},
    };
    for (const auto& c : cases) {
        tagMoxImageHeader r;
        EXPECT_FALSE(Read(c.fixture, r)) << c.what;
        EXPECT_EQ(error_, kaptio::kErrorScan) << c.what;
    }
}

TEST_F(ScanTest, AVersionOutsideOneToFiveHasNoLines)
{
    for (const char* version : {"V6.00", "V0.50"}) {
        MoxFixture fixture{.tags = Steps(0, 100, 4)};
        std::string bytes = fixture.Bytes();
        // Overwrites the five bytes at offset 260 of the finished header with a version text
        // outside the accepted range.
        bytes.replace(260, 5, version);
        const std::string path = folder_.File("V.MOX");
        testfiles::WriteAll(path, bytes);
        tagMoxImageHeader r;
        kaptio::TMoxHeaderIO codec;
        EXPECT_FALSE(codec.ReadHeader(path.c_str(), r)) << version;
    }
}

// A file of 2^31 bytes or more: FileSize is -1 and the scan computes in 64 bits. The file is
// sparse, so it takes no disk space; its lines read as tag 0 except the last one.
TEST_F(ScanTest, LargeFilesScanIn64Bits)
{
    MoxFixture fixture{.pixelLine = 360, .bytesPerPixel = 3, .tags = {0}};
    // 1080 pixel bytes plus the 4-byte tag.
    const std::int64_t lineSize = 360 * 3 + 4;
    // Enough lines to pass 2^31 bytes after the header: (2147483648 - 512) / 1084 is 1981073, plus
    // 2 gives 1981075 lines.
    const std::int64_t lines = ((std::int64_t{1} << 31) - 512) / lineSize + 2;
    const std::string path = folder_.File("BIG.MOX");
    // Writes the header and a single line with tag 0. ftruncate then extends the file with zero
    // bytes, so every later line reads as tag 0, and the extra 7 bytes form a partial line.
    testfiles::WriteAll(path, fixture.Bytes());
    const int file = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(file, 0);
    const std::int64_t size = 512 + lines * lineSize + 7;
    ASSERT_EQ(::ftruncate(file, size), 0);
    const std::string lastTag = testfiles::BigEndian(static_cast<std::int32_t>((lines - 1) * 100));
    ASSERT_EQ(::pwrite(file, lastTag.data(), 4, 512 + (lines - 1) * lineSize), 4);
    ::close(file);

    tagMoxImageHeader r;
    kaptio::TMoxHeaderIO codec;
    ASSERT_TRUE(codec.ReadHeader(path.c_str(), r));
    // The size does not fit the 32-bit field, which reads -1, while FileSize64 holds the real
    // size.
    EXPECT_EQ(r.FileSize, -1);
    EXPECT_EQ(r.FileSize64, size);
    EXPECT_EQ(r.LineCount, lines);
    EXPECT_NEAR(r.RecEnd, 10.0 + static_cast<double>(lines - 1) * 0.001, 1e-6);
}

TEST_F(ScanTest, GeometryOfTheLastLine)
{
    // The context carries only the record, so the geometry comes from FileSize64, the pixel layout
    // and TagStep. A line is 8 * 3 + 4 = 28 bytes, and 512 + 168 + 5 bytes hold six whole lines,
    // so the last line is index 5 at offset 652. Its expected tag is 5 * TagStep = 500.
    tagMoxImageHeader record = MoxFixture{.bytesPerPixel = 3, .tags = Steps(0, 100, 6)}.Record();
    record.FileSize64 = 512 + 6 * (8 * 3 + 4) + 5;
    record.TagStep = 100;
    kaptio::tagHeaderContext context;
    context.Record = &record;
    kaptio::LineGeometry geometry;
    ASSERT_TRUE(kaptio::GetLineGeometry(context, geometry));
    EXPECT_EQ(geometry.lineSize, 28);
    EXPECT_EQ(geometry.lastLine, 5);
    EXPECT_EQ(geometry.lastLineOffset, 512 + 5 * 28);
    EXPECT_EQ(geometry.firstTag, 0);
    EXPECT_EQ(geometry.lastTag, 500);
}

}  // namespace
