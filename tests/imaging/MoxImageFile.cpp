/*
 * Tests RMoxImageFile against MOX sample files that samplegen writes into a temporary folder:
 * header geometry for each file version, refusal of files it cannot read, seeking a tag to a line
 * offset and reading depths into 24-bit RDIBitmap strips. The fixture writes the samples, and
 * helpers rebuild the rows a strip should hold from the generator's own line bytes, so each
 * expected value comes from the writer and not from the reader. Line offsets are checked as 512
 * plus the line index times the line size. Many tests compare SeekTag with SeekTagByWalk on two
 * separate objects, or cap the tag reads a seek may take.
 */
#include "viewer/imaging/MoxImageFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "headerlib/values/HeaderValues.h"
#include "tests/support/BlockWatchdog.h"
#include "tools/TempFolder.h"
#include "tools/ImageSample.h"
#include "tools/MoxSample.h"
#include "viewer/imaging/DIBitmap.h"

namespace {

using samplegen::MoxLinePattern;
using samplegen::MoxPixelFormat;
using samplegen::MoxSampleOptions;

// Builds sample options for a version, scan direction, pixel format and line count; pixels per
// line default to 16.
MoxSampleOptions Options(double version, int scanDir, MoxPixelFormat format, int lines, int pixels = 16)
{
    MoxSampleOptions options;
    options.version = version;
    options.scanDir = scanDir;
    options.pixelFormat = format;
    options.lineCount = lines;
    options.pixelLine = pixels;
    return options;
}

// Uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's fatal assertions need a function that
// returns void.
RDIBitmap Strip(int width, int height, int bits = 24)
{
    RDIBitmap strip;
    int result = 0;
    EXPECT_TRUE(strip.Create(width, height, bits, 96, result));
    return strip;
}

// The strip row a line of the sample should give: its pixels as blue, green, red.
std::vector<std::uint8_t> ExpectedRow(const MoxSampleOptions& options, int line, int width)
{
    // Each sample line starts with a 4-byte tag, so the pixels begin at byte 4.
    const std::vector<std::uint8_t> bytes = samplegen::SampleLineBytes(options, line);
    std::vector<std::uint8_t> row;
    // Only RGB lines of version 4 and up have red and blue swapped into the strip's blue, green,
    // red order; other lines are expected byte for byte.
    const bool rgb = options.pixelFormat == MoxPixelFormat::Rgb && options.version >= 4;
    for (int x = 0; x < width; ++x) {
        const std::uint8_t* pixel = bytes.data() + 4 + 3 * x;
        row.insert(row.end(), {rgb ? pixel[2] : pixel[0], pixel[1], rgb ? pixel[0] : pixel[2]});
    }
    return row;
}

std::vector<std::uint8_t> RowOf(RDIBitmap& strip, int row)
{
    const std::uint8_t* bytes = strip.ScanLine(row);
    // Takes 3 bytes for each pixel of the width and leaves out any row padding.
    return {bytes, bytes + 3 * strip.Width()};
}

// The depth tag (0.01 mm) of the n-th line from the top of a regular file.
std::int32_t DepthOfRow(const RMoxImageFile& file, int n)
{
    // Example: FirstTag 0 and TagStep 100 put row 25 at depth 2500.
    return file.GetHeader().FirstTag + n * file.GetHeader().TagStep;
}

class ImageFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const MoxSampleOptions& options)
    {
        const std::string path = folder.File(name);
        EXPECT_TRUE(samplegen::WriteMoxSample(path, options));
        return path;
    }
    std::string WriteTags(const std::string& name, const MoxSampleOptions& options,
                          const std::vector<std::int32_t>& tags)
    {
        const std::string path = folder.File(name);
        EXPECT_TRUE(samplegen::WriteMoxWithTags(path, options, tags));
        return path;
    }

    // A fresh folder for each test, so the repeated file names in the tests below never meet files
    // from another test.
    samplegen::TempFolder folder;
};

