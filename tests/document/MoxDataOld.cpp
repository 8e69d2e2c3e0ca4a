/*
 * Tests RMoxDataOLD, the reader for the older data file format. Such a file holds a signature
 * line, four title lines, then tagged blocks such as @DIA@, @DEPTH@ ... @DEND@, @DIR@ ... @DIREND@
 * and @DATA@ whose lines are comma-separated. MxkFile builds such files with a chosen line end and
 * pads them past the minimum size. Loaded parses the bytes with LoadBytes, and the tests read the
 * results through the count and Get* accessors and the public depth, diameter and title fields.
 * The static helpers ReadLine, ParseStrikeDip and PlaneWindow are called directly.
 */
#include "viewer/document/MoxDataOld.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An older data file: the signature, four titles, the given blocks, padded past the minimum size.
std::string MxkFile(const std::string& blocks, const char* lineEnd = "\r\n")
{
    std::string text = std::string("MOXS Ver3.1 DATA FILE") + lineEnd + "Locality" + lineEnd + "Hole-1" + lineEnd +
                       "t3" + lineEnd + "t4" + lineEnd;
    std::string body = blocks;
    // Every LF in the blocks becomes lineEnd. Moving past the inserted text keeps the search from
    // finding the LF of a CR LF it has just written, which would loop forever.
    for (std::size_t at = 0; (at = body.find('\n', at)) != std::string::npos;) {
        body.replace(at, 1, lineEnd);
        at += std::strlen(lineEnd);
    }
    text += body;
    // The line of 160 semicolons keeps every built file longer than 160 bytes; a file of exactly
    // 160 bytes is refused.
    text += std::string(lineEnd) + std::string(160, ';') + lineEnd;
    return text;
}

// Expects LoadBytes to succeed and returns the parsed object by value.
RMoxDataOLD Loaded(const std::string& bytes)
{
    RMoxDataOLD data;
    int code = 0;
    EXPECT_TRUE(data.LoadBytes(bytes, &code));
    return data;
}

tagMxkAttribute Attribute(const RMoxDataOLD& data, int index)
{
    // The row starts zeroed, so a failed GetAttribute leaves known values.
    tagMxkAttribute row{};
    EXPECT_TRUE(data.GetAttribute(row, index));
    return row;
}

TEST(MoxDataOld, FileWithoutTagsHasDefaults)
{
    const auto data = Loaded(MxkFile(""));
    // All four lists are empty, which the summed counts check at once. Without a @DIA@ block the
    // diameter is 70 and both depths are 0.
    EXPECT_EQ(data.GetDirectionCount() + data.GetDepthPairCount() + data.GetWidthCount() + data.GetAttributeCount(), 0);
    EXPECT_EQ(data.StartDepth, 0.0);
    EXPECT_EQ(data.EndDepth, 0.0);
    EXPECT_EQ(data.Diameter, 70.0);
    EXPECT_STREQ(data.Titles.Title1, "Locality");
    EXPECT_STREQ(data.Titles.Title2, "Hole-1");
}

TEST(MoxDataOld, RefusesShortOrUnsignedFiles)
{
    RMoxDataOLD data;
    int code = 0;
    std::string exact160 = MxkFile("").substr(0, 160);
    // These 160 bytes start with the valid signature, yet they are refused as not an older data
    // file, so the length alone decides here.
    EXPECT_FALSE(data.LoadBytes(exact160, &code));
    EXPECT_EQ(code, RMoxDataOLD::NotOlderDataFile);
    std::string wrong = MxkFile("");
    // Index 20 is the last letter of the signature, and changing its case is enough for the file
    // to be refused.
    wrong[20] = 'e';
    code = 0;
    EXPECT_FALSE(data.LoadBytes(wrong, &code));
    EXPECT_EQ(code, RMoxDataOLD::NotOlderDataFile);
}

