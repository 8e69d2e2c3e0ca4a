/*
 * Tests the document helpers. These cover conversions between the strike/dip, right-hand strike
 * and dip-direction notations and their text, the sinusoid a plane traces on a hole wall, and the
 * global length unit with its formatting and scale steps. The file-type, path, double-byte, date
 * and time helpers are tested too. Most tests are tables of inputs and expected outputs checked in
 * a loop, with the input streamed as context. The length unit is shared global state, so
 * LengthTest sets it back to metres after each test.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "viewer/document/Helpers.h"
#include "viewer/document/Length.h"
#include "viewer/document/Orientation.h"

namespace {

struct PairCase {
    OrientationPair in;
    OrientationPair out;
};

// Compares both angles to within 1e-9 and labels any failure with where.
void ExpectPair(OrientationPair actual, OrientationPair expected, const std::string& where)
{
    EXPECT_NEAR(actual.First, expected.First, 1e-9) << where;
    EXPECT_NEAR(actual.Second, expected.Second, 1e-9) << where;
}

TEST(Orientation, StrikeDipToDipDirection)
{
    // A positive dip turns the strike by 90 and a negative one by 270, making the dip positive:
    // 30/-45 gives 300/45 and 90/-30 wraps to 0/30. A dip of -90 on strike 0 gives 90/90.
    const PairCase cases[] = {
        {{30, 45}, {120, 45}},  {{30, -45}, {300, 45}}, {{-30, 45}, {60, 45}},
        {{-30, -45}, {240, 45}}, {{90, -30}, {0, 30}},  {{0, -90}, {90, 90}},
    };
    for (const auto& c : cases)
        ExpectPair(StrikeDipToDipDir(c.in), c.out, std::to_string(c.in.First));
}

TEST(Orientation, RightStrikeToStrikeDip)
{
    // Strikes between 90 and 270 turn by 180 with the dip negated (120 gives -60/-40 and 200 gives
    // 20/-40). Strikes from 270 up lose 360 and keep their dip (300 gives -60). Fractional strikes
    // come out whole (180.5 gives 0 and 90.2 gives 90).
    const PairCase cases[] = {
        {{120, 40}, {-60, -40}}, {{300, 40}, {-60, 40}}, {{180.5, 40}, {0, -40}},
        {{0.5, 40}, {0, 40}},    {{90.2, 40}, {90, 40}}, {{270, 40}, {-90, 40}},
        {{45, 40}, {45, 40}},    {{200, 40}, {20, -40}},
    };
    for (const auto& c : cases)
        ExpectPair(RightStrikeToStrikeDip(c.in), c.out, std::to_string(c.in.First));
}

TEST(Orientation, ConversionsBetweenEveryNotation)
{
    // An unknown source (99) or a target equal to the source returns the input unchanged. A zero
    // dip gives 0/0 in right-hand strike whatever the strike was.
    struct Case {
        int target;
        OrientationPair in;
        int source;
        OrientationPair out;
    } cases[] = {
        {REC_STR_RIGHT, {30, 45}, REC_STR_DIP, {30, 45}},
        {REC_STR_RIGHT, {-30, 45}, REC_STR_DIP, {330, 45}},
        {REC_STR_RIGHT, {-30, -45}, REC_STR_DIP, {150, 45}},
        {REC_STR_RIGHT, {30, -45}, REC_STR_DIP, {210, 45}},
        {REC_STR_RIGHT, {30, 0}, REC_STR_DIP, {0, 0}},
        {REC_DIR_DIP, {30, 45}, REC_STR_DIP, {120, 45}},
        {REC_STR_DIP, {120, 45}, REC_DIR_DIP, {30, 45}},
        {REC_STR_DIP, {60, 45}, REC_DIR_DIP, {-30, 45}},
        {REC_STR_DIP, {240, 45}, REC_DIR_DIP, {-30, -45}},
        {REC_STR_DIP, {300, 45}, REC_DIR_DIP, {30, -45}},
        {REC_STR_RIGHT, {60, 45}, REC_DIR_DIP, {330, 45}},
        {REC_DIR_DIP, {300, 45}, REC_STR_RIGHT, {30, 45}},
        {REC_DIR_DIP, {330, 45}, REC_STR_RIGHT, {60, 45}},
        {REC_DIR_DIP, {1, 2}, 99, {1, 2}},
        {REC_DIR_DIP, {1, 2}, REC_DIR_DIP, {1, 2}},
    };
    for (const auto& c : cases)
        ExpectPair(ConvertOrientation(c.target, c.in, c.source), c.out,
                   std::to_string(c.source) + "->" + std::to_string(c.target));
}

TEST(Orientation, Texts)
{
    // Strike and dip print in quadrants, using NS, EW, LEVEL and V for the axis cases. With snap,
    // 1.5/89.2 becomes NS V and a -1.2 dip becomes LEVEL. Dip direction drops fractions and pads
    // to 3 and 2 digits (5/3 gives 005/03). An unknown target here prints the source notation, and
    // an unknown source prints nothing.
    struct Case {
        int target;
        OrientationPair in;
        int source;
        bool separator;
        bool snap;
        const char* text;
    } cases[] = {
        {REC_STR_DIP, {30, 45}, REC_STR_DIP, true, false, "N30E 45SE"},
        {REC_STR_DIP, {-30, 45}, REC_STR_DIP, true, false, "N30W 45NE"},
        {REC_STR_DIP, {10, -45}, REC_STR_DIP, true, false, "N10E 45W"},
        {REC_STR_DIP, {90, -60}, REC_STR_DIP, true, false, "EW 60N"},
        {REC_STR_DIP, {0, 30}, REC_STR_DIP, true, false, "NS 30E"},
        {REC_STR_DIP, {45, 0}, REC_STR_DIP, true, false, "LEVEL"},
        {REC_STR_DIP, {45, 90}, REC_STR_DIP, true, false, "N45E V"},
        {REC_STR_DIP, {30, 45}, REC_STR_DIP, false, false, "N30E45SE"},
        {REC_STR_DIP, {-70, 45}, REC_STR_DIP, true, false, "N70W 45N"},
        {REC_STR_DIP, {1.5, 89.2}, REC_STR_DIP, true, true, "NS V"},
        {REC_STR_DIP, {1.5, 89.2}, REC_STR_DIP, true, false, "N1E 89E"},
        {REC_STR_DIP, {-89.5, -1.2}, REC_STR_DIP, true, true, "LEVEL"},
        {REC_DIR_DIP, {120.7, 45.2}, REC_DIR_DIP, true, false, "120/45"},
        {REC_DIR_DIP, {120.7, 45.2}, REC_DIR_DIP, false, false, "120 45"},
        {REC_DIR_DIP, {5, 3}, REC_DIR_DIP, true, false, "005/03"},
        // "%u" of a negative value prints its 32-bit unsigned value.
        {REC_DIR_DIP, {-5, 3}, REC_DIR_DIP, true, false, "4294967291/03"},
        {REC_STR_DIP, {120, 45}, REC_DIR_DIP, true, false, "N30E 45SE"},
        {REC_STR_RIGHT, {120, 45}, REC_DIR_DIP, true, false, "030/45"},
        {REC_DIR_DIP, {30, 45}, REC_STR_DIP, false, false, "120 45"},
        {99, {120, 45}, REC_DIR_DIP, true, false, "120/45"},
        {REC_DIR_DIP, {120, 45}, 42, true, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrientationToText(c.target, c.in, c.source, c.separator, c.snap), c.text)
            << c.in.First << ", " << c.in.Second;
}

TEST(Orientation, SinusoidOfAPlane)
{
    // The amplitude is half the first argument times the tangent of the dip (0.07 / 2 × tan 45° =
    // 0.035). The phase is the dip direction minus 90 for the downward hole (120 gives 30, 200
    // gives 110) and plus 90 for the upward one (120 gives 210).
    const Sinusoid down = SinusoidFromPlane(0.07, 0, -90, 120, 45);
    EXPECT_NEAR(down.Amplitude, 0.035, 1e-9);
    EXPECT_NEAR(down.Phase, 30, 1e-6);
    const Sinusoid up = SinusoidFromPlane(0.07, 0, 90, 120, 45);
    EXPECT_NEAR(up.Phase, 210, 1e-6);
    const Sinusoid steep = SinusoidFromPlane(0.07, 0, -90, 200, 60);
    EXPECT_NEAR(steep.Amplitude, 0.035 * std::tan(60 * 0.01745329252), 1e-9);
    EXPECT_NEAR(steep.Phase, 110, 1e-6);
    // A plane along a horizontal hole's axis never cuts the wall.
    EXPECT_EQ(SinusoidFromPlane(0.07, 0, 0, 90, 90).Amplitude, -1.0);
}

class LengthTest : public ::testing::Test {
protected:
    // The unit is global, so it is reset to metres after every test whatever that test set.
    void TearDown() override { SetLengthUnit(kUnitMetre); }
};

TEST_F(LengthTest, SetLengthUnitKeepsCodesOutsideOneToNine)
{
    // Codes outside 1 to 9 are ignored, and each call returns the unit still in force.
    EXPECT_EQ(SetLengthUnit(6), 6);
    EXPECT_EQ(SetLengthUnit(0), 6);
    EXPECT_EQ(SetLengthUnit(10), 6);
    EXPECT_EQ(SetLengthUnit(-1), 6);
    EXPECT_EQ(SetLengthUnit(9), 9);
    EXPECT_EQ(GetUnitName(), "\x8E\xDA");
}

TEST_F(LengthTest, FormatLengthPerUnit)
{
    // Numbers are right-aligned with the integer part filling at least four places. Unit 2 scales
    // 1.5 to 150.000, unit 3 prints 1.5 as unit 1 does, and -0.5 at 0 decimals loses its minus
    // sign.
    struct Case {
        int unit;
        double millimetres;
        int decimals;
        bool addUnit;
        const char* text;
    } cases[] = {
        {1, 1.5, 2, true, "   1.50mm"},
        {6, 1.5, 2, true, "   0.05in."},
        {1, 1.5, 0, false, "   1"},
        {1, 2.9999999999, 5, false, "   3.00000"},
        {1, 12.3456, 1, false, "  12.3"},
        {3, 1.5, 2, true, "   1.50mm"},
        {2, 1.5, 3, true, " 150.000mm"},
        {8, 1000, 1, false, "   3.3"},
        // A negative value keeps its sign, also between -1 and 0.
        {1, -1.5, 2, false, "  -1.50"},
        {1, -0.5, 2, false, "  -0.50"},
        {1, -0.5, 0, false, "   0"},
        // Five and more integer digits are not cut into the decimals.
        {1, 123456.789, 2, true, "123456.78mm"},
        {1, 1234.5, 5, false, "1234.50000"},
    };
    for (const auto& c : cases) {
        SetLengthUnit(c.unit);
        EXPECT_EQ(FormatLength(c.millimetres, c.decimals, c.addUnit), c.text)
            << "unit " << c.unit << ", " << c.millimetres;
    }
}

TEST_F(LengthTest, ScaleSteps)
{
    // As the zoom drops, unit 1 moves to coarser steps: 0.01 at zoom 2, 0.02 at 1, 0.04 at 0.5 and
    // 0.2 at 0.1. In those cases the pixels per step stay at 40.
    struct Case {
        int unit;
        double zoom;
        double step;
        double pixels;
    } cases[] = {
        {1, 1, 0.02, 40},   {6, 1, 0.1, 60.9588},      {4, 1, 20, 40},
        {3, 1, 2, 40},      {7, 1, 1, 50.798},         {1, 2, 0.01, 40},
        {1, 1.5, 0.01, 30}, {1, 0.5, 0.04, 40},        {1, 0.2, 0.1, 40},
        {1, 0.33, 0.1, 66.66666666}, {6, 0.16, 0.5, 50.799}, {1, 0.1, 0.2, 40},
        {9, 0.125, 0.2, 50},
    };
    for (const auto& c : cases) {
        SetLengthUnit(c.unit);
        const ScaleSteps steps = GetScaleSteps(c.zoom);
        EXPECT_DOUBLE_EQ(steps.StepLength, c.step) << c.unit << " " << c.zoom;
        EXPECT_DOUBLE_EQ(steps.PixelsPerStep, c.pixels) << c.unit << " " << c.zoom;
    }
}

TEST(Helpers, FileTypesAndColumnKinds)
{
    // Extensions match regardless of case but need their dot, so ".MOX" alone gives 0 while "MOX"
    // gives -1. Unknown and empty names also give -1.
    const std::pair<const char*, int> types[] = {
        {"A.mxe", 4},   {"b.Html", 21}, {"c.bmp", 2}, {"d.jpeg", -1}, {"HOLE.MOX", 0},
        {"x.mxk", 3},   {"t.tpl", 8},   {".MOX", 0},  {"MOX", -1},    {"", -1},
    };
    for (const auto& [name, code] : types)
        EXPECT_EQ(FileTypeFromExtension(name), code) << name;
    // Tags must match exactly, so lower case and ATR_SORT give -1.
    EXPECT_EQ(ColumnKindFromTag("REC_STR_DIP"), 5);
    EXPECT_EQ(ColumnKindFromTag("ELEVATION"), 13);
    EXPECT_EQ(ColumnKindFromTag("rec_depth"), -1);
    EXPECT_EQ(ColumnKindFromTag("ATR_SORT"), -1);
}

TEST(Helpers, ExtractDirectory)
{
    // The document's own path, a path of this system: a 0x5C byte belongs to a name (表 0x95 0x5C,
    // ソ 0x83 0x5C).
    EXPECT_EQ(ExtractDirectory("/home/u/hole.mxe"), "/home/u/");
    EXPECT_EQ(ExtractDirectory("/d/\x95\x5c/\x83\x5c.MXE"), "/d/\x95\x5c/");
    // A backslash is not a separator here, so "a\b.MXE" is one name; a path with no slash has an
    // empty directory.
    EXPECT_EQ(ExtractDirectory("/d/a\\b.MXE"), "/d/");
    EXPECT_EQ(ExtractDirectory("/hole.mxe"), "/");
    EXPECT_EQ(ExtractDirectory("hole.mxe"), "");
}

TEST(Helpers, DoubleByteCharacters)
{
    // 0x81, 0x9F and 0xE0 count as lead bytes, while 0xA0, 0xB1 and 0xFD do not.
    EXPECT_EQ(IsLeadByte(0x81), 1);
    EXPECT_EQ(IsLeadByte(0x9F), 1);
    EXPECT_EQ(IsLeadByte(0xA0), 0);
    EXPECT_EQ(IsLeadByte(0xB1), 0);  // half-width katakana
    EXPECT_EQ(IsLeadByte(0xE0), 1);
    EXPECT_EQ(IsLeadByte(0xFD), 0);
    // Offset 2 falls between the lead byte 0x82 and its trail 0xA0, so it cuts a character.
    // Offsets 1 and 3, and an offset past the end, do not.
    const std::string text = "\x61\x82\xA0\x62";
    EXPECT_TRUE(IsCutInsideChar(text, 2));
    EXPECT_FALSE(IsCutInsideChar(text, 1));
    EXPECT_FALSE(IsCutInsideChar(text, 3));
    EXPECT_FALSE(IsCutInsideChar(text, 100));  // stops at the text's end
    EXPECT_FALSE(IsCutInsideChar("", 5));

    // A 3-byte field would have room for "a" and the lead byte, but copying stops before the
    // character it would split and returns 1. A 10-byte field takes all 4 bytes.
    char field[3];
    EXPECT_EQ(CopyTextBounded(field, text), 1u);
    EXPECT_STREQ(field, "a");
    char wide[10];
    EXPECT_EQ(CopyTextBounded(wide, text), 4u);
    EXPECT_EQ(std::string(wide), text);
}

TEST(Helpers, DatesAndTimes)
{
    // Two-digit years 70 and 98 land in the 1900s and 69 in the 2000s. A non-numeric year reads as
    // 2000, with month 0 and day 5. A bare year leaves month and day at 0, and the hour always
    // stays 0.
    struct Case {
        const char* text;
        int a, b, c;
    } dates[] = {
        {"2003/04/15", 2003, 4, 15}, {"98.12.31", 1998, 12, 31}, {"69-1-1", 2069, 1, 1},
        {"70/1/1", 1970, 1, 1},      {"x/5/6", 2000, 0, 5},      {"2003", 2003, 0, 0},
    };
    for (const auto& d : dates) {
        const SystemTime date = ParseDate(d.text);
        EXPECT_EQ(date.Year, d.a) << d.text;
        EXPECT_EQ(date.Month, d.b) << d.text;
        EXPECT_EQ(date.Day, d.c) << d.text;
        EXPECT_EQ(date.Hour, 0);
    }
    // ParseTime fills only the time fields; the year and the other date fields stay 0.
    const SystemTime time = ParseTime("13:05:09");
    EXPECT_EQ(time.Hour, 13);
    EXPECT_EQ(time.Minute, 5);
    EXPECT_EQ(time.Second, 9);
    EXPECT_EQ(time.Year, 0);
    // A run far longer than the 255-byte buffer is read from its first digits, safely.
    const SystemTime longRun = ParseTime(std::string(1000, '9') + ":1:2");
    EXPECT_EQ(longRun.Minute, 1);
    EXPECT_EQ(longRun.Second, 2);
}

}  // namespace
