// The texts taken from a version block: the version line with its release word, the split of
// the product name into name and subtitle, the length limit, and reading them from a program.
// The library exports only its two dialogs, so these sources are compiled into the test.
#include "aboutlib/VersionBlockReader.cpp"
#include "aboutlib/VersionInfo.cpp"

#include "tests/aboutlib/ElfImage.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace corvana;
using namespace std::string_literals;

__attribute__((used, section(".moxs_version"))) static const char kOwnBlock[] =
    "ProductName=Texts Test for Linux\0ProductVersion=2.70.4.0\0LegalCopyright=(C) Tests\0";

// Per the table, the third number picks the release word: 0 gives Alpha, 1 to 9 give Beta with
// that number, and 10, 100 and 997 give none. 993 to 996, 998 and 999 give named editions. The
// minor number is printed with at least two digits, so 5 becomes "05" and 65535 stays as it is.
// The two spaces after the minor number stay even when the word is empty.
TEST(VersionText, FormatsMajorMinorAndTheReleaseWord)
{
    const std::pair<const char*, const char*> cases[] = {
        {"2.70.4.0", "Version 2.70  Beta4"},
        {"2.70.0.0", "Version 2.70  Alpha"},
        {"2.70.1.9", "Version 2.70  Beta1"},
        {"2.70.9.0", "Version 2.70  Beta9"},
        {"2.70.10.0", "Version 2.70  "},
        {"2.70.997.0", "Version 2.70  "},
        {"1.0.100.0", "Version 1.00  "},
        {"3.5.993.0", "Version 3.05  Trial"},
        {"3.5.994.0", "Version 3.05  Evaluation"},
        {"3.5.995.0", "Version 3.05  Academic"},
        {"3.5.996.0", "Version 3.05  Standard"},
        {"3.5.998.0", "Version 3.05  Professional"},
        {"3.5.999.0", "Version 3.05  Enterprise"},
        {"65535.65535.65535.65535", "Version 65535.65535  "},
        // Anything that is not four numbers of 16 bits gives no version line.
        {"", ""},
        {"2.70", ""},
        {"2.70.4", ""},
        {"2.70.4.0.1", ""},
        {"2.70.4.x", ""},
        {"2.-1.4.0", ""},
        {"65536.0.0.0", ""},
        {" 2.70.4.0", ""},
        {"2.70.4.0 ", ""},
        {"2..4.0", ""},
    };
    // Quoting the input in the failure message keeps empty and space-padded versions readable.
    for (const auto& [version, expected] : cases)
        EXPECT_EQ(FormatVersionText(version), expected) << '"' << version << '"';
}

// The cut goes before the first "for" that stands as a whole word after a space. That space is
// dropped, and the subtitle starts with "for". Any later "for" stays in the subtitle, as "Viewer
// for Windows for Work" shows.
TEST(ProductName, SplitsBeforeTheWordFor)
{
    struct Case {
        std::string productName;
        std::string name;
        std::string subtitle;
    };
    const Case cases[] = {
        {"Moxs Image Viewer for Windows", "Moxs Image Viewer", "for Windows"},
        {"Viewer for", "Viewer", "for"},
        {"Viewer for Windows for Work", "Viewer", "for Windows for Work"},
        {"Moxs Image Viewer", "Moxs Image Viewer", ""},
        // "for" inside or at the start of another word is no split point.
        {"Platform Viewer", "Platform Viewer", ""},
        {"Viewer format", "Viewer format", ""},
        {"Viewer forWindows", "Viewer forWindows", ""},
        {"Data Platform for Linux", "Data Platform", "for Linux"},
        // Nothing lies before a leading "for", so nothing is cut there.
        {"for Windows", "for Windows", ""},
        {"for", "for", ""},
        {"", "", ""},
        // Code page 932: a double-byte name before the subtitle.
        {"\x83\x72\x83\x85\x81\x5b\x83\x41 for Windows", "\x83\x72\x83\x85\x81\x5b\x83\x41", "for Windows"},
    };
    // Both halves are checked, so a cut one byte off shows on either side.
    for (const Case& testCase : cases) {
        const ProductNameParts parts = SplitProductName(testCase.productName);
        EXPECT_EQ(parts.name, testCase.name) << testCase.productName;
        EXPECT_EQ(parts.subtitle, testCase.subtitle) << testCase.productName;
    }
}

