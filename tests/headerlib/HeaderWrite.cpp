/*
 * Tests writing tagMoxImageHeader records through TMoxHeaderIO. CreateHeader makes a fresh file,
 * and WriteHeader rewrites the first 512 bytes of an existing one. Records start from
 * DefaultMoxImageHeader in Version3Record or Version4Record. Expected bytes are built with
 * HeaderOf plus patches and compared byte for byte. The tests cover each version's layout, the
 * kind letter and extra fields of header-only files, reading back, failure codes that leave the
 * file unchanged, values at the edges of their fields, and locale independence.
 */
#include "headerlib/HeaderWrite.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <locale.h>
#include <string>

#include "headerlib/MoxHeaderIO.h"
#include "headerlib/values/HeaderValues.h"
#include "tests/headerlib/TestFiles.h"

namespace {

using testfiles::HeaderOf;

template <std::size_t Size>
void SetText(char (&field)[Size], const char* text)
{
    // Copies at most Size - 1 bytes, so the field always keeps room for its terminator.
    kaptio::CopyText(field, Size, text, Size - 1);
}

tagMoxImageHeader Version3Record()
{
    tagMoxImageHeader r = DefaultMoxImageHeader();
    r.Version = 3.20;
    SetText(r.Date, "24/05/17");
    SetText(r.Time, "13:45:10");
    // Eleven characters, so the 10-byte version 3 field gets "LOCALITY10".
    SetText(r.Locality, "LOCALITY10X");
    SetText(r.Boring, "BORING08");
    SetText(r.OpName, "OPERATOR");
    // Written as a sign byte plus raw digits 1, 2 and 3; the tenths are truncated.
    r.Extra0 = -12.34;
    r.RecStart = 12.5;
    r.Span = 2;
    r.ExpandMode = 3;
    r.EncPrec = 2.5;
    r.DirCtrlMode = 0;
    // Versions 1 to 3 write the diameter as the integer 076.
    r.Diameter = 76.9;
    r.ProbeDir = 123;
    r.ProbeInc = -5;
    r.Extra1 = 7;
    r.Extra2 = 42;
    r.Extra3 = 7;
    r.OffsetR = 12;
    r.OffsetB = -3;
    return r;
}

tagMoxImageHeader Version4Record()
{
    tagMoxImageHeader r = DefaultMoxImageHeader();
    r.Version = 4.0;
    SetText(r.Date, "24/05/17");
    SetText(r.Locality, "SHORTLOC");
    SetText(r.Boring, "BORE");
    SetText(r.OpName, "OPERATOR");
    // -1 writes 'U', which puts RecEnd at 87 and RecStart at 96.
    r.ScanDir = -1;
    r.RecStart = 10.0;
    r.RecEnd = 20.0;
    r.Span = 1;
    r.EncPrec = 1.0;
    r.DirCtrlMode = 1;
    r.EntryCount = 2;
    std::memcpy(r.Entries, "A1\0\0B22\0", 8);
    r.BytesPerPixel = 3;
    r.PixelLine = 360;
    r.MagDec = -7.5;
    r.Extra2 = 42;
    r.Extra3 = 7;
    return r;
}

std::string Version4Common()
{
    // Bytes shared by the version 4 writes; each test patches the line fields. MagInc -90.0 and
    // diameter 070.00 are not set by Version4Record, so they come from DefaultMoxImageHeader.
    return HeaderOf({{0, "24/05/17"}, {16, "SHORTLOC"}, {26, "BORE"}, {34, "+"}, {37, "."}, {39, "0000.000"},
                     {56, "G"}, {57, "OPERATOR"}, {71, "000"}, {74, "+00"}, {77, "000"}, {87, "+0020.000"},
                     {96, "+0010.000"}, {105, "02"}, {115, "-07.5"}, {120, "-90.0"}, {128, "MOX-K4  "},
                     {150, "070.00"}, {260, "V4.00"}, {384, std::string("A1\0\0B22", 7)}});
}

class WriteTest : public ::testing::Test {
protected:
    // EXPECT rather than ASSERT, because the helper must still return the file's bytes.
    std::string Written(tagMoxImageHeader record, const char* name = "T.MOX")
    {
        const std::string path = folder_.File(name);
        kaptio::TMoxHeaderIO codec;
        EXPECT_TRUE(codec.CreateHeader(path.c_str(), record)) << name;
        return testfiles::ReadAll(path);
    }
    testfiles::TempFolder folder_;
};

// Compares bytes as unsigned values so that a mismatch reports the byte and its index, stopping at
// the first one.
void ExpectSameBytes(const std::string& written, const std::string& expected)
{
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(static_cast<int>(static_cast<unsigned char>(written[i])),
                  static_cast<int>(static_cast<unsigned char>(expected[i])))
            << "at byte " << i;
}

TEST_F(WriteTest, Version3BytesAreExactlyTheTable)
{
    std::string expected = HeaderOf({{0, "24/05/17"}, {8, "13:45:10"}, {16, "LOCALITY10"}, {26, "BORING08"},
                                     {34, "-"}, {37, "."}, {39, "0012.500"}, {47, "002"}, {50, "S"},
                                     {51, "2.50"}, {55, "D"}, {56, "M"}, {57, "OPERATOR"}, {67, "R"},
                                     {68, "076"}, {71, "123"}, {74, "-05"}, {77, "007"}, {128, "MOX-K3A "},
                                     {136, "CO"}, {138, "+12"}, {142, "+00"}, {146, "-03"}});
    // Raw digits for Extra0 -12.34. ExpandMode 3 writes 'S', DirCtrlMode 0 writes 'M', and a .MOX
    // file gets kind 'R'.
    expected[35] = 1, expected[36] = 2, expected[38] = 3;
    ExpectSameBytes(Written(Version3Record()), expected);
}

TEST_F(WriteTest, Version4And5BytesAreExactlyTheTable)
{
    std::string v4 = Version4Common();
    // Span 001, precision 1.00 at 51, and 'U' at 55 for ScanDir -1.
    v4.replace(47, 9, "001A1.00U");
    v4.replace(67, 1, "R");
    // 3 bytes per pixel at 107, 0360 pixels at 108 and "RGB" at 112.
    v4.replace(107, 8, "30360RGB");
    ExpectSameBytes(Written(Version4Record()), v4);

    tagMoxImageHeader record = Version4Record();
    record.Version = 5.0;
    SetText(record.Locality, "A locality longer than ten characters");
    std::string v5 = v4;
    // Version 5 leaves the locality and boring fields at 16 to 33 empty and writes the long
    // locality at 272 and the boring name at 160.
    v5.replace(16, 18, std::string(18, '\0'));
    v5.replace(260, 5, "V5.00");
    v5.replace(272, 37, "A locality longer than ten characters");
    v5.replace(160, 4, "BORE");
    ExpectSameBytes(Written(record), v5);
}

// A header-only file writes Extra2 and Extra3 and none of the line fields; the first depth at
// byte 87 survives the Extra3 field just before it.
TEST_F(WriteTest, HeaderOnlyFilesCarryExtraFieldsAndTheirKindLetter)
{
    tagMoxImageHeader record = Version4Record();
    record.FileType = 1;
    std::string expected = Version4Common();
    expected.replace(67, 1, "V");
    // Extra2 goes in as "042" at 80 and Extra3 as "7.00" at 83.
    expected.replace(80, 7, "0427.00");
    ExpectSameBytes(Written(record, "T.HDR"), expected);

    const struct {
        double version;
        int extra2;
        char kind;
    } kinds[] = {{3.40, 42, 'P'}, {3.20, 42, 'V'}, {5.0, 42, 'V'}, {5.0, 0, 'I'}, {4.0, 0, 'V'}};
    for (const auto& k : kinds) {
        tagMoxImageHeader r = k.version < 4 ? Version3Record() : Version4Record();
        r.Version = k.version;
        r.FileType = 1;
        r.Extra2 = k.extra2;
        r.Extra3 = 0;
        const std::string bytes = Written(r, "K.HDR");
        EXPECT_EQ(bytes[67], k.kind) << k.version << " " << k.extra2;
        // Header-only files leave the line fields at 47 to 55 empty.
        EXPECT_EQ(bytes.substr(47, 9), std::string(9, '\0'));
    }
}

TEST_F(WriteTest, ReadBackGivesTheRecordsValues)
{
    const std::string path = folder_.File("R.HDR");
    kaptio::TMoxHeaderIO codec;
    tagMoxImageHeader v4 = Version4Record();
    v4.FileType = 1;
    v4.ScanDir = 1;  // a header-only file carries no scan letter
    ASSERT_TRUE(codec.CreateHeader(path.c_str(), v4));
    tagMoxImageHeader back;
    ASSERT_TRUE(codec.ReadHeader(path.c_str(), back));
    EXPECT_DOUBLE_EQ(back.Version, 4.0);
    EXPECT_DOUBLE_EQ(back.RecStart, 10.0);
    EXPECT_DOUBLE_EQ(back.RecEnd, 20.0);
    EXPECT_EQ(back.Extra2, 42);
    EXPECT_EQ(back.Extra3, 7);
    EXPECT_EQ(back.EntryCount, 2);
    EXPECT_EQ(std::memcmp(back.Entries, v4.Entries, sizeof back.Entries), 0);
    EXPECT_DOUBLE_EQ(back.MagDec, -7.5);
    EXPECT_DOUBLE_EQ(back.MagInc, -90.0);
    EXPECT_STREQ(back.OpName, "OPERATOR");

    tagMoxImageHeader v1 = Version3Record();
    v1.Version = 1.0;
    v1.FileType = 1;
    ASSERT_TRUE(codec.CreateHeader(path.c_str(), v1));
    ASSERT_TRUE(codec.ReadHeader(path.c_str(), back));
    EXPECT_DOUBLE_EQ(back.Version, 3.20);  // versions 1 to 3 are all written as model MOX-K3A
    EXPECT_DOUBLE_EQ(back.Extra0, 0.0);    // the sign character does not read back as a digit
    // The 11-character locality is cut to ten bytes on write, and the diameter 76.9 is truncated
    // to 76.
    EXPECT_STREQ(back.Locality, "LOCALITY10");
    EXPECT_DOUBLE_EQ(back.Diameter, 76.0);
    EXPECT_EQ(back.OffsetR, 12);
    EXPECT_EQ(back.OffsetB, -3);
}

// Found by fuzzing: a finite Extra0 whose tenths overflow to infinity. Its last three digits of
// tenths are still written: the largest double ends in ...68 (tenths 680).
TEST_F(WriteTest, AHugeExtra0WritesTheDigitsOfItsTenths)
{
    tagMoxImageHeader record = Version3Record();
    record.Extra0 = -std::numeric_limits<double>::max();
    const std::string bytes = Written(record);
    EXPECT_EQ(bytes.substr(34, 5), std::string("-\6\x08.\0", 5));
}

// A value that would not read back as written, a value that is not a number, or a version the
// writer does not know: the write fails with its code and the file keeps its bytes. (Which
// values wider than their fields are written is tested through the exports.)
TEST_F(WriteTest, AnUnwritableRecordFailsWithItsCodeAndWritesNothing)
{
    const struct {
        const char* what;
        std::function<void(tagMoxImageHeader&)> change;
    } cases[] = {
        {"Span", [](auto& r) { r.Span = 1000; }},
        {"Version 3 diameter", [](auto& r) { r.Version = 3.2, r.Diameter = 1000.0; }},
        {"Version 3 diameter beyond any integer", [](auto& r) { r.Version = 3.2, r.Diameter = -1e300; }},
        {"RecEnd NaN", [](auto& r) { r.RecEnd = std::nan(""); }},
        {"Diameter infinite", [](auto& r) { r.Diameter = INFINITY; }},
        {"Version 0", [](auto& r) { r.Version = 0.0; }},
        {"Version 6", [](auto& r) { r.Version = 6.0; }},
        {"Version 0.99", [](auto& r) { r.Version = 0.99; }},
    };
    const std::string path = folder_.File("W.MOX");
    // The file is rewritten and a fresh codec made for each case, so each check sees only that
    // case's write and error.
    const std::string original(600, 'x');
    for (const auto& c : cases) {
        testfiles::WriteAll(path, original);
        tagMoxImageHeader record = Version4Record();
        c.change(record);
        kaptio::TMoxHeaderIO codec;
        EXPECT_FALSE(codec.WriteHeader(path.c_str(), record)) << c.what;
        EXPECT_EQ(codec.GetError(), kaptio::kErrorUnwritable) << c.what;
        EXPECT_EQ(testfiles::ReadAll(path), original) << c.what;
    }
}

TEST_F(WriteTest, ValuesAtTheEdgeOfTheirFieldsFit)
{
    tagMoxImageHeader record = Version4Record();
    record.Span = 999;
    record.ProbeInc = -99;
    record.RecStart = -9999.999;
    record.PixelLine = 9999;
    record.OffsetG = -99;
    const std::string bytes = Written(record);
    // These are the widest values each field holds: three digits, a signed two-digit 3-byte field,
    // a 9-character depth and a 4-digit count.
    EXPECT_EQ(bytes.substr(47, 3), "999");
    EXPECT_EQ(bytes.substr(74, 3), "-99");
    EXPECT_EQ(bytes.substr(96, 9), "-9999.999");
    EXPECT_EQ(bytes.substr(108, 4), "9999");
    // The offset field is four bytes, so "-99" is followed by a NUL.
    EXPECT_EQ(bytes.substr(142, 4), std::string("-99\0", 4));

    // versions 1 to 3 print the diameter truncated toward zero
    for (const auto& [diameter, text] : {std::pair{-99.9, "-99"}, std::pair{-0.5, "000"}, std::pair{999.9, "999"}}) {
        tagMoxImageHeader older = Version3Record();
        older.Diameter = diameter;
        EXPECT_EQ(Written(older).substr(68, 3), text) << diameter;
    }
}

TEST_F(WriteTest, WritesTheSameBytesUnderACommaLocale)
{
    // The reference bytes are written first, under the default locale.
    const std::string expected = Written(Version4Record(), "C.MOX");
    const locale_t comma = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    if (comma == static_cast<locale_t>(nullptr))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const locale_t previous = uselocale(comma);
    const std::string underComma = Written(Version4Record(), "D.MOX");
    // The locale is restored before comparing, so a failed ASSERT cannot leave it set.
    uselocale(previous);
    freelocale(comma);
    ExpectSameBytes(underComma, expected);
}

TEST_F(WriteTest, WritingAnExistingFileChangesOnlyItsFirst512Bytes)
{
    const std::string path = folder_.File("E.MOX");
    const std::string lines(1000, '\x5a');
    testfiles::WriteAll(path, std::string(512, 'h') + lines);
    tagMoxImageHeader record = Version4Record();
    kaptio::TMoxHeaderIO codec;
    ASSERT_TRUE(codec.WriteHeader(path.c_str(), record));
    const std::string bytes = testfiles::ReadAll(path);
    // The file keeps its 1512 bytes, and the 1000 bytes after the header are left untouched.
    ASSERT_EQ(bytes.size(), 1512u);
    EXPECT_EQ(bytes.substr(512), lines);
    EXPECT_EQ(bytes.substr(260, 5), "V4.00");

    // WriteHeader needs an existing file; it does not create one.
    EXPECT_FALSE(codec.WriteHeader(folder_.File("NONE.MOX").c_str(), record));
    EXPECT_EQ(codec.GetError(), kaptio::kErrorOpen);
}

}  // namespace