TEST_F(ImageFileTest, GeometryFollowsTheVersion)
{
    struct Case {
        const char* name;
        MoxSampleOptions options;
        std::int32_t width, stride, red, green, blue, fileT0, fileStep;
    };
    // Versions before 4 have a fixed width of 360 pixels whatever pixelLine says, and their first
    // tag and step differ by version (100000 by 10 up to version 2, 1000000 by 100 at 3.20).
    // Versions 4 and up take the width from the options.
    const std::vector<Case> cases = {
        {"V100.MOX", Options(1.00, 1, MoxPixelFormat::Bgr, 24), 360, 3, 2, 1, 0, 100000, 10},
        {"V200.MOX", Options(2.00, 1, MoxPixelFormat::Bgr, 24), 360, 3, 2, 1, 0, 100000, 10},
        {"V320.MOX", Options(3.20, 1, MoxPixelFormat::Bgr, 24), 360, 3, 2, 1, 0, 1000000, 100},
        {"V400RGB.MOX", Options(4.00, 1, MoxPixelFormat::Rgb, 24), 16, 3, 0, 1, 2, 0, 100},
        {"V400BGR.MOX", Options(4.00, -1, MoxPixelFormat::Bgr, 24), 16, 3, 2, 1, 0, 0, 100},
        {"V500GREY.MOX", Options(5.00, 1, MoxPixelFormat::Grey, 24, 720), 720, 1, 0, 0, 0, 0, 100},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.name, c.options);
        RMoxImageFile file;
        ASSERT_TRUE(file.Open(path, false)) << c.name;
        std::int32_t red, green, blue;
        file.GetChannels(red, green, blue);
        EXPECT_EQ(file.GetWidth(), c.width) << c.name;
        EXPECT_EQ(file.GetPixelStride(), c.stride) << c.name;
        // Each line is its pixels plus the 4-byte tag: 360 × 3 + 4 = 1084 for the old versions.
        EXPECT_EQ(file.GetLineSize(), c.width * c.stride + 4) << c.name;
        EXPECT_EQ(std::vector<std::int32_t>({red, green, blue}), std::vector<std::int32_t>({c.red, c.green, c.blue}))
            << c.name;
        EXPECT_EQ(file.GetFileStep(), c.fileStep) << c.name;
        EXPECT_EQ(file.GetWholeLines(), 24) << c.name;
        // The header takes 512 bytes, so the last of 24 lines starts 23 line sizes after it.
        EXPECT_EQ(file.GetLastLinePos(), 512 + 23 * file.GetLineSize()) << c.name;
        if (c.options.version >= 4) {
            EXPECT_EQ(file.GetFileT0(), 0) << c.name;
            EXPECT_EQ(file.GetFileT1(), 23 * 100) << c.name;
        } else if (c.options.scanDir == 1) {
            EXPECT_EQ(file.GetFileT0(), c.fileT0) << c.name;
            EXPECT_EQ(file.GetFileT1(), c.fileT0 + 23 * c.fileStep) << c.name;
        }
    }
}

TEST_F(ImageFileTest, OpenRefusesWhatItCannotRead)
{
    RMoxImageFile file;
    EXPECT_FALSE(file.Open(folder.File("MISSING.MOX"), false));
    EXPECT_FALSE(file.IsOpen());

    MoxSampleOptions noStep = Options(5.00, 1, MoxPixelFormat::Rgb, 8);
    noStep.encPrec = 0.0;
    // An encPrec of 0 leaves no tag step, and Open must refuse such a file.
    EXPECT_FALSE(file.Open(Write("NOSTEP.MOX", noStep), false));
    EXPECT_FALSE(file.IsOpen());

    const std::string good = Write("GOOD.MOX", Options(5.00, 1, MoxPixelFormat::Rgb, 8));
    ASSERT_TRUE(file.Open(good, false));
    // Opening an object that is already open fails; only after Close does the same object open
    // again.
    EXPECT_FALSE(file.Open(good, false));
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.Open(good, false));
}

TEST_F(ImageFileTest, PathHasNoLengthLimit)
{
    const std::string directory(200, 'D');
    std::filesystem::create_directory(folder.File(directory));
    const std::string path = Write(directory + "/" + std::string(200, 'F') + ".MOX", Options(5.00, 1, MoxPixelFormat::Rgb, 8));
    // The path must be longer than 260 characters for this test to prove anything.
    ASSERT_GT(path.size(), 260u);
    RMoxImageFile file;
    ASSERT_TRUE(file.Open(path, false));
    EXPECT_EQ(file.GetPath(), path);
}

TEST_F(ImageFileTest, RegularFileSeeksWithOneRead)
{
    MoxSampleOptions options = Options(4.00, 1, MoxPixelFormat::Rgb, 1000);
    options.encPrec = 5.0;
    RMoxImageFile file;
    ASSERT_TRUE(file.Open(Write("REG.MOX", options), false));
    // A regular file needs a single tag read: the estimate from the step lands on the line sought.
    ASSERT_TRUE(file.SeekDepth(DepthOfRow(file, 500)));
    EXPECT_EQ(file.GetTagReads(), 1);
    EXPECT_EQ(file.GetLastDepth(), DepthOfRow(file, 499));
    EXPECT_EQ(file.SeekTag(500 * 500), 512 + 500 * file.GetLineSize());
}

