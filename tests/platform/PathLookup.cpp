#include "platform/system/PathLookup.h"

#include "platform/system/AsciiCase.h"
#include "platform/system/CodePage932.h"
#include "platform/system/ScreenText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kSurvey = "\x95\x5c\x83\x5c\x92\xb2\x8d\xb8";  // 表ソ調査
const std::string kAble = "\x94\x5c";                                // 能

class PathLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("pathlookup-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Data" / "HOLE1");
        std::ofstream(root_ / "Data" / "HOLE1" / "HOLE1.MXE") << "x";
        std::ofstream(root_ / "Data" / "HOLE1" / "hole1.mox") << "x";
        std::ofstream(root_ / "Data" / "HOLE1" / "Hole1.MOX") << "x";
        std::ofstream(root_ / "Data" / "a*.txt") << "x";
        // Copied from Windows: 表ソ調査/能/十.MOX and 地.JPG, in code page 932.
        fs::create_directories(root_ / kSurvey / kAble);
        std::ofstream(root_ / kSurvey / kAble / "\x8f\x5c.MOX") << "x";
        std::ofstream(root_ / kSurvey / "\x92\x6e.JPG") << "x";
        // Made here, in UTF-8: ボ (0xE3 0x83 0x9C) ends in a byte that would lead a code page
        // 932 character.
        std::ofstream(root_ / "Data" / "ボHOLE.MOX") << "x";
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string R(const std::string& relative) { return (root_ / relative).string(); }
    void MakeFiles(const std::vector<std::string>& relatives)
    {
        for (const std::string& file : relatives) {
            fs::create_directories((root_ / file).parent_path());
            std::ofstream(root_ / file) << "x";
        }
    }
    fs::path root_;
};

