// The property dialog's texts in both languages, from header values.
#include "viewer/window/model/PropertyTexts.h"

#include "platform/system/CodePage932.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Converts each of the kPropertyRowCount texts from code page 932 to UTF-8, row by row, so that
// the expected texts can be written as UTF-8 literals.
TPropertyTexts InUtf8(const TPropertyTexts& texts)
{
    TPropertyTexts converted;
    for (std::size_t row = 0; row < kPropertyRowCount; ++row)
        converted[row] = platform::Cp932ToUtf8(texts[row]);
    return converted;
}

// The header is value-initialised, so every field not set here is zero, and each text field holds
// zeros after the terminator strcpy writes. The numbers are chosen to show how values are
// formatted: Diameter 70 reads "70.0mm", RecStart 12.5 reads "12.500m", MagDec -7.25 reads "-7.3"
// and EncPrec 0.25 reads "0.250mm".
tagMoxImageHeader SampleHeader()
{
    tagMoxImageHeader header{};
    std::strcpy(header.Date, "99/03/15");
    std::strcpy(header.Time, "10:20:30");
    std::strcpy(header.Locality, "\x92n\x96\xbc-A");  // 地名-A
    std::strcpy(header.Boring, "B-12");
    std::strcpy(header.OpName, "Suzuki");
    header.Diameter = 70;
    header.RecStart = 12.5;
    header.RecEnd = 57.318;
    header.ProbeDir = 45;
    header.ProbeInc = -3;
    header.MagDec = -7.25;
    header.MagInc = 49.5;
    header.DirCtrlMode = 0;
    header.ScanDir = 1;
    header.ExpandMode = 0;
    header.Span = 2;
    header.EncPrec = 0.25;
    header.PixelLine = 720;
    return header;
}

// Language 17 selects the Japanese texts. Captions and values come back in code page 932, so they
// are converted before they are compared.
TEST(PropertyTexts, Japanese)
{
    EXPECT_EQ(platform::Cp932ToUtf8(PropertyWindowCaption(17)), "画像のﾌﾟﾛﾊﾟﾃｨ");
    const TPropertyTexts captions = {
        "日付",         "時間",         "地名",       "孔番",       "ｵﾍﾟﾚｰﾀ名",   "孔径",
        "記録開始深度", "記録終了深度", "ﾌﾟﾛｰﾌﾞ方位", "ﾌﾟﾛｰﾌﾞ傾斜", "地磁気偏角", "地磁気伏角",
        "方位制御ﾓｰﾄﾞ", "ｽｷｬﾝ方向",     "展開ﾓｰﾄﾞ",   "ｽﾊﾟﾝ",       "ｴﾝｺｰﾀﾞ精度", "ﾋﾟｸｾﾙ/ﾗｲﾝ"};
    EXPECT_EQ(InUtf8(PropertyCaptions(17)), captions);
    const TPropertyTexts values = {"99/03/15", "10:20:30", "地名-A",       "B-12",     "Suzuki",
                                   "70.0mm",   "12.500m",  "57.318m",      "45度",     "-3度",
                                   "-7.3度",   "49.5度",   "ｺﾝﾊﾟｽ",        "孔底方向", "360度",
                                   "2",        "0.250mm",  "720 ﾋﾟｸｾﾙ/ﾗｲﾝ"};
    // With the sample's codes, DirCtrlMode 0, ScanDir 1 and ExpandMode 0 read as compass, toward
    // the hole bottom, and 360 degrees.
    EXPECT_EQ(InUtf8(PropertyValues(SampleHeader(), 17)), values);
}

