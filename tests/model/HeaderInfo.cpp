/*
 * Checks how header fields become the texts of the info panel and of the "more" list: long text is
 * cut to fit, two-digit years get a century, colour offsets get a sign, depths get three decimals,
 * and control bytes or missing terminators are handled. SampleHeader builds one filled header. The
 * panel, damage and list tests start from it and change single fields. FloatPicture's FormatFloat
 * is checked here with the "0.000" picture that the depth texts use.
 */
#include "viewer/window/model/HeaderInfo.h"

#include <gtest/gtest.h>

#include <cstring>

#include "viewer/window/model/FloatPicture.h"

namespace {

const std::string kNichi = "\x93\xfa";  // a double-byte character of code page 932

// Text of up to 18 bytes is shown whole; longer text keeps at most 16 bytes plus "..", and the cut
// moves back to a character boundary so a double-byte character is never halved.
TEST(HeaderInfo, PanelTextCutNeverSplitsACharacter)
{
    struct Row {
        std::string text, shown;
    };
    const Row rows[] = {
        {std::string(18, 'a'), std::string(18, 'a')},
        {std::string(19, 'a'), std::string(16, 'a') + ".."},
        // Byte 16 would be the second half of a character: 15 bytes are kept.
        {std::string(15, 'a') + kNichi + "bc", std::string(15, 'a') + ".."},
        {std::string(14, 'a') + kNichi + "bcd", std::string(14, 'a') + kNichi + ".."},
        // Lead-byte values in trail position: the walk goes by characters, not by bytes.
        {"\x93\x93\x93\x93\x93\x93\x93\x93\x93\x93\x93\x93\x93\x93\x93\x93xyz",
         "\x93\x93\x93\x93\x93\x93\x93\x93\x93\x93\x93\x93\x93\x93\x93\x93.."},
        {"", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FitPanelText(r.text), r.shown) << r.text;
}

TEST(HeaderInfo, CenturyRule)
{
    struct Row {
        const char* date;
        const char* shown;
    };
    // Years 00 to 69 get "20" and 70 to 99 get "19", so 69 gives 2069 and 70 gives 1970.
    const Row rows[] = {{"69/12/31", "2069/12/31"}, {"70/01/01", "1970/01/01"},
                        {"05/12/01", "2005/12/01"}, {"99/01/01", "1999/01/01"}};
    for (const Row& r : rows)
        EXPECT_EQ(FourDigitYearDate(r.date), r.shown);
}

TEST(HeaderInfo, SignedOffsets)
{
    EXPECT_EQ(SignedOffsetText(0), "0");
    EXPECT_EQ(SignedOffsetText(5), "+5");
    EXPECT_EQ(SignedOffsetText(1), "+1");
    EXPECT_EQ(SignedOffsetText(-3), "-3");
}

TEST(HeaderInfo, FixedThreeDecimals)
{
    struct Row {
        double value;
        const char* text;
    };
    // Halves round away from zero at the third decimal: 12.3455 gives 12.346, 999.9995 carries to
    // 1000.000, and -0.0004 rounds to zero and shows no minus sign.
    const Row rows[] = {{12.345, "12.345"},   {20.0, "20.000"},      {12.3455, "12.346"},
                        {0.0005, "0.001"},    {-0.0004, "0.000"},    {-1.25, "-1.250"},
                        {999.9995, "1000.000"}, {1e-20, "0.000"},    {123456.789, "123456.789"},
                        {0.0, "0.000"}};
    for (const Row& r : rows)
        EXPECT_EQ(FormatFloat("0.000", r.value), r.text) << r.value;
}

tagMoxImageHeader SampleHeader()
{
    tagMoxImageHeader header = DefaultMoxImageHeader();
    std::strcpy(header.Date, "05/12/01");
    std::strcpy(header.Time, "10:20:30");
    // This locality is 24 bytes: "Kita", the two-byte character and 18 bytes of "Ward long
    // locality".
    const std::string locality = "Kita" + kNichi + "Ward long locality";
    std::strcpy(header.Locality, locality.c_str());
    std::strcpy(header.Boring, "B-12");
    header.RecStart = 12.345;
    header.RecEnd = 20.0;
    header.OffsetR = 5;
    header.OffsetG = 0;
    header.OffsetB = -3;
    return header;
}

TEST(HeaderInfo, PanelTextsOfAHeader)
{
    const THeaderInfoTexts texts = HeaderInfoTexts(SampleHeader());
    EXPECT_EQ(texts.LocalityHint, "Kita" + kNichi + "Ward long locality");
    // The cut keeps "Kita", the character and "Ward long ", which is 4 + 2 + 10 = 16 bytes, then
    // adds "..".
    EXPECT_EQ(texts.Locality, "Kita" + kNichi + "Ward long ..");
    EXPECT_EQ(texts.Boring, "B-12");
    EXPECT_EQ(texts.BoringHint, "B-12");
    EXPECT_EQ(texts.Date, "2005/12/01");
    EXPECT_EQ(texts.Time, "10:20:30");
    // The depth text joins RecStart and RecEnd, each with three decimals and "m", by " -> ".
    EXPECT_EQ(texts.Depth, "12.345m -> 20.000m");
    EXPECT_EQ(texts.Red, "+5");
    EXPECT_EQ(texts.Green, "0");
    EXPECT_EQ(texts.Blue, "-3");
}

TEST(HeaderInfo, UnterminatedFieldsStayInsideTheirBytes)
{
    tagMoxImageHeader header = SampleHeader();
    // With no terminator in the field, the text stops at the field's own size: the hint is 129
    // bytes of 'L', and the date is nine '8' bytes after "19".
    std::memset(header.Locality, 'L', sizeof header.Locality);
    std::memset(header.Date, '8', sizeof header.Date);
    const THeaderInfoTexts texts = HeaderInfoTexts(header);
    EXPECT_EQ(texts.LocalityHint, std::string(129, 'L'));
    EXPECT_EQ(texts.Date, "19" + std::string(9, '8'));
}

TEST(HeaderInfo, DamagedFieldsShowOnOneRow)
{
    tagMoxImageHeader header = SampleHeader();
    // Nine bytes copy the eight characters and their terminator; "\r" and "\n" each become one
    // space.
    std::memcpy(header.Time, "13:45\r\n1", 9);
    std::strcpy(header.Date, "05/\n2/01");
    std::strcpy(header.Locality, "Kita\nWard\tlong locality");
    // The control bytes 0x01 and 0x7f become spaces, and the double-byte character stays whole.
    std::strcpy(header.Boring, ("B\x01" + kNichi + "\x7f").c_str());
    const THeaderInfoTexts texts = HeaderInfoTexts(header);
    EXPECT_EQ(texts.Time, "13:45  1");
    EXPECT_EQ(texts.Date, "2005/ 2/01");
    EXPECT_EQ(texts.Locality, "Kita Ward long l..");
    EXPECT_EQ(texts.Boring, "B " + kNichi + " ");
    // The hint keeps the field as stored.
    EXPECT_EQ(texts.LocalityHint, "Kita\nWard\tlong locality");
}

TEST(HeaderInfo, MoreListRow)
{
    const TMoreListRow row = MoreListRow("HOLE1.MOX", SampleHeader());
    EXPECT_EQ(row.FileName, "HOLE1.MOX");
    // The list row holds the whole locality, not the panel's cut text.
    EXPECT_EQ(row.Locality, "Kita" + kNichi + "Ward long locality");
    EXPECT_EQ(row.Boring, "B-12");
    EXPECT_EQ(row.Depth, "12.345m -> 20.000m");
}

}  // namespace