TEST_F(PathLookup, ResolvesEachComponentExactlyFirstThenInAnyCase)
{
    struct Case {
        std::string asked;
        std::string found;
    } cases[] = {
        {R("data/hole1/hole1.mxe"), R("Data/HOLE1/HOLE1.MXE")},
        {R("Data/HOLE1/hole1.mox"), R("Data/HOLE1/hole1.mox")},      // exact match wins
        {R("DATA/hole1/HOLE1.mox"), R("Data/HOLE1/Hole1.MOX")},      // first in byte order
        {R("data/hole1/missing/x.MXE"), R("Data/HOLE1/missing/x.MXE")},  // kept from there on
        {R("data/./hole1/../HOLE1/HOLE1.mxe"), R("Data/./HOLE1/../HOLE1/HOLE1.MXE")},
        {R("data/"), R("Data/")},
        // Only '/' separates a path of this system; 0x5C bytes belong to the names.
        {R(kSurvey + "/" + kAble + "/\x8f\x5c.mox"), R(kSurvey + "/" + kAble + "/\x8f\x5c.MOX")},
        {R(kSurvey + "/\x92\x6e.jpg"), R(kSurvey + "/\x92\x6e.JPG")},
        // 誰 (0x92 0x4E) differs from 地 (0x92 0x6E) in its second byte alone: another name.
        {R(kSurvey + "/\x92\x4e.JPG"), R(kSurvey + "/\x92\x4e.JPG")},
        // In a UTF-8 name every ASCII letter is a character of its own.
        {R("data/ボhole.mox"), R("Data/ボHOLE.MOX")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::FindPathOnDisk(c.asked), c.found) << c.asked;
}

TEST_F(PathLookup, RelativePathsResolveFromTheWorkingFolder)
{
    const fs::path previous = fs::current_path();
    fs::current_path(root_);
    EXPECT_EQ(platform::FindPathOnDisk("DATA/hole1/hole1.MXE"), "Data/HOLE1/HOLE1.MXE");
    EXPECT_TRUE(platform::CheckFileExists("data/hole1/HOLE1.mxe"));
    fs::current_path(previous);
}

TEST_F(PathLookup, MapsDocumentPaths)
{
    // The root stands for the drive: "X:\" becomes "/".
    const std::string windows = "C:" + R("data/hole1/hole1.mxe");
    std::string backslashed = windows;
    for (char& c : backslashed)
        if (c == '/')
            c = '\\';
    EXPECT_EQ(platform::MapDocumentPath(backslashed), R("Data/HOLE1/HOLE1.MXE"));
    EXPECT_EQ(platform::MapDocumentPath("d:\\nothing\\here.bmp"), "/nothing/here.bmp");
    EXPECT_EQ(platform::MapDocumentPath("sub\\file.jpg"), "sub/file.jpg");
    EXPECT_EQ(platform::MapDocumentPath("C:file.jpg"), "file.jpg");
}

TEST_F(PathLookup, DocumentPathsKeepTheBackslashBytesOfDoubleByteCharacters)
{
    std::string windowsRoot = "C:" + root_.string();
    for (char& c : windowsRoot)
        if (c == '/')
            c = '\\';
    const std::string survey = windowsRoot + "\\" + kSurvey;
    EXPECT_EQ(platform::MapDocumentPath(survey + "\\" + kAble + "\\\x8f\x5c.mox"),
              R(kSurvey + "/" + kAble + "/\x8f\x5c.MOX"));
    EXPECT_EQ(platform::MapDocumentPath(survey + "\\\x92\x6e.jpg"), R(kSurvey + "/\x92\x6e.JPG"));
    EXPECT_EQ(platform::MapDocumentPath(survey + "\\"), R(kSurvey + "/"));
    EXPECT_TRUE(platform::CheckFileExists(R(kSurvey + "/" + kAble)));
}

// A name is UTF-8 to the lookup exactly when the screen shows it as UTF-8. Bytes that only look
// like UTF-8 (an overlong form, a surrogate, a value past U+10FFFF) are a code page 932 name whose
// last character's second byte is the letter A (0x81 0x41 is 、): it keeps its case.
TEST_F(PathLookup, NamesFoldAsUtf8ExactlyWhenTheyShowAsUtf8)
{
    const struct {
        const char* label;
        std::string name;
        bool utf8;
    } rows[] = {
        {"overlong", "\xE0\x80\x81\x41", false},
        {"surrogate", "\xED\xA0\x81\x41", false},
        {"past U+10FFFF", "\xF4\x90\x80\x81\x41", false},
        {"cut at the end", "\xE3\x83\x81\x41\xE3\x83", false},
        {"four bytes", "\xF0\x9F\x93\x81\x41", true},
        {"three bytes", "\xE3\x83\x9C\x41", true},
    };
    fs::create_directories(root_ / "Mixed");
    for (const auto& row : rows) {
        std::ofstream(root_ / "Mixed" / row.name) << "x";
        std::string asked = row.name;
        asked[asked.find('\x41')] = 'a';
        const std::string found = platform::FindPathOnDisk(R("Mixed/" + asked));
        EXPECT_EQ(found, R("Mixed/" + (row.utf8 ? row.name : asked))) << row.label;
        const std::string shown = platform::ScreenText::FromPath(row.name).Utf8();
        EXPECT_EQ(shown, row.utf8 ? row.name : platform::Cp932ToUtf8(row.name)) << row.label;
    }
}

// A borehole folder that reached this machine through a USB stick, a share or a converting
// unpacker has UTF-8 names, while its documents name them in code page 932: each component is
// found by its own bytes (exactly, then in any case), else as the same name in UTF-8 (exactly,
// then in any case), whatever the encoding of the folder above it.
TEST_F(PathLookup, NamesInCodePage932AreFoundInUtf8WhereTheirBytesAreNot)
{
    const std::string photos = "\x8e\xca\x90\x5e";  // 写真
    const std::string site = "\x8c\xbb\x8f\xea";    // 現場
    const std::string front = "\x95\x5c";             // 表
    const std::string so = "\x83\x5c";                // ソ
    const std::vector<std::string> files = {"utf8/写真/現場.JPG", "utf8/表ソ/ソ.mox", "up/表ソ/" + kAble + ".MOX",
                                            "down/" + front + so + "/能.MOX", "both/" + so + ".MOX", "both/ソ.MOX",
                                            "both/" + front + ".mox", "both/表.MOX", "both/十.MOX", "both/十.mox"};
    MakeFiles(files);
    const struct {
        const char* label;
        std::string asked;
        std::string found;
    } rows[] = {
        {"UTF-8 names", "utf8/" + photos + "/" + site + ".JPG", "utf8/写真/現場.JPG"},
        {"UTF-8 names in another case", "UTF8/" + photos + "/" + site + ".jpg", "utf8/写真/現場.JPG"},
        {"0x5C trail bytes in UTF-8", "utf8/" + front + so + "/" + so + ".MOX", "utf8/表ソ/ソ.mox"},
        {"code page 932 below UTF-8", "up/" + front + so + "/" + kAble + ".mox", "up/表ソ/" + kAble + ".MOX"},
        {"UTF-8 below code page 932", "down/" + front + so + "/" + kAble + ".MOX", "down/" + front + so + "/能.MOX"},
        {"its own bytes first", "both/" + so + ".MOX", "both/" + so + ".MOX"},
        {"its own bytes in any case before UTF-8", "both/" + front + ".MOX", "both/" + front + ".mox"},
        {"UTF-8 exactly before any case", "both/\x8f\x5c.mox", "both/十.mox"},
        {"kept from the first name not found", "utf8/" + photos + "/" + front + ".JPG",
         "utf8/写真/" + front + ".JPG"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(platform::FindPathOnDisk(R(row.asked)), R(row.found)) << row.label;

    // A document's reference: split at its backslashes before any name is converted.
    std::string windowsRoot = "C:" + root_.string();
    std::ranges::replace(windowsRoot, '/', '\\');
    EXPECT_EQ(platform::MapDocumentPath(windowsRoot + "\\utf8\\" + front + so + "\\" + so + ".mox"),
              R("utf8/表ソ/ソ.mox"));
    EXPECT_TRUE(platform::CheckFileExists(R("utf8/" + photos + "/" + site + ".jpg")));
}

// Names however they arrived: converted with either table, decomposed, in another case of
// letters beyond ASCII, or made from a name on disk (the .BMP twin of a UTF-8 .JPG); of several
// that answer, the nearest.
TEST_F(PathLookup, NamesAreFoundHoweverTheyArrived)
{
    const std::string hole = "\x8d\x45";  // 孔
    const std::string photos = "\x8e\xca\x90\x5e";  // 写真
    const std::string boring = "\x83\x7b\x81\x5b\x83\x8a\x83\x93\x83\x4f";  // ボーリング
    const std::vector<std::string> files = {
        "jis/孔1\u301C3.JPG", "jis/ＢＨ\u2212１.JPG", "nfd/\u30DB\u3099ーリング/写真.JPG", "case/ＢＨＡ.MOX",
        "case/Φ66.MOX", "case/" + hole + "\x82\x60.MOX", "twin/写真.JPG", "twin/" + photos + ".BMP",
        "pick/孔1\u301C3.JPG", "pick/孔1\uFF5E3.JPG", "pick/ボ.JPG", "pick/\u30DB\u3099.JPG"};
    MakeFiles(files);
    const struct {
        const char* label;
        std::string asked;
        std::string found;
    } rows[] = {
        {"unpacked with the JIS table", "jis/" + hole + "1\x81\x60" "3.jpg", "jis/孔1\u301C3.JPG"},
        {"a JIS minus", "jis/\x82\x61\x82\x67\x81\x7c\x82\x50.JPG", "jis/ＢＨ\u2212１.JPG"},
        {"a decomposed folder", "nfd/" + boring + "/" + photos + ".JPG", "nfd/\u30DB\u3099ーリング/写真.JPG"},
        {"full-width letters in code page 932", "case/" + hole + "\x82\x81.mox", "case/" + hole + "\x82\x60.MOX"},
        {"full-width letters in UTF-8", "case/\x82\x61\x82\x67\x82\x81.MOX", "case/ＢＨＡ.MOX"},
        {"Greek", "case/\x83\xd3" "66.mox", "case/Φ66.MOX"},
        {"a UTF-8 name's code page 932 twin", "twin/写真.BMP", "twin/" + photos + ".BMP"},
        {"Microsoft's table before the JIS one", "pick/" + hole + "1\x81\x60" "3.JPG", "pick/孔1\uFF5E3.JPG"},
        {"composed before decomposed", "pick/\x83\x7b.JPG", "pick/ボ.JPG"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(platform::FindPathOnDisk(R(row.asked)), R(row.found)) << row.label;
}

// A document's reference is a Windows path: Windows drops trailing dots and spaces of its names
// and takes ".." in the text, so a folder that is not there may stand before it. A path of this
// system keeps the system's meaning.
TEST_F(PathLookup, DocumentReferencesResolveAsWindowsResolvesThem)
{
    const std::string photos = "\x8e\xca\x90\x5e";  // 写真
    const std::string movies = "\x93\xae\x89\xe6";  // 動画, not on disk
    fs::create_directories(root_ / photos);
    std::ofstream(root_ / photos / "x.JPG") << "x";
    std::string windowsRoot = "C:" + root_.string();
    std::ranges::replace(windowsRoot, '/', '\\');
    const std::string found = R(photos + "/x.JPG");
    const struct {
        const char* label;
        std::string reference;
        std::string folder;
    } rows[] = {
        {"a trailing dot", windowsRoot + "\\" + photos + ".\\x.JPG", ""},
        {"a trailing space", windowsRoot + "\\" + photos + " \\x.JPG", ""},
        {"dots and spaces after the file name", windowsRoot + "\\" + photos + "\\x.JPG. .", ""},
        {"a missing folder before ..", windowsRoot + "\\" + movies + "\\..\\" + photos + "\\x.JPG", ""},
        {". and doubled backslashes", windowsRoot + "\\.\\" + photos + "\\\\x.jpg", ""},
        {".. above the root stays at the root", "C:\\..\\..\\" + windowsRoot.substr(3) + "\\" + photos + "\\x.JPG", ""},
        {"relative, from the document's folder", movies + "\\..\\" + photos + ". \\x.JPG", root_.string() + "/"},
        {".. into the document's folder", "..\\" + photos + "\\x.JPG", R(movies) + "/"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(platform::MapDocumentPath(row.reference, row.folder), found) << row.label;

    EXPECT_EQ(platform::FindPathOnDisk(R(movies + "/../" + photos + "/x.jpg")), R(movies + "/../" + photos + "/x.jpg"));
    EXPECT_EQ(platform::FindPathOnDisk(R(photos + "./x.JPG")), R(photos + "./x.JPG"));
}

// A session lists each folder once, however many names it looks for there; a name found by its
// bytes costs no listing. Nothing is kept after it: a file added later is found.
TEST_F(PathLookup, ASessionListsEachFolderOnceAndKeepsNothingAfterwards)
{
    fs::create_directories(root_ / "Many");
    for (int i = 0; i < 20; ++i)
        std::ofstream(root_ / "Many" / ("PHOTO" + std::to_string(i) + ".JPG")) << "x";
    {
        const platform::LookupSession session;
        EXPECT_EQ(platform::FindPathOnDisk(R("Many/PHOTO1.JPG")), R("Many/PHOTO1.JPG"));
        EXPECT_EQ(session.FoldersListed(), 0);
        for (int i = 0; i < 20; ++i) {
            const platform::LookupSession joined;
            const std::string name = "/photo" + std::to_string(i) + ".jpg";
            EXPECT_EQ(platform::FindPathOnDisk(R("many" + name)), R("Many" + platform::UpperAscii(name)));
        }
        EXPECT_EQ(session.FoldersListed(), 2);  // the root (for "many") and Many
    }
    std::ofstream(root_ / "Many" / "LATER.JPG") << "x";
    const platform::LookupSession next;
    EXPECT_EQ(platform::FindPathOnDisk(R("Many/later.jpg")), R("Many/LATER.JPG"));
    EXPECT_EQ(platform::FindPathOnDisk(R("Many/photo0.jpg")), R("Many/PHOTO0.JPG"));
    EXPECT_EQ(next.FoldersListed(), 1);
}

TEST(PathLookupOrder, AsciiLettersWithoutCaseDoubleByteCharactersByTheirBytes)
{
    // ア 0x83 0x41, ソ 0x83 0x5C, ヂ 0x83 0x61: their second bytes are no letters to fold.
    const std::vector<std::string> sorted = {"a.MOX", "B.MOX", "b.mox", "\x83\x41.MOX", "\x83\x5c.MOX",
                                             "\x83\x61.MOX"};
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_TRUE(platform::NameLessIgnoringCase(sorted[i], sorted[i + 1])) << i;
        EXPECT_FALSE(platform::NameLessIgnoringCase(sorted[i + 1], sorted[i])) << i;
    }
}

TEST_F(PathLookup, CheckFileExistsWithoutWildcards)
{
    EXPECT_TRUE(platform::CheckFileExists(R("data/hole1/HOLE1.mxe")));
    EXPECT_TRUE(platform::CheckFileExists(R("Data")));
    EXPECT_FALSE(platform::CheckFileExists(R("Data/HOLE1/*.MXE")));
    EXPECT_FALSE(platform::CheckFileExists(R("Data/?*.txt")));
    EXPECT_TRUE(platform::CheckFileExists(R("Data/A*.TXT")));
    EXPECT_FALSE(platform::CheckFileExists(""));
}

}  // namespace
