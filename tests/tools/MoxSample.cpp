/*
 * Checks the sample image generator against the header codec and against its own line formulas.
 * Each seed sample is written to a temporary folder, read back through TMoxHeaderIO and compared
 * with a table of expected header fields. Further tests check the byte layout of lines after the
 * 512-byte header, the colour range of the borehole pattern, and the size, depth span and colour
 * bands of the demo borehole.
 */
#include "tools/MoxSample.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "headerlib/MoxHeaderIO.h"
#include "tests/headerlib/TestFiles.h"

namespace {

// The header fields one seed file should read back with; a scanDir of -1 swaps which of RecStart
// and RecEnd holds the first line's depth.
struct Expected {
    double version;
    int lineCount;  // 0: the read fails
    int bytesPerPixel;
    int rgbOrder;
    int scanDir;
};

// What the header codec reads back from every seed file.
const std::map<std::string, Expected> kExpected = {
    {"V100.MOX", {1.00, 24, 3, 0, 1}},       {"V200.MOX", {2.00, 24, 3, 0, 1}},
    {"V300.MOX", {3.00, 24, 3, 0, 1}},       {"V310.MOX", {3.10, 24, 3, 0, 1}},
    {"V320.MOX", {3.20, 24, 3, 0, 1}},       {"V320UP.MOX", {3.20, 24, 3, 0, -1}},
    {"V330.MOX", {3.30, 24, 3, 0, 1}},       {"V340UP.MOX", {3.40, 24, 3, 0, -1}},
    {"V350.MOX", {3.50, 24, 3, 0, 1}},       {"V360.MOX", {3.60, 24, 3, 0, 1}},
    {"V360K4.MOX", {3.60, 24, 3, 0, -1}},    {"V100ANY.MOX", {1.00, 24, 3, 0, 1}},
    {"V200ANY.MOX", {2.00, 24, 3, 0, 1}},    {"V320EMPTY.MOX", {3.20, 21, 3, 0, 1}},
    {"V320UPEMPTY.MOX", {3.20, 21, 3, 0, -1}}, {"V400RGB.MOX", {4.00, 24, 3, 1, 1}},
    {"V400BGRUP.MOX", {4.00, 24, 3, 0, -1}}, {"V400GREY.MOX", {4.00, 24, 1, 0, 1}},
    {"V400IRREG.MOX", {4.00, 24, 3, 1, 1}},  {"V400HOLES.MOX", {4.00, 24, 1, 0, -1}},
    {"V500RGB.MOX", {5.00, 24, 3, 1, 1}},    {"V500RGBUP.MOX", {5.00, 24, 3, 1, -1}},
    {"V500BGR.MOX", {5.00, 24, 3, 0, 1}},    {"V500GREYUP.MOX", {5.00, 24, 1, 0, -1}},
    {"V500EMPTY.MOX", {5.00, 19, 3, 1, 1}},  {"V500PART.MOX", {5.00, 24, 3, 1, 1}},
    {"V500ONE.MOX", {5.00, 1, 1, 0, 1}},     {"V500NONE.MOX", {5.00, 0, 3, 1, 1}},
    {"V500W720.MOX", {5.00, 64, 1, 0, 1}},   {"V320.HDR", {3.20, 0, 3, 0, 1}},
    {"V400.HDR", {4.00, 0, 0, 0, 1}},        {"V500.HDR", {5.00, 0, 0, 0, 1}},
    {"V400BPP2.MOX", {4.00, 24, 2, 0, 1}},   {"V500BPP9UP.MOX", {5.00, 24, 9, 0, -1}},
};

TEST(MoxSample, EverySeedReadsBackAsWritten)
{
    testfiles::TempFolder folder;
    const auto samples = samplegen::SeedSamples();
    // Equal counts, plus the lookup of each name below, tie the table to the seed list: a new seed
    // without a row fails here or at that lookup.
    ASSERT_EQ(samples.size(), kExpected.size());
    for (const samplegen::NamedMoxSample& sample : samples) {
        const std::string& name = sample.fileName;
        ASSERT_TRUE(kExpected.count(name)) << name;
        const Expected& e = kExpected.at(name);
        std::string path;
        ASSERT_TRUE(samplegen::WriteNamedSample(folder.File(""), sample, path)) << name;
        // Every seed file must stay under 64 KB.
        EXPECT_LT(testfiles::ReadAll(path).size(), 64u * 1024u) << name;

        tagMoxImageHeader r;
        kaptio::TMoxHeaderIO codec;
        const bool read = codec.ReadHeader(path.c_str(), r);
        // A header-only sample must read even with no lines, as the .HDR rows do; any other sample
        // must read only when it has lines, so V500NONE.MOX must fail to read.
        const bool shouldRead = e.lineCount > 0 || sample.headerOnly;
        ASSERT_EQ(read, shouldRead) << name;
        if (!read)
            continue;
        EXPECT_NEAR(r.Version, e.version, 1e-12) << name;
        EXPECT_EQ(r.LineCount, e.lineCount) << name;
        EXPECT_EQ(r.BytesPerPixel, e.bytesPerPixel) << name;
        EXPECT_EQ(r.RgbOrder, e.rgbOrder) << name;
        EXPECT_EQ(r.ScanDir, e.scanDir) << name;
        if (sample.headerOnly)
            continue;
        // Depths of the first and last lines come from the generator's own formula, and the header
        // must carry them within 1e-6.
        const double first = samplegen::SampleLineDepth(sample.options, 0);
        const double last = samplegen::SampleLineDepth(sample.options, e.lineCount - 1);
        EXPECT_NEAR(e.scanDir == -1 ? r.RecEnd : r.RecStart, first, 1e-6) << name;
        EXPECT_NEAR(e.scanDir == -1 ? r.RecStart : r.RecEnd, last, 1e-6) << name;
    }
}

TEST(MoxSample, LinesAreStoredAfterTheHeaderWithBigEndianTags)
{
    testfiles::TempFolder folder;
    samplegen::MoxSampleOptions options;
    options.version = 4.0;
    options.pixelFormat = samplegen::MoxPixelFormat::Bgr;
    options.pattern = samplegen::MoxLinePattern::Irregular;
    options.lineCount = 10;
    const std::string path = folder.File("L.MOX");
    ASSERT_TRUE(samplegen::WriteMoxSample(path, options));
    const std::string bytes = testfiles::ReadAll(path);
    // Each line is a 4-byte tag followed by 360 pixels of 3 bytes, so 1084 bytes; ten lines after
    // the 512-byte header make 512 + 10840 = 11352 bytes.
    const std::size_t lineSize = 4 + 360 * 3;
    ASSERT_EQ(bytes.size(), 512 + 10 * lineSize);
    for (int i : {0, 1, 9}) {
        const auto line = samplegen::SampleLineBytes(options, i);
        EXPECT_EQ(bytes.substr(512 + i * lineSize, lineSize), std::string(line.begin(), line.end())) << i;
        // The tag at the start of each line must equal the generator's tag, written with its most
        // significant byte first.
        EXPECT_EQ(bytes.substr(512 + i * lineSize, 4), testfiles::BigEndian(samplegen::SampleLineTag(options, i)));
    }
    EXPECT_EQ(samplegen::SampleLineTag(options, 0), 0);
    EXPECT_EQ(samplegen::SampleLineTag(options, 1), 50);  // half a step
    EXPECT_EQ(samplegen::SampleLineTag(options, 2), 200);
}

TEST(MoxSample, BoreholeColoursStayInABrownishBand)
{
    int dark = 0, bright = 0;
    // Samples every third of 4000 lines in 1 mm steps from 5 m, and every fifth pixel round the
    // wall. Red never below blue keeps each colour brownish, and at least one dark and one bright
    // red value must turn up.
    for (int line = 0; line < 4000; line += 3) {
        for (int p = 0; p < 360; p += 5) {
            std::uint8_t rgb[3];
            samplegen::BoreholeColour(5.0 + line * 0.001, p / 360.0, rgb);
            EXPECT_GE(rgb[0], rgb[2]);
            dark += rgb[0] < 70;
            bright += rgb[0] > 200;
        }
    }
    EXPECT_GT(dark, 0);    // sinusoids
    EXPECT_GT(bright, 0);  // veins
}

TEST(MoxSample, TheBoreholeSampleFitsTheRunScript)
{
    const samplegen::NamedMoxSample hole = samplegen::BoreholeSample();
    EXPECT_EQ(hole.fileName, "HOLE1.MOX");
    // The file size is the 512-byte header plus, for each line, a 4-byte tag and 3 bytes a pixel;
    // it must stay under 30e6 bytes, and the last line must lie 20 m below the top within 0.01.
    const double size = 512.0 + hole.options.lineCount * (4.0 + hole.options.pixelLine * 3.0);
    EXPECT_LT(size, 30e6);
    EXPECT_NEAR(samplegen::SampleLineDepth(hole.options, hole.options.lineCount - 1) - hole.options.topDepth, 20.0,
                0.01);
}

// Every band of the demo borehole covers its lines right round the wall and no line above it.
TEST(MoxSample, BoreholeBandsStandAtTheirDepths)
{
    const samplegen::NamedMoxSample hole = samplegen::BoreholeSample();
    ASSERT_FALSE(hole.options.bands.empty());
    const auto lineAt = [&](double depth) {
        return static_cast<int>(std::lround((depth - hole.options.topDepth) * 1000.0));
    };
    for (const samplegen::SampleBand& band : hole.options.bands) {
        const std::vector<std::uint8_t> first = samplegen::SampleLineBytes(hole.options, lineAt(band.top));
        // Line lineAt(band.bottom) lies outside the band, so the band's last line is the one
        // before it.
        const std::vector<std::uint8_t> last = samplegen::SampleLineBytes(hole.options, lineAt(band.bottom) - 1);
        const std::vector<std::uint8_t> above = samplegen::SampleLineBytes(hole.options, lineAt(band.top) - 1);
        for (int p = 0; p < hole.options.pixelLine; ++p) {
            for (int c = 0; c < 3; ++c) {
                // Pixel p's channel c sits at 4 + 3p + c, past the line's tag.
                ASSERT_EQ(first[4 + p * 3 + c], band.rgb[c]) << band.top << " pixel " << p;
                ASSERT_EQ(last[4 + p * 3 + c], band.rgb[c]) << band.top << " pixel " << p;
            }
        }
        // Only the pixel bytes are compared, tag excluded. The line just above the band must
        // differ from the band's first line somewhere, so the band cannot begin before its top.
        EXPECT_FALSE(std::equal(above.begin() + 4, above.end(), first.begin() + 4)) << band.top;
    }
}

}  // namespace