// LimitText caps a text at 255 bytes and never ends it between a lead byte and its trail byte.
TEST(LimitText, KeepsWholeDoubleByteCharacters)
{
    const std::string ascii(300, 'a');
    EXPECT_EQ(LimitText(ascii), std::string(255, 'a'));
    EXPECT_EQ(LimitText("short"), "short");
    // 127 double-byte characters fill 254 bytes; the 128th would need 256.
    std::string japanese;
    for (int i = 0; i < 130; ++i)
        japanese += "\x82\xa0";
    EXPECT_EQ(LimitText(japanese).size(), 254u);
    // A leading "a" plus 127 pairs is 1 + 254 = 255 bytes, so the limit is met exactly without
    // splitting a pair.
    EXPECT_EQ(LimitText("a" + japanese).size(), 255u);
    EXPECT_EQ(LimitText("ab\x82"), "ab");  // a lead byte without its trail byte
}

// Each test gets a fresh folder. Write records every file it makes, so TearDown can unlink them
// first; rmdir only removes an empty folder.
class VersionInfoFile : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/corvana-texts-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so the writable array then holds the new folder's
        // path.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        for (const std::string& path : written_)
            ::unlink(path.c_str());
        ::rmdir(folder_.c_str());
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder_ + "/" + name;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        written_.push_back(path);
        return path;
    }

    std::string folder_;
    std::vector<std::string> written_;
};

TEST_F(VersionInfoFile, ReadsTheProgramsTexts)
{
    VersionTexts texts;
    ASSERT_TRUE(ReadVersionInfo("/proc/self/exe", texts));
    EXPECT_EQ(texts.versionText, "Version 2.70  Beta4");
    EXPECT_EQ(texts.productName, "Texts Test for Linux");
    EXPECT_EQ(texts.legalText, "(C) Tests");
}

TEST_F(VersionInfoFile, MissingValuesGiveEmptyTexts)
{
    // The s suffix makes a std::string, so the block keeps its trailing NUL.
    const std::string path = Write("partial", elf_test::MakeElfImage("ProductName=Only a Name\0"s).bytes);
    // Filling every field with "stale" shows that the reader overwrites all three, clearing the
    // ones the block lacks.
    VersionTexts texts{"stale", "stale", "stale"};
    ASSERT_TRUE(ReadVersionInfo(path, texts));
    EXPECT_EQ(texts.productName, "Only a Name");
    EXPECT_EQ(texts.versionText, "");
    EXPECT_EQ(texts.legalText, "");
}

TEST_F(VersionInfoFile, LongValuesAreCut)
{
    // The s literal keeps the NUL that separates the two entries; joining a plain char literal
    // would stop at it. ProductName gets 400 bytes and LegalCopyright 300, both over the 255-byte
    // limit.
    const std::string block = "ProductName=" + std::string(400, 'n') + "\0LegalCopyright="s + std::string(300, 'c');
    const std::string path = Write("long", elf_test::MakeElfImage(block).bytes);
    VersionTexts texts;
    ASSERT_TRUE(ReadVersionInfo(path, texts));
    EXPECT_EQ(texts.productName, std::string(255, 'n'));
    EXPECT_EQ(texts.legalText, std::string(255, 'c'));
}

TEST_F(VersionInfoFile, AFileWithoutBlockGivesNoTexts)
{
    // The paths are a file that is no program image, a path that does not exist and an empty path.
    // Each must fail and still leave all three texts empty.
    for (const std::string& path : {Write("text", "just text"), folder_ + "/missing", std::string()}) {
        VersionTexts texts{"stale", "stale", "stale"};
        EXPECT_FALSE(ReadVersionInfo(path, texts)) << path;
        EXPECT_EQ(texts.versionText, "");
        EXPECT_EQ(texts.productName, "");
        EXPECT_EQ(texts.legalText, "");
    }
}
