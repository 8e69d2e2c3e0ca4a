/*
 * Tests the value helpers the header code uses. These map a path's extension to a file-type code,
 * turn depths into integer tags with rounding and saturation, truncate decimals without landing on
 * the binary value just below, and copy text into a fixed field without splitting a double-byte
 * character.
 */
#include "headerlib/values/HeaderValues.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using kaptio::DepthToTag;
using kaptio::DepthToTagV1;

// The dot counts among the four characters: ".moxa" matches as ".mox" and gives 0, while ".JPEG"
// cuts to ".JPE" and gives -1. Case is ignored. Only the last extension counts, so
// "archive.MOX.bak" gives -1, as do no dot, empty and null.
TEST(FileTypeCode, ComesFromTheFirstFourCharactersOfTheLastExtension)
{
    const struct {
        const char* path;
        int code;
    } cases[] = {
        {"/data/HOLE1.MOX", 0}, {"hole1.mox", 0},     {"x.moxa", 0},        {"a.HDR", 1},
        {"a.mxn", 2},           {"a.BMP", 2},         {"a.MXK", 3},         {"a.MXE", 4},
        {"a.TIF", 6},           {"a.ATR", 7},         {"a.TPL", 8},         {"a.PTL", 9},
        {"a.STR", 10},          {"a.CSV", 11},        {"a.AVI", 12},        {"a.MPG", 13},
        {"a.GIF", 14},          {"a.PNG", 15},        {"a.JPG", 16},        {"a.TXT", 17},
        {"a.MXL", 18},          {"a.JPEG", -1},       {"a.MX", -1},         {"MOX", -1},
        {"archive.MOX.bak", -1}, {"", -1},          {nullptr, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kaptio::GetFileTypeCode(c.path), c.code) << (c.path ? c.path : "(null)");
}

// DepthToTag scales by 100000: 12.345678 becomes 1234568, and -0.000004 becomes -1 because
// rounding goes away from zero. 0.000000004 stays 0. DepthToTagV1 scales by 10000 instead.
TEST(DepthTag, RoundsAwayFromZeroUnlessTheRemainderIsNegligible)
{
    const struct {
        double depth;
        std::int32_t tag;
    } cases[] = {
        {12.345678, 1234568}, {1.0, 100000},   {-0.000004, -1}, {0.000000004, 0},
        {0.0, 0},             {10.006, 1000600}, {-2.5, -250000}, {0.29, 29000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DepthToTag(c.depth), c.tag) << c.depth;
    EXPECT_EQ(DepthToTagV1(12.345678), 123457);
    EXPECT_EQ(DepthToTagV1(10.0), 100000);
}

TEST(DepthTag, SaturatesOutsideThe32BitRange)
{
    EXPECT_EQ(DepthToTag(1e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(DepthToTag(-1e12), std::numeric_limits<std::int32_t>::min());
    // NaN maps to 0, while infinity saturates like any other large value.
    EXPECT_EQ(DepthToTag(std::nan("")), 0);
    EXPECT_EQ(DepthToTag(std::numeric_limits<double>::infinity()), std::numeric_limits<std::int32_t>::max());
}

TEST(TruncateDecimal, GivesTheWrittenDecimalNotTheBinaryNeighbourBelow)
{
    EXPECT_EQ(kaptio::VersionCode(3.30), 330);
    EXPECT_EQ(kaptio::VersionCode(5.0), 500);
    EXPECT_EQ(kaptio::VersionCode(3.6), 360);
    // In binary, 0.29 * 100 lies just below 29, yet the result is 29. Unlike DepthToTag, 1e300 and
    // NaN give 0 rather than saturating.
    EXPECT_EQ(kaptio::TruncateDecimal(0.29 * 100), 29);
    EXPECT_EQ(kaptio::TruncateDecimal(2.51 * 100), 251);
    EXPECT_EQ(kaptio::TruncateDecimal(12.5), 12);
    EXPECT_EQ(kaptio::TruncateDecimal(-12.5), -12);
    EXPECT_EQ(kaptio::TagStepOf(1, 2.5), 250);
    EXPECT_EQ(kaptio::TagStepOf(3, 0.33), 99);
    EXPECT_EQ(kaptio::TruncateDecimal(1e300), 0);
    EXPECT_EQ(kaptio::TruncateDecimal(std::nan("")), 0);
}

TEST(CopyText, IsBoundedAndNeverSplitsADoubleByteCharacter)
{
    const struct {
        std::string source;
        std::size_t width;
        std::string copied;
    } cases[] = {
        {"ABCDEFGHIJK", 10, "ABCDEFGHIJ"},
        {"AB", 10, "AB"},
        {"ABCDEFGHI\x93\xfa", 10, "ABCDEFGHI"},  // the pair would straddle the width
        {"ABCDEFGH\x93\xfa", 10, "ABCDEFGH\x93\xfa"},
        {"\x83\x41\x83\x42", 3, "\x83\x41"},
        {"AB\x93", 4, "AB\x93"},  // a lone lead byte at the text's end is kept as stored
        {"AB\x93", 3, "AB"},
    };
    for (const auto& c : cases) {
        char target[12];
        // Prefilling with 'x' shows that CopyText zeroes every byte after the copied text, up to
        // the full target size.
        std::memset(target, 'x', sizeof target);
        kaptio::CopyText(target, sizeof target, c.source.c_str(), c.width);
        EXPECT_EQ(std::string(target), c.copied);
        for (std::size_t i = c.copied.size(); i < sizeof target; ++i)
            EXPECT_EQ(target[i], '\0');
    }
}

}  // namespace