TEST_F(ImageFileTest, SeekTakesTheNearestLine)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> tags;
        std::int32_t target;
        std::int64_t line;
    };
    std::vector<std::int32_t> holes;
    for (int i = 0; i < 1000; ++i)
        holes.push_back(i >= 700 && i < 705 ? -1 : i * 100);
    const std::vector<Case> cases = {
        {"nearer below", {0, 100, 400, 500, 600}, 200, 1},
        {"nearer above", {0, 100, 400, 500, 600}, 300, 2},
        {"tie takes the later", {0, 100, 300, 400}, 200, 2},
        {"first line above the target", {50, 100, 200, 300}, 0, 0},
        {"empty lines, nearer below", holes, 70100, 699},
        {"empty lines, tie", holes, 70200, 705},
    };
    const MoxSampleOptions options = Options(5.00, 1, MoxPixelFormat::Rgb, 1);
    for (const Case& c : cases) {
        RMoxImageFile file;
        ASSERT_TRUE(file.Open(WriteTags("TAGS.MOX", options, c.tags), false)) << c.name;
        EXPECT_EQ(file.SeekTag(c.target), 512 + c.line * file.GetLineSize()) << c.name;
        EXPECT_EQ(file.SeekTagByWalk(c.target), 512 + c.line * file.GetLineSize()) << c.name;
    }
}

// Tags that grow faster than the header's step put the estimate past the last line.
TEST_F(ImageFileTest, EstimatePastTheLastLineIsClamped)
{
    // Tags advance 150 per line while the header's step is 100.
    const std::vector<std::int32_t> tags = {1000000, 1000150, 1000300, 1000450, 1000600};
    RMoxImageFile file;
    ASSERT_TRUE(file.Open(WriteTags("FAST.MOX", Options(3.20, 1, MoxPixelFormat::Bgr, 1), tags), false));
    ASSERT_EQ(file.GetFileT1(), 1000600);
    EXPECT_EQ(file.SeekTag(1000600), 512 + 4 * file.GetLineSize());
    EXPECT_EQ(file.SeekTag(1000400), 512 + 3 * file.GetLineSize());
    RDIBitmap strip = Strip(360, 4);
    EXPECT_EQ(file.ReadDepth(1000600, strip), 1);
}

// The seek and the plain walk agree on every file shape at every depth, down past the last tag
// to the deepest depth of the reader's range.
TEST_F(ImageFileTest, SeekAgreesWithTheWalk)
{
    struct Variant {
        const char* name;
        MoxSampleOptions options;
        std::vector<std::int32_t> tags;  // empty: the generator's own pattern
    };
    auto patterned = [](double version, int scanDir, MoxLinePattern pattern) {
        MoxSampleOptions options = Options(version, scanDir, MoxPixelFormat::Bgr, 400);
        options.pattern = pattern;
        options.trailingEmptyLines = 9;
        return options;
    };
    const MoxSampleOptions plainV5 = patterned(5.00, 1, MoxLinePattern::Regular);
    const MoxSampleOptions plainV3 = patterned(3.20, 1, MoxLinePattern::Regular);
    const std::vector<Variant> variants = {
        {"regular v5", plainV5, {}},
        {"irregular v4", patterned(4.00, 1, MoxLinePattern::Irregular), {}},
        {"holes v5 up", patterned(5.00, -1, MoxLinePattern::EmptyLines), {}},
        {"holes v3 up", patterned(3.20, -1, MoxLinePattern::EmptyLines), {}},
        {"irregular v3", patterned(3.40, 1, MoxLinePattern::Irregular), {}},
        // Mirrored into file order, irregular tags can give two neighbours the same tag.
        {"irregular v3 up", patterned(3.20, -1, MoxLinePattern::Irregular), {}},
        {"holes v1", patterned(1.00, 1, MoxLinePattern::EmptyLines), {}},
        {"holes v2", patterned(2.00, 1, MoxLinePattern::EmptyLines), {}},
        {"empty run v5", plainV5, samplegen::TagsWithEmptyRun(400, 0, 100, 50, 250)},
        {"jump v3", plainV3, samplegen::TagsWithJump(400, 1000000, 100, 120, 700000)},
        {"runs ending the file v5", plainV5, samplegen::TagsWithEmptyRuns(400, 0, 100, 60, 25)},
        {"leading run v5", plainV5, samplegen::TagsWithEmptyRun(400, 0, 100, 0, 120)},
        {"trailing run v3", plainV3, samplegen::TagsWithEmptyRun(400, 1000000, 100, 280, 400)},
    };
    for (const Variant& v : variants) {
        const std::string path = v.tags.empty() ? Write("SHAPE.MOX", v.options) : WriteTags("SHAPE.MOX", v.options, v.tags);
        // Two separate objects, so that neither seek sees the other's state or tag-read count.
        RMoxImageFile fast, walk;
        ASSERT_TRUE(fast.Open(path, false)) << v.name;
        ASSERT_TRUE(walk.Open(path, false)) << v.name;
        const std::int32_t top = fast.GetHeader().FirstTag;
        // The range runs down to the depth of the last file tag when that lies deeper than the
        // header's last tag.
        const std::int32_t bottom = std::max(fast.GetHeader().LastTag, fast.FileTagToDepth(fast.GetFileT1()));
        // A stride of 53 puts most depths between tags and runs 500 past each end.
        for (std::int32_t depth = top - 500; depth <= bottom + 500; depth += 53) {
            const std::int32_t fileTag = fast.DepthToFileTag(depth);
            ASSERT_EQ(fast.SeekTag(fileTag), walk.SeekTagByWalk(fileTag)) << v.name << " " << depth;
            ASSERT_EQ(fast.GetLastDepth(), walk.GetLastDepth()) << v.name << " " << depth;
        }
    }
}

