/*
 * Tests how the codec reads a 512-byte MOX header into a tagMoxImageHeader record. Each header is
 * built by HeaderOf from offset and text pairs, then patched byte by byte where a field holds raw
 * values instead of characters. GetHeaderVersion is checked on its own against the model name at
 * 128, the version text at 260 and byte 50. The other tests check each version's field layout, the
 * rejection of bad entry counts, how the file type is chosen, which number forms are accepted, the
 * error codes, and that a comma locale changes nothing.
 */
#include "headerlib/HeaderParse.h"

#include <clocale>
#include <cstring>
#include <gtest/gtest.h>
#include <locale.h>
#include <string>

#include "headerlib/MoxHeaderIO.h"
#include "tests/headerlib/TestFiles.h"

namespace {

using testfiles::HeaderOf;

// Reads header bytes through the codec as a .HDR file (no line scan).
class ParseTest : public testfiles::CodecReadTest {
protected:
    // The default .HDR name marks a header-only file, so no line scan runs; tests that probe the
    // kind letter pass other names.
    bool Read(const std::string& header, tagMoxImageHeader& record, const std::string& name = "T.HDR")
    {
        return ReadBytes(header, name, record);
    }
};

// The version text at 260 wins over the model name: MOX-K4 gives 3.60 alone but 4.00 with "V4.00".
// An unreadable text such as "VX.00" gives 0.0 and does not fall back to the model. Model names
// must match case and all 8 bytes, so "mox-k3a " and "MOX-K3A" without its space give 1.00. An
// unknown name gives 1.00, or 2.00 when byte 50 is 'C'. An empty name with no text gives -0.01.
TEST(HeaderVersion, FromVersionTextModelNameOrByte50)
{
    const struct {
        const char* model;
        const char* versionText;
        char byte50;
        double version;
    } cases[] = {
        {"MOX R1  ", "", 0, 1.00},   {"MOX R2  ", "", 0, 2.00},   {"MOX 7700", "", 0, 3.00},
        {"MOX Q   ", "", 0, 3.10},   {"MOX-K3A ", "", 0, 3.20},   {"MOX-260 ", "", 0, 3.30},
        {"MOX-QL  ", "", 0, 3.40},   {"MOX-LN  ", "", 0, 3.50},   {"MOX-K4 N", "", 0, 3.60},
        {"MOX-K4  ", "", 0, 3.60},   {"MOXK5   ", "", 0, 5.00},   {"MOX-K4  ", "V4.00", 0, 4.00},
        {"MOX-K3A ", "V5.10", 0, 5.10}, {"SCANNER ", "", 0, 1.00}, {"SCANNER ", "", 'C', 2.00},
        {"mox-k3a ", "", 0, 1.00},   {"MOX-K3A", "", 0, 1.00},    {"Unknown ", "", 'C', 2.00},
        {"", "", 0, -0.01},          {"", "V4.00", 0, 4.00},      {"MOX R1  ", "VX.00", 0, 0.0},
    };
    for (const auto& c : cases) {
        std::string header = HeaderOf({{128, c.model}, {260, c.versionText}});
        // Byte 50 is set directly so that a zero can be stored as well as a letter.
        header[50] = c.byte50;
        EXPECT_DOUBLE_EQ(kaptio::GetHeaderVersion(header.data()), c.version) << c.model << c.versionText;
    }
}

TEST_F(ParseTest, Version3FieldsAndFixedLineFormat)
{
    std::string header = HeaderOf({{0, "24/05/17"}, {8, "13:45:10"}, {16, "LOCALITY10"}, {26, "BORING08"},
                                   {39, "0012.500"}, {47, "002"}, {50, "E"}, {51, "2.50"}, {55, "D"},
                                   {56, "G"}, {57, "OPERATOR10"}, {67, "V"}, {68, "076"}, {71, "123"},
                                   {74, "-05"}, {77, "007"}, {80, "042"}, {83, "7.00"}, {128, "MOX-K3A "},
                                   {136, "CO"}, {138, "+12"}, {142, "-03"}, {146, "+00"}});
    // Bytes 34 to 38 hold Extra0 as a sign byte, raw digit values 1 and 2, a '.', and a raw tenths
    // digit 5, which reads back as 12.5.
    header[34] = 0, header[35] = 1, header[36] = 2, header[37] = '.', header[38] = 5;
    tagMoxImageHeader r;
    ASSERT_TRUE(Read(header, r));
    EXPECT_DOUBLE_EQ(r.Version, 3.20);
    EXPECT_STREQ(r.Date, "24/05/17");
    EXPECT_STREQ(r.Time, "13:45:10");
    EXPECT_STREQ(r.Locality, "LOCALITY10");
    EXPECT_STREQ(r.Boring, "BORING08");
    EXPECT_STREQ(r.OpName, "OPERATOR10");
    EXPECT_DOUBLE_EQ(r.Extra0, 12.5);
    EXPECT_DOUBLE_EQ(r.RecStart, 12.5);
    // 'D' at 55 puts the first depth at 39 into RecStart and leaves RecEnd at zero.
    EXPECT_DOUBLE_EQ(r.RecEnd, 0.0);
    EXPECT_EQ(r.Span, 2);
    EXPECT_EQ(r.ExpandMode, 2);
    EXPECT_DOUBLE_EQ(r.EncPrec, 2.5);
    // Span 2 times 2.50 times 100 gives 500; span 1 in the comma-locale test gives 250.
    EXPECT_EQ(r.TagStep, 500);
    EXPECT_EQ(r.ScanDir, 1);
    EXPECT_EQ(r.DirCtrlMode, 1);
    EXPECT_DOUBLE_EQ(r.Diameter, 76.0);
    EXPECT_EQ(r.ProbeDir, 123);
    EXPECT_EQ(r.ProbeInc, -5);
    EXPECT_EQ(r.Extra1, 7);
    EXPECT_EQ(r.Extra2, 42);
    EXPECT_EQ(r.Extra3, 7);
    EXPECT_EQ(r.OffsetR, 12);
    EXPECT_EQ(r.OffsetG, -3);
    EXPECT_EQ(r.OffsetB, 0);
    // A version 3 header has no pixel fields, so 360 pixels of 3 bytes comes from the version
    // alone.
    EXPECT_EQ(r.PixelLine, 360);
    EXPECT_EQ(r.BytesPerPixel, 3);
    EXPECT_EQ(r.RgbOrder, 0);
    // FileType 1 comes from the .HDR name, and FileSize is the whole 512-byte header.
    EXPECT_EQ(r.FileType, 1);
    EXPECT_EQ(r.FileSize, 512);
    EXPECT_EQ(r.FileSize64, 512);
    EXPECT_EQ(r.LineCount, 0);
    EXPECT_EQ(r.FirstTag, 0);
    EXPECT_EQ(r.ScanTagStep, 0);
}

TEST_F(ParseTest, Version3ScannedUpPutsTheFirstDepthIntoRecEnd)
{
    tagMoxImageHeader r;
    // 'U' at 55 reverses the depth fields, so the depth at 39 lands in RecEnd.
    ASSERT_TRUE(Read(HeaderOf({{39, "0020.000"}, {55, "U"}, {128, "MOX-K3A "}}), r));
    EXPECT_EQ(r.ScanDir, -1);
    EXPECT_DOUBLE_EQ(r.RecEnd, 20.0);
    EXPECT_DOUBLE_EQ(r.RecStart, 0.0);
}

TEST_F(ParseTest, Version4And5Fields)
{
    // Version 4 reads signed 9-character depths at 87 and 96, an entry count at 105, and 4-byte
    // entry slots from 384. With 'U', 87 goes to RecEnd and 96 to RecStart.
    const std::string v4 = HeaderOf({{16, "SHORTLOC"}, {26, "SHORTBOR"}, {55, "U"}, {87, "+0020.000"},
                                     {96, "+0010.000"}, {105, "03"}, {107, "1"}, {108, "0720"}, {112, "BGR"},
                                     {115, "-07.5"}, {120, "+49.0"}, {128, "MOX-K4  "}, {150, "076.50"},
                                     {260, "V4.00"}, {384, "A1"}, {388, "B22"}, {392, "C"}, {396, "ZZZ"}});
    tagMoxImageHeader r;
    ASSERT_TRUE(Read(v4, r));
    EXPECT_DOUBLE_EQ(r.Version, 4.0);
    EXPECT_DOUBLE_EQ(r.RecEnd, 20.0);
    EXPECT_DOUBLE_EQ(r.RecStart, 10.0);
    EXPECT_EQ(r.EntryCount, 3);
    // "ZZZ" in the fourth slot is not copied because the count is 3.
    EXPECT_EQ(std::string(r.Entries, 12), std::string("A1\0\0B22\0C\0\0\0", 12));
    EXPECT_EQ(r.Entries[12], '\0');  // beyond EntryCount
    EXPECT_EQ(r.BytesPerPixel, 1);
    EXPECT_EQ(r.PixelLine, 720);
    EXPECT_EQ(r.RgbOrder, 0);
    EXPECT_DOUBLE_EQ(r.MagDec, -7.5);
    EXPECT_DOUBLE_EQ(r.MagInc, 49.0);
    EXPECT_DOUBLE_EQ(r.Diameter, 76.5);
    EXPECT_STREQ(r.Locality, "SHORTLOC");

    std::string v5 = v4;
    v5.replace(260, 5, "V5.00");
    // Version 5 reads a 30-byte locality at 272 and the boring name at 160.
    v5.replace(272, 30, "A long locality of thirty byte");
    v5.replace(160, 10, "BOREHOLE-7");
    v5[112] = 'R';
    ASSERT_TRUE(Read(v5, r));
    EXPECT_DOUBLE_EQ(r.Version, 5.0);
    EXPECT_STREQ(r.Locality, "A long locality of thirty byte");
    EXPECT_STREQ(r.Boring, "BOREHOLE-7");
    EXPECT_EQ(r.RgbOrder, 1);

    // An empty version 5 locality falls back to the 10-byte field at 16.
    v5[272] = '\0';
    ASSERT_TRUE(Read(v5, r));
    EXPECT_STREQ(r.Locality, "SHORTLOC");
}

TEST_F(ParseTest, EntryCountOutOfRangeGivesNoEntries)
{
    // Counts that are out of range are not clamped: the record gets no entries at all.
    for (const char* count : {"45", "-1", "33"}) {
        tagMoxImageHeader r;
        ASSERT_TRUE(Read(HeaderOf({{105, count}, {260, "V4.00"}, {384, "ABC"}}), r));
        EXPECT_EQ(r.EntryCount, 0) << count;
        EXPECT_EQ(r.Entries[0], '\0') << count;
    }
}

TEST_F(ParseTest, AnEntryFillingFourBytesIsCutToThreeCharacters)
{
    tagMoxImageHeader r;
    ASSERT_TRUE(Read(HeaderOf({{105, "02"}, {260, "V4.00"}, {384, "ABCDEFGH"}}), r));
    // The fourth byte of each slot is replaced by a terminator, so "D" and "H" are dropped.
    EXPECT_EQ(std::string(r.Entries, 8), std::string("ABC\0EFG\0", 8));
}

TEST_F(ParseTest, KindLetterDecidesTheFileTypeOnlyWithoutAKnownExtension)
{
    const struct {
        const char* name;
        char kind;
        int fileType;
    } cases[] = {{"NOEXT", 'I', 1}, {"NOEXT", 'P', 1}, {"NOEXT", 'V', 1}, {"NOEXT", 'R', 2},
                 {"NOEXT", 'x', 0}, {"A.HDR", 'R', 1}, {"A.TXT", 'I', 17}};
    // Byte 67 picks the type only for a name without a known extension: I, P and V give 1 and R
    // gives 2. .HDR and .TXT keep their own codes.
    for (const auto& c : cases) {
        std::string header = HeaderOf({{260, "V4.00"}});
        header[67] = c.kind;
        tagMoxImageHeader r;
        const bool read = Read(header, r, c.name);
        if (c.fileType == 0)
            continue;  // a .MOX file without lines; the scan decides
        ASSERT_TRUE(read) << c.name << c.kind;
        EXPECT_EQ(r.FileType, c.fileType) << c.name << c.kind;
    }
}

TEST_F(ParseTest, FailuresCarryTheirErrorCodes)
{
    tagMoxImageHeader r;
    // A 511-byte file fails the read but still records its size.
    EXPECT_FALSE(Read(std::string(511, 'A'), r));
    EXPECT_EQ(error_, kaptio::kErrorRead);
    EXPECT_EQ(r.FileSize64, 511);
    // An empty header reads as version -0.01, which is rejected as a bad version.
    EXPECT_FALSE(Read(HeaderOf({}), r));  // empty model name, no version text
    EXPECT_EQ(error_, kaptio::kErrorBadVersion);
    EXPECT_FALSE(Read(HeaderOf({{260, "V0.00"}}), r));
    kaptio::TMoxHeaderIO codec;
    // A fresh codec reports the failure to open through GetError.
    EXPECT_FALSE(codec.ReadHeader(folder_.File("MISSING.MOX").c_str(), r));
    EXPECT_EQ(codec.GetError(), kaptio::kErrorOpen);
}

TEST_F(ParseTest, AVersionOutsideOneToFiveStillParsesAHeaderOnlyFile)
{
    tagMoxImageHeader r;
    // Version 6 has no field layout here, so only shared fields such as Span are read and
    // PixelLine stays 0.
    ASSERT_TRUE(Read(HeaderOf({{260, "V6.00"}, {47, "001"}}), r));
    EXPECT_DOUBLE_EQ(r.Version, 6.0);
    EXPECT_EQ(r.Span, 1);
    EXPECT_EQ(r.PixelLine, 0);
}

TEST_F(ParseTest, NumbersReadOnlyTheDecimalForms)
{
    tagMoxImageHeader r;
    // nan, a hex float and inf all read as 0. " 1e2x" reads as 100, so a leading space and an
    // exponent are accepted and trailing junk is ignored.
    ASSERT_TRUE(Read(HeaderOf({{260, "V4.00"}, {87, "nan"}, {96, "0x1p4"}, {51, "inf"}, {150, " 1e2x"}}), r));
    EXPECT_DOUBLE_EQ(r.RecStart, 0.0);
    EXPECT_DOUBLE_EQ(r.RecEnd, 0.0);
    EXPECT_DOUBLE_EQ(r.EncPrec, 0.0);
    EXPECT_DOUBLE_EQ(r.Diameter, 100.0);
}

TEST_F(ParseTest, ReadsTheSameUnderACommaLocale)
{
    const locale_t comma = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    if (comma == static_cast<locale_t>(nullptr))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const locale_t previous = uselocale(comma);
    tagMoxImageHeader r;
    const bool read = Read(HeaderOf({{260, "V4.00"}, {51, "2.50"}, {47, "001"}, {87, "+0012.345"}}), r);
    // The locale is restored before the asserts, because a failing ASSERT returns early and would
    // skip the restore.
    uselocale(previous);
    freelocale(comma);
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ(r.EncPrec, 2.5);
    EXPECT_EQ(r.TagStep, 250);
    EXPECT_DOUBLE_EQ(r.RecStart, 12.345);
}

}  // namespace