TEST(PropertyTexts, EnglishForEveryOtherLanguage)
{
    // The English captions are compared as they come back, without conversion, because each of
    // them is plain ASCII.
    const TPropertyTexts captions = {
        "Date",           "Time",           "Locality",     "B. No.",     "Oparator",
        "Diameter",       "Rec. start",     "Rec. end",     "Probe dir.", "Probe inc.",
        "Magnetic. dec.", "Magnetic. inc.", "Dir. Control", "Scan dir.",  "Projection mode",
        "Span",           "Enc. prec.",     "Pixel/Line"};
    const TPropertyTexts values = {
        "99/03/15", "10:20:30",  "地名-A",    "B-12",    "Suzuki",    "70.0mm",
        "12.500m",  "57.318m",   "45(deg)",   "-3(deg)", "-7.3(deg)", "49.5(deg)",
        "Compass",  "Scan down", "360degree", "2",       "0.250mm",   "720 Pixel/Line"};
    // Languages 9, 0, 1041 and -1 all get the English texts. The values are still converted,
    // because Locality passes on the header's own code page 932 bytes.
    for (int language : {9, 0, 1041, -1}) {
        EXPECT_EQ(PropertyWindowCaption(language), "Image Property");
        EXPECT_EQ(PropertyCaptions(language), captions) << language;
        EXPECT_EQ(InUtf8(PropertyValues(SampleHeader(), language)), values) << language;
    }
}

TEST(PropertyTexts, CodedFields)
{
    // These are the row indices of direction control, scan direction and projection mode, in the
    // order the captions are listed.
    constexpr std::size_t kDirCtrl = 12, kScanDir = 13, kExpand = 14;
    // Any DirCtrlMode other than 0 reads as gravity ball (5, 1 and -1 are tried). Any ScanDir
    // other than 1 reads as scan up (-1, 0 and 2 are tried). An ExpandMode outside 0 to 4 reads as
    // unknown (7, -1 and 5 are tried), and 1 to 4 give 180 degrees toward N, E, S and W.
    const struct {
        int dirCtrlMode, scanDir, expandMode;
        const char* english[3];
        const char* japanese[3];
    } cases[] = {
        {5, -1, 7, {"Grav. Ball", "Scan up", "Unknown"}, {"重力ﾎﾞｰﾙ", "孔口方向", "不明"}},
        {1, 0, -1, {"Grav. Ball", "Scan up", "Unknown"}, {"重力ﾎﾞｰﾙ", "孔口方向", "不明"}},
        {-1, 2, 5, {"Grav. Ball", "Scan up", "Unknown"}, {"重力ﾎﾞｰﾙ", "孔口方向", "不明"}},
        {0, 1, 1, {"Compass", "Scan down", "180degree(N)"}, {"ｺﾝﾊﾟｽ", "孔底方向", "180度(N)"}},
        {0, 1, 2, {"Compass", "Scan down", "180degree(E)"}, {"ｺﾝﾊﾟｽ", "孔底方向", "180度(E)"}},
        {0, 1, 3, {"Compass", "Scan down", "180degree(S)"}, {"ｺﾝﾊﾟｽ", "孔底方向", "180度(S)"}},
        {0, 1, 4, {"Compass", "Scan down", "180degree(W)"}, {"ｺﾝﾊﾟｽ", "孔底方向", "180度(W)"}},
    };
    for (const auto& row : cases) {
        tagMoxImageHeader header = SampleHeader();
        header.DirCtrlMode = row.dirCtrlMode;
        header.ScanDir = row.scanDir;
        header.ExpandMode = row.expandMode;
        const TPropertyTexts english = PropertyValues(header, 9);
        const TPropertyTexts japanese = InUtf8(PropertyValues(header, 17));
        const std::size_t rows[] = {kDirCtrl, kScanDir, kExpand};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(english[rows[i]], row.english[i]) << row.expandMode;
            EXPECT_EQ(japanese[rows[i]], row.japanese[i]) << row.expandMode;
        }
    }
}

// A header from a file may fill a text field to its end without a NUL.
TEST(PropertyTexts, TextsStopAtTheirFieldsEnd)
{
    tagMoxImageHeader header = SampleHeader();
    // memset fills each whole field with no terminator. The expected strings are exactly sizeof
    // the field long, so a value that ran on into the next field would fail the comparison.
    std::memset(header.Date, '1', sizeof header.Date);
    std::memset(header.OpName, 'x', sizeof header.OpName);
    std::memset(header.Boring, 'b', sizeof header.Boring);
    const TPropertyTexts values = PropertyValues(header, 9);
    EXPECT_EQ(values[0], std::string(sizeof header.Date, '1'));
    EXPECT_EQ(values[3], std::string(sizeof header.Boring, 'b'));
    EXPECT_EQ(values[4], std::string(sizeof header.OpName, 'x'));
}

}  // namespace