// A version 5 file whose empty runs held its tags back and which ends in 1000 empty lines:
// seeking past its last tag stays short, as the header's line count vouches for the end.
TEST_F(ImageFileTest, SeekPastTheLastTagSkipsTheTrailingEmptyLines)
{
    MoxSampleOptions options = Options(5.00, 1, MoxPixelFormat::Grey, 1, 1);
    const std::vector<std::int32_t> tags = samplegen::TagsWithEmptyRuns(20000, 0, 100, 10000, 1000);
    RMoxImageFile file;
    ASSERT_TRUE(file.Open(WriteTags("ENDRUN.MOX", options, tags), false));
    ASSERT_EQ(file.GetHeader().LineCount, 19000);
    ASSERT_EQ(file.GetFileT1(), 18999 * 100);
    ASSERT_TRUE(file.OpenHandle());
    for (std::int32_t fileTag : {17999 * 100, 18500 * 100, 18999 * 100}) {
        const std::int64_t before = file.GetTagReads();
        EXPECT_EQ(file.SeekTag(fileTag), 512 + 18999 * file.GetLineSize()) << fileTag;
        // The line count vouches for where the tagged lines end, so each seek stays within about 2
        // × log2(20000) ≈ 28 tag reads instead of reading the 1000 trailing empty lines.
        EXPECT_LE(file.GetTagReads() - before, 2 * std::log2(20000.0)) << fileTag;
    }
}

// Scanned up, a version 3 file's tags are mirrored: a line after the last one the header's line
// scan counted (its tag just below the first tag the scan expected) can mirror into range, so
// the line count does not bound the seek there.
TEST_F(ImageFileTest, ScanUpLineCountDoesNotBoundTheSeek)
{
    const std::int32_t last = 1000900;
    std::vector<std::int32_t> tags;
    for (int k = 0; k < 8; ++k)
        tags.push_back(last - k * 100);
    tags.push_back(1000000);  // the expected first tag: the scan stops here
    tags.push_back(999999);
    RMoxImageFile file;
    ASSERT_TRUE(file.Open(WriteTags("MIRROR.MOX", Options(3.20, -1, MoxPixelFormat::Bgr, 1), tags), false));
    ASSERT_EQ(file.GetHeader().LineCount, 9);
    ASSERT_EQ(file.GetFileT1(), last);
    EXPECT_EQ(file.SeekTagByWalk(last), 512 + 9 * file.GetLineSize());
    EXPECT_EQ(file.SeekTag(last), 512 + 9 * file.GetLineSize());
}

TEST_F(ImageFileTest, StripRowsFollowDepth)
{
    struct Case {
        const char* name;
        MoxSampleOptions options;
        int firstRow;
    };
    // firstRow is the strip's top row counted from the top of the file.
    const std::vector<Case> cases = {
        {"rgb down", Options(5.00, 1, MoxPixelFormat::Rgb, 40), 3},
        {"bgr down", Options(4.00, 1, MoxPixelFormat::Bgr, 40), 0},
        {"v3 up", Options(3.20, -1, MoxPixelFormat::Bgr, 40), 5},
        {"v5 up", Options(5.00, -1, MoxPixelFormat::Rgb, 40), 12},
    };
    for (const Case& c : cases) {
        RMoxImageFile file;
        ASSERT_TRUE(file.Open(Write("STRIP.MOX", c.options), false)) << c.name;
        RDIBitmap strip = Strip(file.GetWidth(), 10);
        ASSERT_EQ(file.ReadDepth(DepthOfRow(file, c.firstRow), strip), 10) << c.name;
        for (int row = 0; row < 10; ++row) {
            // Scanned up, the file's first line is the bottom.
            const int line = c.options.scanDir == -1 ? 39 - (c.firstRow + row) : c.firstRow + row;
            ASSERT_EQ(RowOf(strip, row), ExpectedRow(c.options, line, file.GetWidth())) << c.name << " row " << row;
        }
        EXPECT_EQ(strip.TopTag, DepthOfRow(file, c.firstRow));
        EXPECT_FALSE(strip.Dirty);
        // After a full read the strip's top tag is the requested depth, it is not dirty, its
        // ReadMark is 1, and the last depth is the strip's bottom row.
        EXPECT_EQ(strip.ReadMark, 1);
        EXPECT_EQ(file.GetLastDepth(), DepthOfRow(file, c.firstRow + 9)) << c.name;
    }
}