TEST(MoxDataOld, LoadChecksTheFile)
{
    const auto folder = std::filesystem::temp_directory_path() / ("mxk-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "a.MXK";
    std::ofstream(file, std::ios::binary) << MxkFile("@DIA@\n66\n");
    RMoxDataOLD data;
    int code = 0;
    // Load reads the named file and keeps its path for GetPath; the @DIA@ block sets the diameter
    // to 66.
    EXPECT_TRUE(data.Load(file.string(), &code));
    EXPECT_EQ(data.Diameter, 66.0);
    EXPECT_EQ(data.GetPath(), file.string());
    EXPECT_FALSE(data.Load((folder / "missing.MXK").string(), &code));
    EXPECT_EQ(code, RMoxDataOLD::CannotOpen);
    const auto fifo = folder / "pipe.MXK";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    code = 0;
    // A fifo is refused with CannotOpen, the same code as a missing file, and Load returns instead
    // of waiting for a writer.
    EXPECT_FALSE(data.Load(fifo.string(), &code));
    EXPECT_EQ(code, RMoxDataOLD::CannotOpen);
    std::filesystem::remove_all(folder);
}

TEST(MoxDataOld, DepthBlockGivesRangeAndPairs)
{
    // S and E set the start and end depth, and each A line with two values adds a recorded/true
    // depth pair. "A,30" with one value and the unknown "x" add nothing, and the A line after
    // @DEND@ is outside the block, so two pairs remain.
    const auto data = Loaded(MxkFile("@DEPTH@\nS,1.5\nE,50\nA,10,10.2\nA,20,20.5\nx\nA,30\n@DEND@\nA,40,41\n"));
    EXPECT_EQ(data.StartDepth, 1.5);
    EXPECT_EQ(data.EndDepth, 50.0);
    ASSERT_EQ(data.GetDepthPairCount(), 2);
    tagMxkDepthPair pair{};
    ASSERT_TRUE(data.GetDepthPair(pair, 1));
    EXPECT_EQ(pair.RecDepth, 20.0);
    EXPECT_EQ(pair.TrueDepth, 20.5);
    EXPECT_FALSE(data.GetDepthPair(pair, 2));

    // An E line after an A line is ignored, so the end depth stays 0 while the pair still counts;
    // the order inside the block matters.
    const auto late = Loaded(MxkFile("@DEPTH@\nS,1.5\nA,10,10.2\nE,50\n@DEND@\n"));
    EXPECT_EQ(late.EndDepth, 0.0);
    EXPECT_EQ(late.GetDepthPairCount(), 1);
}

TEST(MoxDataOld, LineEndsAndColumns)
{
    for (const char* end : {"\r\n", "\n", "\r"}) {
        // The second row reads 20, 50 and -70 even though empty fields lie between the values.
        // "1,2" has too few values and adds no row. Every line-end style must give the same two
        // rows.
        const auto data = Loaded(MxkFile("@DIR@\n10,45,-80\n,,20,,50,-70\n1,2\n@DIREND@\n", end));
        ASSERT_EQ(data.GetDirectionCount(), 2) << "line end " << int(end[0]);
        tagMxkDirection second{};
        ASSERT_TRUE(data.GetDirection(second, 1));
        EXPECT_EQ(second.Depth, 20.0);
        EXPECT_EQ(second.Direction, 50.0);
        EXPECT_EQ(second.Inclination, -70.0);
    }
    std::string line;
    // ReadLine returns the offset just past the line and its end. Here that is 3, past the first
    // CR LF only; the second CR LF is not swallowed.
    EXPECT_EQ(RMoxDataOLD::ReadLine("a\r\n\r\nb\n", 0, line), 3u);
    EXPECT_EQ(RMoxDataOLD::ReadLine("a\n\nb\n", 0, line), 3u);  // the empty line is swallowed
    // With no line end, the result is 0 and the line is empty.
    EXPECT_EQ(RMoxDataOLD::ReadLine("last", 0, line), 0u);
    EXPECT_EQ(line, "");
    // A double-byte character's second byte never ends a line; a lead byte at the end ends it.
    EXPECT_EQ(RMoxDataOLD::ReadLine("\x82\n\n", 0, line), 3u);
    // The LF is taken as the second byte after 0x82, so the line keeps both bytes and ends at the
    // next LF, offset 3.
    EXPECT_EQ(line, "\x82\n");
    EXPECT_EQ(RMoxDataOLD::ReadLine("ab\x82", 0, line), 0u);
    // The offset 301 counts all 300 bytes and the LF, while the text kept is cut to
    // MaximumLineLength.
    EXPECT_EQ(RMoxDataOLD::ReadLine(std::string(300, 'x') + "\n", 0, line), 301u);
    EXPECT_EQ(line.size(), RMoxDataOLD::MaximumLineLength);
}

TEST(MoxDataOld, StrikeDipTexts)
{
    struct Case {
        const char* text;
        int strike;
        int dip;
    };
    // Both outputs start at 99, so every expected value must have been written by the parser. The
    // cases show that a W strike is negative and an E strike positive, that lower-case letters
    // read like capitals, that LEVEL gives dip 0, and that an angle past 90 or an oversized number
    // gives strike 0. The sign of the dip depends on the strike side together with the dip side:
    // "N 30W 45S" gives -45 but "N 30W 45N" gives 45.
    const Case cases[] = {
        {"N 30W 45S", -30, -45}, {"N 30E 45S", 30, 45}, {"EW 60N", 90, -60}, {"N 10E LEVEL", 10, 0},
        {"NS V", 0, -90},        {"LEVEL", 0, 0},       {"n 30e 45s", 30, 45}, {"N 95E 30S", 0, 30},
        {"N 30E", 0, 30},        {"WE 20E", -90, 20},   {"N 30W 45N", -30, 45}, {"N 12345678E 1", 0, -1},
    };
    for (const auto& c : cases) {
        int strike = 99;
        int dip = 99;
        RMoxDataOLD::ParseStrikeDip(c.text, strike, dip);
        EXPECT_EQ(strike, c.strike) << c.text;
        EXPECT_EQ(dip, c.dip) << c.text;
    }
}

TEST(MoxDataOld, PlaneWindowInVerticalHole)
{
    double lower = 0;
    double upper = 0;
    bool parallel = false;
    // With 0 and -90 as the first two arguments the hole is vertical. A plane dipping 89 lies
    // nearly along it and is flagged parallel.
    RMoxDataOLD::PlaneWindow(0, -90, 30, 89, 70.0, lower, upper, parallel);
    EXPECT_TRUE(parallel);
    RMoxDataOLD::PlaneWindow(0, -90, 30, 45, 70.0, lower, upper, parallel);
    EXPECT_FALSE(parallel);
    // At a dip of 45 the plane's trace along the hole covers the diameter times tan 45, which is
    // 70, so the window is half of that on each side: -35 to 35.
    EXPECT_NEAR(lower, -35.0, 0.01);
    EXPECT_NEAR(upper, 35.0, 0.01);
    // A plane across a hole drilled along it: no window, no division by zero.
    RMoxDataOLD::PlaneWindow(0, -90, 0, 0, 70.0, lower, upper, parallel);
    EXPECT_NEAR(lower, 0.0, 1e-3);
    EXPECT_NEAR(upper, 0.0, 1e-3);
    RMoxDataOLD::PlaneWindow(0, 0, 0, 0, 70.0, lower, upper, parallel);
    // With all four angles 0 only finiteness is checked, not the values.
    EXPECT_FALSE(std::isnan(lower) || std::isnan(upper));
}

TEST(MoxDataOld, WidthsLinkToDirectlyFollowingRows)
{
    // A W line links to an A line only when the A line comes directly after it, so row 0 and width
    // 0 link to each other. The "x" line separates the second pair, so both stay at -1. "W,9,1,9"
    // has too few values to make a width, so only two widths exist and the last A row is unlinked.
    const auto data = Loaded(MxkFile("@DATA@\n"
                                     "W,5.0,0,5.1,270,2.5\n"
                                     "A,5.05,30,45,1,2.5,0,0,0\n"
                                     "W,8.0,0,8.1,90,3.0\n"
                                     "x\n"
                                     "A,8.05,30,45,1,3.0,0,0,0\n"
                                     "W,9,1,9\n"
                                     "A,9.05,30,45,1,9,0,0,0\n"));
    ASSERT_EQ(data.GetWidthCount(), 2);
    ASSERT_EQ(data.GetAttributeCount(), 3);
    tagMxkWidth width{};
    ASSERT_TRUE(data.GetWidth(width, 0));
    EXPECT_EQ(width.LinkedAttribute, 0);
    EXPECT_EQ(width.Angle2, 270);
    EXPECT_EQ(Attribute(data, 0).LinkedWidth, 0);
    ASSERT_TRUE(data.GetWidth(width, 1));
    EXPECT_EQ(width.LinkedAttribute, -1);
    EXPECT_EQ(Attribute(data, 1).LinkedWidth, -1);
    EXPECT_EQ(Attribute(data, 2).LinkedWidth, -1);  // the short W line set the state only
    EXPECT_FALSE(data.GetWidth(width, 2));
}

TEST(MoxDataOld, DataLinesGiveLabelAngles)
{
    struct Case {
        const char* what;
        const char* blocks;
        std::vector<int> labels;
    };
    // Each case lists the LabelAngle expected for each A row in order. A row matched by a D line
    // takes the D line's second value, and an unmatched row shows 359. The cases show that strike
    // and dip must agree ("45SE" matches but "40SE" does not) and that a depth inside the plane's
    // window is accepted only when the depth block gives an end depth; otherwise the depths must
    // be equal. Where strikes differ, the D line goes to the row with the nearer strike.
    const Case cases[] = {
        {"plane within its window", "@DEPTH@\nS,0\nE,50\n@DEND@\n@DATA@\nA,10.00,30,45,1,0,0,0,0\nD,10.02,120,N30E 45SE\n",
         {120}},
        {"another dip", "@DEPTH@\nS,0\nE,50\n@DEND@\n@DATA@\nA,10.00,30,45,1,0,0,0,0\nD,10.02,120,N30E 40SE\n", {359}},
        {"no end depth", "@DATA@\nA,10.00,30,45,1,0,0,0,0\nD,10.02,120,N30E 45SE\n", {359}},
        {"horizontal, first then second",
         "@DEPTH@\nS,0\nE,50\n@DEND@\n@DATA@\nA,4,0,0,1,0,0,0,0\nA,4,0,0,1,0,0,0,0\nD,4.3,11,LEVEL\nD,4.3,22,LEVEL\n",
         {11, 22}},
        {"horizontal without end depth needs the exact depth",
         "@DATA@\nA,4,0,0,1,0,0,0,0\nA,5,0,0,1,0,0,0,0\nD,4.3,11,LEVEL\nD,5,22,LEVEL\n", {359, 22}},
        {"parallel to the hole", "@DATA@\nA,6,-60,89,1,0,0,0,0\nA,6,30,89,1,0,0,0,0\nD,6,7,N30E 89SE\n", {359, 7}},
        {"parallel, nearest strike", "@DATA@\nA,6,-60,89,1,0,0,0,0\nA,6,20,89,1,0,0,0,0\nD,6,7,N30E 89SE\n", {359, 7}},
    };
    for (const auto& c : cases) {
        const auto data = Loaded(MxkFile(c.blocks));
        ASSERT_EQ(data.GetAttributeCount(), static_cast<int>(c.labels.size())) << c.what;
        for (std::size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(Attribute(data, static_cast<int>(i)).LabelAngle, c.labels[i]) << c.what << " row " << i;
    }
}

TEST(MoxDataOld, TitlesAreCutToTheirFields)
{
    const std::string longTitle(40, 'L');
    // The first title is 40 bytes and the third is five two-byte characters. The 200 semicolons on
    // their own take the file past the minimum size.
    std::string bytes = "MOXS Ver3.1 DATA FILE\r\n" + longTitle + "\r\nb\r\n\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\r\nd\r\n" +
                        std::string(200, ';') + "\r\n";
    const auto data = Loaded(bytes);
    // The first title keeps its first 31 bytes.
    EXPECT_EQ(std::string(data.Titles.Title1), std::string(31, 'L'));
    EXPECT_EQ(std::string(data.Titles.Title3).size(), 8u);  // four whole characters of five
}

}  // namespace
