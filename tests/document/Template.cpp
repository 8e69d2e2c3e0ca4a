/*
 * Tests the template model, in which a TMoxTemplate owns columns (TMoxTemplItems) that hold
 * tagMoxItem entries. It also covers the built-in standard template for each language and
 * TMoxTemplateFile, which reads and writes the marker-delimited text format and the fixed-size
 * binary attribute images. Text and attribute files go through a fixture that gives each test its
 * own temporary folder and a language object set to 9. Round trips show which values survive: long
 * texts are cut, colors collapse to palette numbers, and attribute images hold only a fixed number
 * of entries.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "viewer/document/Language.h"
#include "viewer/document/MoxTemplate.h"
#include "viewer/document/StandardTemplate.h"
#include "viewer/document/TemplateFile.h"

namespace {

namespace fs = std::filesystem;

// Gathers each item's Name, or ShortName when asked, in column order, so a whole column can be
// compared as one vector.
std::vector<std::string> Names(const TMoxTemplItems& column, bool shortNames = false)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < column.Count(); ++i)
        names.push_back(shortNames ? column.Item(i)->ShortName : column.Item(i)->Name);
    return names;
}

TEST(TemplateModel, DefaultsAndBoundaries)
{
    TMoxTemplate templ;
    EXPECT_EQ(templ.Version(), 402);
    EXPECT_EQ(templ.GetEnableAzimuth(), 1);
    EXPECT_EQ(templ.GetMeasureDepth(), 0);
    EXPECT_EQ(templ.GetDepthAdjust(), 0);
    EXPECT_EQ(templ.Title(), "");
    EXPECT_EQ(templ.ColumnCount(), 0u);
    // Out-of-range column lookups return null, and adding a null column is ignored.
    EXPECT_EQ(templ.GetColumn(0), nullptr);
    templ.AddColumn(nullptr);
    EXPECT_EQ(templ.ColumnCount(), 0u);

    TMoxTemplItems column;
    const tagMoxItem a = MakeMoxItem("a", "a", 0), b = MakeMoxItem("b", "b", 0),
                     c = MakeMoxItem("c", "c", 0), z = MakeMoxItem("z", "z", 0);
    EXPECT_FALSE(column.Add(nullptr));
    column.Add(&a);
    column.Add(&b);
    column.Add(&c);
    EXPECT_TRUE(column.Insert(0, &z));
    EXPECT_EQ(Names(column), (std::vector<std::string>{"z", "a", "b", "c"}));
    // The column is z a b c, so Replace at index 4, equal to the count, appends. Index 5 is then
    // the count, so Delete(5) and Swap(0,5) fail, as do Insert and Replace at 6. Swap(0,4) gives a
    // a b c z, and Delete(1) leaves a b c z.
    EXPECT_TRUE(column.Replace(4, &a));  // at count: appends
    EXPECT_EQ(column.Count(), 5u);
    EXPECT_FALSE(column.Delete(5));
    EXPECT_FALSE(column.Insert(6, &a));
    EXPECT_FALSE(column.Replace(6, &a));
    EXPECT_FALSE(column.Swap(0, 5));
    EXPECT_TRUE(column.Swap(0, 4));
    EXPECT_TRUE(column.Delete(1));
    EXPECT_EQ(Names(column), (std::vector<std::string>{"a", "b", "c", "z"}));
    EXPECT_EQ(column.Item(4), nullptr);
}

TEST(TemplateModel, CopiesAreDeep)
{
    TMoxTemplate source;
    BuildStandardTemplate(source, 9);
    // The copy must not share columns with the source: replacing item 0 of the copy's column 3
    // leaves the source's item unchanged.
    TMoxTemplate copy = source;
    const tagMoxItem changed = MakeMoxItem("changed", "chg", 3);
    copy.GetColumn(3)->Replace(0, &changed);
    EXPECT_STREQ(source.GetColumn(3)->Item(0)->Name, "Primary structure");
    EXPECT_STREQ(copy.GetColumn(3)->Item(0)->Name, "changed");
}

TEST(TemplateModel, BoundedTextCopies)
{
    TMoxTemplate templ;
    // The four-byte title buffer could hold "ab", one more byte and a terminator, yet only "ab"
    // comes back, so the two trailing bytes are copied or dropped together. GetTitle returns the
    // version given to SetTitle.
    templ.SetTitle("ab\x82\xA0", 401);
    char title[4];
    EXPECT_EQ(templ.GetTitle(title, sizeof title), 401);
    EXPECT_STREQ(title, "ab");
    TMoxTemplItems column;
    column.Set("Name", "TAG", 3);
    char name[3], tag[10];
    // Get returns the column type and copies into each buffer only what fits with a terminator, so
    // a three-byte buffer yields "Na".
    EXPECT_EQ(column.Get(name, sizeof name, tag, sizeof tag), 3);
    EXPECT_STREQ(name, "Na");
    EXPECT_STREQ(tag, "TAG");
}

TEST(StandardTemplate, EnglishTermsAndColumns)
{
    TMoxTemplate templ;
    EXPECT_EQ(BuildStandardTemplate(templ, 9), 1);
    EXPECT_EQ(templ.Title(), "Standerd Template");
    EXPECT_EQ(templ.Version(), 402);
    ASSERT_EQ(templ.ColumnCount(), 8u);
    const char* tags[] = {"REC_DEPTH", "ADJ_DEPTH", "REC_STR_DIP", "ATR_SORT",
                          "REC_WIDTH", "ATR_FORM", "ATR_CONDITION", "ATR_REMARK"};
    const std::int32_t types[] = {1, 1, 5, 3, 2, 4, 4, 4};
    // Only the attribute columns (3, 5, 6, 7) carry items; the depth, dip and width columns are
    // empty.
    const std::size_t counts[] = {0, 0, 0, 5, 0, 8, 5, 11};
    for (std::size_t c = 0; c < 8; ++c) {
        const TMoxTemplItems& column = *templ.GetColumn(c);
        EXPECT_EQ(column.GetTag(), tags[c]);
        EXPECT_EQ(column.GetType(), types[c]);
        EXPECT_EQ(column.Count(), counts[c]) << c;
        for (std::size_t i = 0; i < column.Count(); ++i) {
            EXPECT_EQ(column.Item(i)->Style, 0);
            EXPECT_EQ(column.Item(i)->Width, 1);
            EXPECT_EQ(column.Item(i)->Color, 0);
        }
    }
    EXPECT_EQ(templ.GetColumn(0)->GetName(), "Rec. Depth");
    EXPECT_EQ(Names(*templ.GetColumn(3), true),
              (std::vector<std::string>{"Prim-str", "Crack", "Hair-crk", "Frac-zn", "Mine-vn"}));
    EXPECT_EQ(Names(*templ.GetColumn(5), true)[4], "Newtwork");
    EXPECT_EQ(Names(*templ.GetColumn(6))[3], "Oxide polluiton");
    const TMoxTemplItems& remarks = *templ.GetColumn(7);
    EXPECT_STREQ(remarks.Item(10)->Name, "Grout fill");
    // Item codes do not follow item positions: the last three remarks carry 2, 3 and 1.
    EXPECT_EQ(remarks.Item(8)->Code, 2);
    EXPECT_EQ(remarks.Item(9)->Code, 3);
    EXPECT_EQ(remarks.Item(10)->Code, 1);
    EXPECT_EQ(templ.GetColumn(3)->Item(3)->Code, 3);

    // Language codes other than 17 that are tried here, including 0, give the same English title
    // as 9.
    for (std::int32_t other : {0, 7, 1041}) {
        TMoxTemplate english;
        BuildStandardTemplate(english, other);
        EXPECT_EQ(english.Title(), "Standerd Template");
    }
}

TEST(StandardTemplate, JapaneseBytes)
{
    TMoxTemplate templ;
    BuildStandardTemplate(templ, 17);
    // These byte strings are compared exactly as stored, so any change to the template's text
    // tables breaks them.
    EXPECT_EQ(templ.Title(), "\x95\x57\x8F\x80\x83\x65\x83\x93\x83\x76\x83\x8C\x81\x5B\x83\x67");
    EXPECT_EQ(templ.GetColumn(0)->GetName(), "\x8C\x76\x91\xAA\x90\x5B\x93\x78");
    EXPECT_EQ(templ.GetColumn(7)->GetName(), "\x94\xF5\x8D\x6C");
    const TMoxTemplItems& sort = *templ.GetColumn(3);
    EXPECT_STREQ(sort.Item(2)->Name, "\xCD\xB1\xB0\xB8\xD7\xAF\xB8");  // half-width katakana
    EXPECT_STREQ(sort.Item(2)->ShortName, "\xCD\xB1\xB0\xB8\xD7\xAF\xB8");
    EXPECT_STREQ(templ.GetColumn(5)->Item(5)->Name, "\x8A\x70\xE2\x49\x8F\xF3");
    const TMoxTemplItems& remarks = *templ.GetColumn(7);
    EXPECT_STREQ(remarks.Item(10)->Name, "\xB8\xDE\xD7\xB3\xC4\x8F\x5B\x93\x55");
    EXPECT_EQ(remarks.Item(10)->Code, 1);
}

class TemplateFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name joins the process id and the test name, so concurrent test processes and
        // separate tests never share files; TearDown deletes the folder.
        folder_ = fs::temp_directory_path() /
                  ("templates-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
        english_.SetLanguage(&kEnglish);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Path(const std::string& name) { return (folder_ / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before the caller reads it. Binary mode keeps the \r\n line ends exact.
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    std::string Read(const std::string& name)
    {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    int ReadText(const std::string& text, TMoxTemplate& templ)
    {
        // Writes the text to t.tpl and parses it with a fresh reader; the result is 1 on success
        // and 0 on failure.
        return TMoxTemplateFile(english_).ReadFile(Write("t.tpl", text), templ);
    }

    static constexpr std::int32_t kEnglish = 9;
    fs::path folder_;
    TVnLanguage english_;
};

TEST_F(TemplateFiles, ReadsHeaderColumnsAndItems)
{
    // Lines before @BEGIN_TEMPLATE@, comment-like and blank lines inside the header do not stop
    // parsing. The text also holds a 40-character column name, and an Item line with only a name
    // and a short name.
    const std::string text =
        "junk\r\n@BEGIN_TEMPLATE@\r\n[HEADER]\r\n;;note\r\nX;note\r\n;x, 1\r\n\r\n"
        "Title, Mine\r\nVersion, 402\r\nColumn, 2\r\nMeasureDepth, 3\r\nDepthAdjust, 4\r\n"
        "EnableAzimuth, 0\r\nEnd\r\n"
        "[COLUMN]\r\nName, " + std::string(40, 'N') + "\r\nTag, ATR_SORT\r\nType, 3\r\nNum, 2\r\n"
        "Item, Crack, Crk, 1, 2, 3, 5\r\nItem, " + std::string(40, 'L') + ", " +
        std::string(20, 'S') + "\r\nEnd\r\n"
        "[COLUMN]\r\nName, Depth\r\nTag, REC_DEPTH\r\nType, 1\r\nEnd\r\n@END_TEMPLATE@\r\n";
    TMoxTemplate templ;
    ASSERT_EQ(ReadText(text, templ), 1);
    EXPECT_EQ(templ.Title(), "Mine");
    EXPECT_EQ(templ.Version(), 402);
    EXPECT_EQ(templ.GetMeasureDepth(), 3);
    EXPECT_EQ(templ.GetDepthAdjust(), 4);
    EXPECT_EQ(templ.GetEnableAzimuth(), 0);
    ASSERT_EQ(templ.ColumnCount(), 2u);
    const TMoxTemplItems& sort = *templ.GetColumn(0);
    // The column name is cut from 40 to 31 characters, the item name to 32 and the short name to
    // 12.
    EXPECT_EQ(sort.GetName(), std::string(31, 'N'));
    EXPECT_EQ(sort.GetType(), 3);
    ASSERT_EQ(sort.Count(), 2u);
    EXPECT_STREQ(sort.Item(0)->Name, "Crack");
    EXPECT_STREQ(sort.Item(0)->ShortName, "Crk");
    EXPECT_EQ(sort.Item(0)->Code, 1);
    EXPECT_EQ(sort.Item(0)->Style, 2);
    EXPECT_EQ(sort.Item(0)->Width, 3);
    // The Item fields are code, style, width and palette number; number 5 reads as 0x800000.
    EXPECT_EQ(sort.Item(0)->Color, 0x800000);
    EXPECT_EQ(std::string(sort.Item(1)->Name), std::string(32, 'L'));
    EXPECT_EQ(std::string(sort.Item(1)->ShortName), std::string(12, 'S'));
    // Fields missing from an Item line are left at zero, here the width.
    EXPECT_EQ(sort.Item(1)->Width, 0);
    EXPECT_EQ(templ.GetColumn(1)->GetTag(), "REC_DEPTH");
}

TEST_F(TemplateFiles, VersionBelow400BecomesFourHundred)
{
    const std::pair<std::string, std::int32_t> cases[] = {
        {"", 400}, {"Version, 350\r\n", 400}, {"Version, 402\r\n", 402}};
    for (const auto& [line, version] : cases) {
        TMoxTemplate templ;
        ASSERT_EQ(ReadText("@BEGIN_TEMPLATE@\r\n[HEADER]\r\n" + line + "End\r\n@END_TEMPLATE@\r\n",
                           templ),
                  1);
        EXPECT_EQ(templ.Version(), version) << line;
    }
}

TEST_F(TemplateFiles, MissingHeaderOrFileLeavesTheTemplate)
{
    TMoxTemplate templ;
    templ.SetTitle("keep", 1);
    // A header that only follows @END_TEMPLATE@, or a file with no begin marker, is refused with 0
    // and leaves the template as it was.
    EXPECT_EQ(ReadText("@BEGIN_TEMPLATE@\r\n@END_TEMPLATE@\r\n[HEADER]\r\nTitle, x\r\n", templ), 0);
    EXPECT_EQ(ReadText("[HEADER]\r\nTitle, x\r\n", templ), 0);
    EXPECT_EQ(TMoxTemplateFile(english_).ReadFile(Path("none.tpl"), templ), 0);
    EXPECT_EQ(templ.Title(), "keep");
    // A header that ends with the file is used as far as it goes.
    EXPECT_EQ(ReadText("@BEGIN_TEMPLATE@\r\n[HEADER]\r\nTitle, cut", templ), 1);
    EXPECT_EQ(templ.Title(), "cut");
}

TEST_F(TemplateFiles, FindsFileNamesWithoutRegardToCase)
{
    Write("STANDRDE.TPL", "@BEGIN_TEMPLATE@\r\n[HEADER]\r\nTitle, upper\r\nEnd\r\n@END_TEMPLATE@\r\n");
    TMoxTemplate templ;
    // The file is written under an upper-case name and opened under a mixed-case one, so the
    // lookup ignores case even where the file system does not.
    EXPECT_EQ(TMoxTemplateFile(english_).ReadFile(Path("StandrdE.tpl"), templ), 1);
    EXPECT_EQ(templ.Title(), "upper");
}

TEST_F(TemplateFiles, WriteThenReadGivesTheSameTemplate)
{
    TMoxTemplate source;
    BuildStandardTemplate(source, 17);
    source.SetMeasureDepth(1);
    source.SetEnableAzimuth(0);
    tagMoxItem colored = MakeMoxItem("c", "c", 2);
    colored.Color = 0xFFFF00;  // the discontinuity palette's 5
    // The added item becomes index 5 of column 3, after the five standard ones, which is why Num
    // is 6.
    source.GetColumn(3)->Add(&colored);
    ASSERT_EQ(TMoxTemplateFile(english_).WriteFile(Path("out.tpl"), source), 1);

    const std::string text = Read("out.tpl");
    EXPECT_EQ(text.rfind("@BEGIN_TEMPLATE@\r\n[HEADER]\r\nTitle, ", 0), 0u);
    EXPECT_NE(text.find("\r\nColumn, 8\r\nMeasureDepth, 1\r\nDepthAdjust, 0\r\nEnableAzimuth, 0\r\nEnd\r\n"),
              std::string::npos);
    // A column without items is written with no Num line: Type comes straight before End.
    EXPECT_NE(text.find("\r\nType, 1\r\nEnd\r\n[COLUMN]"), std::string::npos);  // no Num without items
    EXPECT_NE(text.find("\r\nNum, 6\r\n"), std::string::npos);
    EXPECT_NE(text.find("Item, c, c, 2, 0, 1, 5\r\n"), std::string::npos);
    // The last 21 bytes are "End\r\n" (5) and "@END_TEMPLATE@\r\n" (16).
    EXPECT_EQ(text.substr(text.size() - 21), "End\r\n@END_TEMPLATE@\r\n");

    TMoxTemplate back;
    ASSERT_EQ(TMoxTemplateFile(english_).ReadFile(Path("out.tpl"), back), 1);
    EXPECT_EQ(back.Title(), source.Title());
    EXPECT_EQ(back.GetMeasureDepth(), 1);
    EXPECT_EQ(back.GetEnableAzimuth(), 0);
    ASSERT_EQ(back.ColumnCount(), 8u);
    EXPECT_EQ(Names(*back.GetColumn(7)), Names(*source.GetColumn(7)));
    // The color written as number 5 reads back as 0x800000, so a color is kept only up to its
    // palette number.
    EXPECT_EQ(back.GetColumn(3)->Item(5)->Color, 0x800000);
}

TEST_F(TemplateFiles, WriterCutsLongTextsAtWholeCharacters)
{
    TMoxTemplate templ;
    templ.SetTitle(std::string(62, 'T') + "\x82\xA0" + "more", 402);
    TMoxTemplItems column;
    column.Set(std::string(50, 'n'), "TAG", 1);
    templ.AddColumn(&column);
    ASSERT_EQ(TMoxTemplateFile(english_).WriteFile(Path("cut.tpl"), templ), 1);
    const std::string text = Read("cut.tpl");
    // The title loses its two trailing bytes and "more" together, so the cut never splits that
    // pair. The 50-character column name comes out as 35.
    EXPECT_NE(text.find("Title, " + std::string(62, 'T') + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("Name, " + std::string(35, 'n') + "\r\n"), std::string::npos);
    // Writing into a folder that does not exist returns 0.
    EXPECT_EQ(TMoxTemplateFile(english_).WriteFile(Path("no/such/folder.tpl"), templ), 0);
}

TEST_F(TemplateFiles, ColorNumbers)
{
    const std::pair<std::int32_t, std::int32_t> reads[] = {
        {0, 0}, {1, 0xFF0000}, {5, 0x800000}, {6, 0x008080}, {7, 0xFFFFFF}, {8, 0}, {-1, 0}};
    for (const auto& [number, color] : reads)
        EXPECT_EQ(ColorFromTemplateNumber(number), color) << number;
    const std::pair<std::int32_t, std::int32_t> writes[] = {
        {0x800000, 5}, {0xFFFF00, 5}, {0x00FFFF, 6}, {0x008080, 6}, {3, 0}, {0x00FF00, 4}};
    for (const auto& [color, number] : writes)
        EXPECT_EQ(TemplateNumberFromColor(color), number) << color;
}

std::string AttributeImage(std::size_t size, const char* magic)
{
    // A zero-filled image of the given size that starts with the magic text; the zeros after it
    // also serve as its terminator.
    std::string image(size, '\0');
    std::memcpy(image.data(), magic, std::strlen(magic));
    return image;
}

TEST_F(TemplateFiles, ReadsVersion31AttributeFiles)
{
    // 704 bytes with the 3.1 magic. Entries are 12-byte fields: two go into column 2 at 128 and
    // 140, and bytes 120 and 121 are set.
    std::string image = AttributeImage(704, "MOXS ver3.1 Atr File");
    std::memcpy(&image[128], "Crack", 5);
    std::memcpy(&image[140], "Gr-fill", 7);
    image[120] = 1;
    image[121] = 1;
    // The empty field at 272 is skipped, so column 4 holds only "Plain".
    std::memcpy(&image[272 + 12], "Plain", 5);  // first entry empty
    // A name that fills all 12 bytes with no terminator is still read whole.
    std::memcpy(&image[560], "TwelveChars!", 12);
    TMoxTemplate templ;
    ASSERT_EQ(TMoxTemplateFile(english_).ReadAtr(Write("a.atr", image), templ), 1);
    ASSERT_EQ(templ.ColumnCount(), 7u);
    EXPECT_EQ(templ.GetColumn(2)->GetName(), "sort");
    EXPECT_EQ(Names(*templ.GetColumn(2)), (std::vector<std::string>{"Crack", "Gr-fill"}));
    EXPECT_EQ(templ.GetColumn(2)->Item(0)->Code, 0);
    // Only the second entry gets code 1 and width 1; the first keeps code 0.
    EXPECT_EQ(templ.GetColumn(2)->Item(1)->Code, 1);
    EXPECT_EQ(templ.GetColumn(2)->Item(1)->Width, 1);
    EXPECT_EQ(Names(*templ.GetColumn(4)), (std::vector<std::string>{"Plain"}));
    EXPECT_EQ(Names(*templ.GetColumn(6), true), (std::vector<std::string>{"TwelveChars!"}));
    EXPECT_EQ(templ.Title(), "Standerd Template");
}

TEST_F(TemplateFiles, RefusesAttributeFilesOfOtherSizesOrMagic)
{
    TMoxTemplate wrongSize;
    EXPECT_EQ(TMoxTemplateFile(english_).ReadAtr(
                  Write("b.atr", AttributeImage(705, "MOXS ver3.1 Atr File")), wrongSize),
              0);
    // At a wrong size the reader returns 0 and the template holds the 8 standard columns. At 752
    // bytes, the 3.0 size, the 3.1 magic is refused after the 7 attribute columns are set up, so
    // they stay empty.
    EXPECT_EQ(wrongSize.ColumnCount(), 8u);  // the standard columns
    TMoxTemplate wrongMagic;
    EXPECT_EQ(TMoxTemplateFile(english_).ReadAtr(
                  Write("c.atr", AttributeImage(752, "MOXS ver3.1 Atr File")), wrongMagic),
              0);
    EXPECT_EQ(wrongMagic.ColumnCount(), 7u);
    EXPECT_EQ(wrongMagic.GetColumn(2)->Count(), 0u);
    TMoxTemplate missing;
    EXPECT_EQ(TMoxTemplateFile(english_).ReadAtr(Path("none.atr"), missing), 0);
}

TEST_F(TemplateFiles, WritesVersion30AttributeFiles)
{
    TMoxTemplate templ;
    SetAttributeColumns(templ);
    // Twenty entries are more than the attribute layout holds, so some are dropped when writing.
    for (int i = 0; i < 20; ++i) {
        const tagMoxItem item = MakeMoxItem("n" + std::to_string(i), "s" + std::to_string(i), 0);
        templ.GetColumn(2)->Add(&item);
    }
    const tagMoxItem remark = MakeMoxItem("remark", "rmk", 1);
    templ.GetColumn(6)->Add(&remark);
    TMoxTemplateFile file(english_);
    ASSERT_EQ(file.WriteAtr(Path("w.atr"), templ), 1);
    // A second WriteAtr to a path that exists returns 0 and leaves the file as it is.
    EXPECT_EQ(file.WriteAtr(Path("w.atr"), templ), 0);  // never replaces a file
    const std::string image = Read("w.atr");
    ASSERT_EQ(image.size(), 752u);
    // The 3.0 image is 752 bytes, and its magic is stored with its terminator (21 bytes).
    EXPECT_EQ(image.substr(0, 21), std::string("MOXS ver3.0 Atr File\0", 21));
    EXPECT_EQ(image.substr(120, 4), std::string(4, '\0'));
    EXPECT_EQ(image.substr(596, 4), std::string("rmk\0", 4));

    TMoxTemplate back;
    ASSERT_EQ(file.ReadAtr(Path("w.atr"), back), 1);
    // Only 13 of the 20 entries fit the 3.0 layout, and what is stored and read back is each
    // item's short name.
    EXPECT_EQ(back.GetColumn(2)->Count(), 13u);
    EXPECT_STREQ(back.GetColumn(2)->Item(12)->Name, "s12");
    EXPECT_EQ(Names(*back.GetColumn(6)), (std::vector<std::string>{"rmk"}));

    const std::string image31 = BuildAttributeImage(templ, kAtrSize31);
    ASSERT_EQ(image31.size(), 704u);
    TMoxTemplate back31;
    // BuildAttributeImage and ReadAttributeImage do the same work on memory; the 704-byte 3.1
    // layout keeps 12 entries.
    ASSERT_EQ(ReadAttributeImage(image31, back31), 1);
    EXPECT_EQ(back31.GetColumn(2)->Count(), 12u);

    TMoxTemplate few;
    TMoxTemplItems column;
    few.AddColumn(&column);
    // A template with fewer than the attribute columns is refused before anything is created on
    // disk.
    EXPECT_EQ(file.WriteAtr(Path("few.atr"), few), 0);
    EXPECT_FALSE(fs::exists(Path("few.atr")));
}

}  // namespace