TEST_F(ImageFileTest, StripTallerThanTheLinesLeft)
{
    for (int scanDir : {1, -1}) {
        const MoxSampleOptions options = Options(3.20, scanDir, MoxPixelFormat::Bgr, 20);
        RMoxImageFile file;
        ASSERT_TRUE(file.Open(Write("SHORT.MOX", options), false));
        RDIBitmap strip = Strip(file.GetWidth(), 30);
        // The fill puts 3 in byte 0 of each pixel, the marker checked below.
        strip.FillRows(0, 30, 1, 2, 3);
        // From row 15 of 20, only 5 lines are left, so 5 rows are filled.
        EXPECT_EQ(file.ReadDepth(DepthOfRow(file, 15), strip), 5) << scanDir;
        // Rows past the last line keep what they held: no header bytes become pixels.
        for (int row = 5; row < 30; ++row)
            ASSERT_EQ(RowOf(strip, row), RowOf(strip, 29)) << scanDir;
        EXPECT_EQ(strip.ScanLine(29)[0], 3);
        // From the top, all 20 lines fit in the 30-row strip.
        EXPECT_EQ(file.ReadDepth(DepthOfRow(file, 0), strip), 20) << scanDir;
    }
}

// A strip whose top lies a whole line or more below the last line holds no line; the seek alone
// still finds the last line there.
TEST_F(ImageFileTest, DepthPastTheLastLineFillsNoRow)
{
    for (const MoxSampleOptions& options : {Options(3.20, 1, MoxPixelFormat::Bgr, 20), Options(3.20, -1, MoxPixelFormat::Bgr, 20),
                                            Options(5.00, 1, MoxPixelFormat::Rgb, 20), Options(5.00, -1, MoxPixelFormat::Rgb, 20)}) {
        const std::string name = std::to_string(options.version) + " scan " + std::to_string(options.scanDir);
        RMoxImageFile file;
        ASSERT_TRUE(file.Open(Write("END.MOX", options), false)) << name;
        RDIBitmap strip = Strip(file.GetWidth(), 4);
        const std::int32_t step = file.GetHeader().TagStep;
        EXPECT_EQ(file.ReadDepth(DepthOfRow(file, 19) + step - 1, strip), 1) << name;
        EXPECT_EQ(RowOf(strip, 0), ExpectedRow(options, options.scanDir == 1 ? 19 : 0, file.GetWidth())) << name;
        strip.FillRows(0, 4, 1, 2, 3);
        for (const std::int32_t depth : {DepthOfRow(file, 20), DepthOfRow(file, 25), INT32_MAX}) {
            // A whole step or more below the last line, no row is filled, the strip keeps its
            // fill, its top tag records the depth and its ReadMark is 0.
            EXPECT_EQ(file.ReadDepth(depth, strip), 0) << name << " " << depth;
            EXPECT_EQ(strip.ScanLine(0)[0], 3) << name;
            EXPECT_EQ(strip.TopTag, depth);
            EXPECT_EQ(strip.ReadMark, 0);
        }
        // The seek alone still succeeds at that depth.
        EXPECT_TRUE(file.SeekDepth(DepthOfRow(file, 25))) << name;
    }
}

// More lines than one read takes, up to the end of the file, in both directions.
TEST_F(ImageFileTest, LongStripsReadToTheEndOfTheFile)
{
    for (int scanDir : {1, -1}) {
        const MoxSampleOptions options = Options(5.00, scanDir, MoxPixelFormat::Rgb, 300, 360);
        RMoxImageFile file;
        ASSERT_TRUE(file.Open(Write("LONG.MOX", options), false));
        RDIBitmap strip = Strip(360, 400);
        // From row 10 of 300 lines, 290 rows fill in a 400-row strip.
        ASSERT_EQ(file.ReadDepth(DepthOfRow(file, 10), strip), 290) << scanDir;
        const int lastLine = scanDir == 1 ? 299 : 0;
        EXPECT_EQ(RowOf(strip, 289), ExpectedRow(options, lastLine, 360)) << scanDir;
    }
}

// Every row of long strips against the lines in reading order, for both scan directions and
// pixel orders: rows as wide as the lines (read straight into the strip) and padded rows (read
// through a buffer), with and without empty lines, strips shorter and taller than the lines left.
TEST_F(ImageFileTest, LongStripsHoldEveryLineInReadingOrder)
{
    constexpr int kLines = 700;
    constexpr int kTop = 2;
    for (const int scanDir : {1, -1})
        for (const MoxPixelFormat format : {MoxPixelFormat::Rgb, MoxPixelFormat::Bgr})
            for (const MoxLinePattern pattern : {MoxLinePattern::Regular, MoxLinePattern::EmptyLines})
                for (const int width : {360, 362})
                    for (const int height : {300, kLines}) {
                        MoxSampleOptions options = Options(5.00, scanDir, format, kLines, width);
                        options.pattern = pattern;
                        const std::string name = std::to_string(scanDir) + (format == MoxPixelFormat::Rgb ? " rgb " : " bgr ") +
                                                 (pattern == MoxLinePattern::Regular ? "regular " : "holes ") +
                                                 std::to_string(width) + "x" + std::to_string(height);
                        RMoxImageFile file;
                        ASSERT_TRUE(file.Open(Write("LONG.MOX", options), false)) << name;
                        RDIBitmap strip = Strip(width, height);
                        strip.FillRows(0, height, 1, 2, 3);
                        const int rows = file.ReadDepth(DepthOfRow(file, kTop), strip);
                        // The seek's line (near the top line when lines around it are empty),
                        // then the lines after it in reading order.
                        int first = kTop;
                        // Next to empty lines the seek may land up to 3 lines past kTop, so the
                        // first line is found by matching row 0.
                        while (first < kTop + 3 && RowOf(strip, 0) != ExpectedRow(options, scanDir == 1 ? first : kLines - 1 - first, width))
                            ++first;
                        std::vector<int> lines;
                        for (int n = first; n < kLines && static_cast<int>(lines.size()) < height; ++n) {
                            const int index = scanDir == 1 ? n : kLines - 1 - n;
                            // Lines the generator tags as -1 are empty and take no row.
                            if (samplegen::SampleLineTag(options, index) != -1)
                                lines.push_back(index);
                        }
                        ASSERT_EQ(rows, static_cast<int>(lines.size())) << name;
                        for (std::size_t row = 0; row < lines.size(); ++row)
                            ASSERT_EQ(RowOf(strip, static_cast<int>(row)), ExpectedRow(options, lines[row], width))
                                << name << " row " << row;
                        if (pattern == MoxLinePattern::Regular) {
                            for (int row = static_cast<int>(lines.size()); row < height; ++row)
                                ASSERT_EQ(strip.ScanLine(row)[3 * width - 1], 1) << name << " row " << row;
                        }
                    }
}

TEST_F(ImageFileTest, EmptyLinesAreSkippedInTheStrip)
{
    MoxSampleOptions options = Options(5.00, 1, MoxPixelFormat::Rgb, 30);
    options.pattern = MoxLinePattern::EmptyLines;  // lines 6, 13, 20, 27 are empty
    RMoxImageFile file;
    ASSERT_TRUE(file.Open(Write("HOLES.MOX", options), false));
    RDIBitmap strip = Strip(file.GetWidth(), 8);
    ASSERT_EQ(file.ReadDepth(DepthOfRow(file, 2), strip), 8);
    const int lines[] = {2, 3, 4, 5, 7, 8, 9, 10};
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(RowOf(strip, row), ExpectedRow(options, lines[row], file.GetWidth())) << row;
}

TEST_F(ImageFileTest, GreyFilesAndEightBitStripsAreRefused)
{
    RMoxImageFile grey;
    ASSERT_TRUE(grey.Open(Write("GREY.MOX", Options(5.00, 1, MoxPixelFormat::Grey, 10)), false));
    RDIBitmap strip = Strip(16, 4);
    // A grey file returns -1 and marks the strip dirty.
    EXPECT_EQ(grey.ReadDepth(DepthOfRow(grey, 0), strip), -1);
    EXPECT_TRUE(strip.Dirty);

    RMoxImageFile colour;
    ASSERT_TRUE(colour.Open(Write("COLOUR.MOX", Options(5.00, 1, MoxPixelFormat::Rgb, 10)), false));
    RDIBitmap indexed = Strip(16, 4, 8);
    // An 8-bit strip is refused even for a colour file.
    EXPECT_EQ(colour.ReadDepth(DepthOfRow(colour, 0), indexed), -1);
}

// Versions 4 and 5 may name any pixel size from 1 to 9 bytes. Lines of a size other than grey or
// colour open and are sought like any others, and fill no strip: the strip keeps what it held.
TEST_F(ImageFileTest, PixelsOfAnUnknownSizeAreSoughtAndNeverCopied)
{
    const struct {
        double version;
        int scanDir;
        MoxPixelFormat format;
        int bytesPerPixel;
        bool known;
    } cases[] = {
        {3.20, 1, MoxPixelFormat::Bgr, 3, true},    {4.00, 1, MoxPixelFormat::Grey, 1, true},
        {5.00, -1, MoxPixelFormat::Rgb, 3, true},   {4.00, 1, MoxPixelFormat::Other, 2, false},
        {5.00, -1, MoxPixelFormat::Other, 4, false}, {4.00, -1, MoxPixelFormat::Other, 6, false},
        {5.00, 1, MoxPixelFormat::Other, 9, false},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.bytesPerPixel) + " bytes, version " + std::to_string(c.version);
        MoxSampleOptions options = Options(c.version, c.scanDir, c.format, 40, 20);
        options.otherBytesPerPixel = c.bytesPerPixel;
        RMoxImageFile file;
        ASSERT_TRUE(file.Open(Write("PIXELS.MOX", options), false)) << what;
        EXPECT_EQ(RMoxImageFile::HasKnownPixelSize(file.GetHeader()), c.known) << what;
        // Versions before 4 keep the fixed width of 360 whatever the options say.
        const int width = c.version < 4 ? 360 : 20;
        EXPECT_EQ(file.GetLineSize(), 4 + width * c.bytesPerPixel) << what;
        EXPECT_EQ(file.GetWholeLines(), 40) << what;
        std::int32_t red, green, blue;
        file.GetChannels(red, green, blue);
        // Each channel's offset must lie inside the pixel's bytes.
        EXPECT_LT(std::max({red, green, blue}), c.bytesPerPixel) << what;

        ASSERT_TRUE(file.SeekDepth(DepthOfRow(file, 25))) << what;
        const std::int64_t line = c.scanDir == -1 ? 40 - 1 - 25 : 25;
        EXPECT_EQ(file.SeekTag(file.DepthToFileTag(DepthOfRow(file, 25))), 512 + line * file.GetLineSize()) << what;

        RDIBitmap strip = Strip(width, 4);
        strip.FillRows(0, 4, 9, 9, 9);
        const std::int32_t rows = file.ReadDepth(DepthOfRow(file, 3), strip);
        if (c.format == MoxPixelFormat::Grey || !c.known) {
            EXPECT_EQ(rows, -1) << what;
            // Refused reads leave the strip's fill of 9 in place.
            EXPECT_EQ(RowOf(strip, 0), std::vector<std::uint8_t>(3 * width, 9)) << what;
        } else {
            EXPECT_EQ(rows, 4) << what;
        }
        file.Close();
    }
}

TEST_F(ImageFileTest, LinesAreCopiedOnlyUpToTheRowWidth)
{
    const MoxSampleOptions options = Options(5.00, 1, MoxPixelFormat::Rgb, 10, 32);
    RMoxImageFile file;
    ASSERT_TRUE(file.Open(Write("WIDE.MOX", options), false));
    RDIBitmap narrow = Strip(5, 3);
    // A narrow strip takes only the first 5 pixels of each 32-pixel line.
    ASSERT_EQ(file.ReadDepth(DepthOfRow(file, 1), narrow), 3);
    EXPECT_EQ(RowOf(narrow, 0), ExpectedRow(options, 1, 5));

    RDIBitmap wide = Strip(40, 3);
    wide.FillRows(0, 3, 9, 9, 9);
    ASSERT_EQ(file.ReadDepth(DepthOfRow(file, 1), wide), 3);
    const std::vector<std::uint8_t> row = RowOf(wide, 2);
    // A 40-pixel strip takes 32 × 3 = 96 bytes from each line; byte 96 and the last byte keep
    // their fill.
    EXPECT_EQ(std::vector<std::uint8_t>(row.begin(), row.begin() + 96), ExpectedRow(options, 3, 32));
    EXPECT_EQ(row[96], 9);
    EXPECT_EQ(row.back(), 9);
}

TEST_F(ImageFileTest, ShiftRowsMovesWholeRows)
{
    RMoxImageFile file;
    RDIBitmap strip = Strip(3, 5);
    // Each row's marker is its index, at byte 2 of each pixel.
    for (int row = 0; row < 5; ++row)
        strip.FillRows(row, 1, row, 0, 0);
    // Rows 2 to 4 move to rows 0 to 2, and 3 rows are counted, so row 0 now holds 2 and row 2
    // holds 4.
    EXPECT_EQ(file.ShiftRows(strip, 2, 0), 3);
    EXPECT_EQ(strip.ScanLine(0)[2], 2);
    EXPECT_EQ(strip.ScanLine(2)[2], 4);
    // Rows 0 to 3 move down one, giving a count of 4; row 1 now holds row 0's 2.
    EXPECT_EQ(file.ShiftRows(strip, 0, 1), 4);
    EXPECT_EQ(strip.ScanLine(1)[2], 2);
    // A source row past the strip's 5 rows moves nothing.
    EXPECT_EQ(file.ShiftRows(strip, 9, 0), 0);
}

// A file of 2 GiB and more: its size and offsets are 64-bit and its far lines read as any other.
TEST_F(ImageFileTest, FilesOfTwoGibibytesAndMore)
{
    MoxSampleOptions options = Options(5.00, 1, MoxPixelFormat::Rgb, 4, 360);
    const std::string path = Write("HUGE.MOX", options);
    const std::int64_t lineSize = 4 + 360 * 3;
    // 2^31 / 1084 = 1981073 whole lines, plus 20, gives 1981093 lines, so the file runs past 2
    // GiB.
    const std::int64_t lines = (std::int64_t{1} << 31) / lineSize + 20;
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // ftruncate makes the file sparse; the test is skipped where the space cannot be had.
    if (::ftruncate(fd, 512 + lines * lineSize) != 0) {
        ::close(fd);
        GTEST_SKIP() << "no room for a sparse file";
    }
    // Lines in the middle hold zeros (tag 0); the last ten are real lines of their own depth.
    for (std::int64_t line = lines - 10; line < lines; ++line) {
        const std::vector<std::uint8_t> bytes = samplegen::SampleLineBytes(options, static_cast<int>(line));
        ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 512 + line * lineSize), static_cast<ssize_t>(bytes.size()));
    }
    ::close(fd);

    RMoxImageFile file;
    ASSERT_TRUE(file.Open(path, false));
    // The header's FileSize is expected as -1 for a file this large, while the line count still
    // comes out whole.
    EXPECT_EQ(file.GetHeader().FileSize, -1);
    EXPECT_EQ(file.GetWholeLines(), lines);
    EXPECT_EQ(file.GetLastLinePos(), 512 + (lines - 1) * lineSize);
    RDIBitmap strip = Strip(360, 8);
    const int firstRow = static_cast<int>(lines - 5);
    // From 5 lines before the end, 5 rows fill in an 8-row strip.
    ASSERT_EQ(file.ReadDepth(DepthOfRow(file, firstRow), strip), 5);
    EXPECT_EQ(RowOf(strip, 0), ExpectedRow(options, firstRow, 360));
    EXPECT_EQ(RowOf(strip, 4), ExpectedRow(options, firstRow + 4, 360));
}

// A FIFO, a folder or a device named like an image is refused at once, and so is a file that
// turned into one between the header read and the first line read.
TEST_F(ImageFileTest, FilesThatAreNotRegularAreRefusedAtOnce)
{
    const std::string fifo = folder.File("FIFO.MOX");
    const std::string directory = folder.File("FOLDER.MOX");
    const std::string device = folder.File("DEVICE.MOX");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);
    // A symbolic link to /dev/zero stands for a device named like an image.
    ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);
    const std::string swapped = Write("SWAPPED.MOX", Options(5.00, 1, MoxPixelFormat::Rgb, 8));

    // Opening a FIFO for reading can block until a writer appears, so the watchdog ends a hang
    // after 20 seconds.
    const BlockWatchdog watchdog("image reader on files that are not regular", std::chrono::seconds(20));
    for (const std::string& path : {fifo, directory, device}) {
        RMoxImageFile file;
        EXPECT_FALSE(file.Open(path, false)) << path;
        EXPECT_FALSE(file.IsOpen()) << path;
    }
    RMoxImageFile file;
    ASSERT_TRUE(file.Open(swapped, false));
    ASSERT_EQ(::unlink(swapped.c_str()), 0);
    // After Open succeeds, the file is replaced by a FIFO, so the later handle open and the strip
    // read must both fail.
    ASSERT_EQ(::mkfifo(swapped.c_str(), 0600), 0);
    EXPECT_FALSE(file.OpenHandle());
    RDIBitmap strip = Strip(16, 4);
    EXPECT_EQ(file.ReadDepth(DepthOfRow(file, 2), strip), -1);
}

// A version 3.20 scan of 2.2 million lines (2.4 GB) of which only 2000 at each end were
// written, the rest a file hole: tag 0 lies below the first tag, so the hole counts as empty
// lines. A seek into it reads a few dozen tags and lands on the nearer real line.
TEST_F(ImageFileTest, SeekIntoAFileHoleStaysShort)
{
    const int real = 2000, hole = 2200000;
    MoxSampleOptions options = Options(3.20, 1, MoxPixelFormat::Bgr, 1, 360);
    const std::string path = folder.File("HOLE.MOX");
    if (!samplegen::WriteMoxWithHole(path, options, real, hole, real))
        GTEST_SKIP() << "no file holes here";
    RMoxImageFile file;
    ASSERT_TRUE(file.Open(path, false));
    ASSERT_TRUE(file.OpenHandle());
    const std::int64_t lines = file.GetWholeLines();
    ASSERT_EQ(lines, 2 * real + hole);
    ASSERT_EQ(file.GetHeader().LineCount, lines);
    const std::int32_t step = file.GetHeader().TagStep;
    // lowTag is the last real line before the hole and highTag the first real line after it.
    const std::int32_t lowTag = DepthOfRow(file, real - 1), highTag = DepthOfRow(file, real + hole);
    const double limit = 2 * std::log2(static_cast<double>(lines)) + 24;
    const std::int32_t top = file.GetHeader().FirstTag, bottom = file.GetHeader().LastTag;
    // The extra step / 3 puts the depths off the tag grid.
    for (std::int32_t depth = top; depth <= bottom; depth += (bottom - top) / 61 / step * step + step / 3) {
        std::int64_t expected = (depth - top) / step;
        if (depth > lowTag && depth < highTag)
            expected = depth - lowTag < highTag - depth ? real - 1 : real + hole;
        const std::int64_t before = file.GetTagReads();
        EXPECT_EQ(file.SeekTag(file.DepthToFileTag(depth)), 512 + expected * file.GetLineSize()) << depth;
        // Each seek may read at most 2 × log2(lines) + 24 tags, far fewer than the 2.2 million
        // lines of the hole.
        EXPECT_LE(file.GetTagReads() - before, limit) << depth;
    }
}

}  // namespace
