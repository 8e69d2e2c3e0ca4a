/*
 * Tests TMxeData, the reader for the section-based document format. Each file is built with
 * DataRegion and MinimalTemplate and written into a DocumentFolder. Every test calls ReadHeader
 * first, which finds [Header] inside the data region. The other Read* calls then fill
 * caller-supplied lists, managers or records from their own sections (image list, depth and
 * direction adjustment, widths, comments, links, discontinuities, information, template). The path
 * tests drive ExpandPath and JoinFilePath, which turn a backslash reference, with an optional
 * drive letter or %MXEDIR%, into a folder and a name as they exist on disk.
 */
#include "viewer/document/MxeData.h"

#include "DocumentFixture.h"
#include "viewer/document/DiscontinuityManager.h"
#include "viewer/document/DirectionAdjustManager.h"
#include "viewer/document/MoxTemplate.h"
#include "viewer/document/StandardTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// Construction runs ReadHeader at once and keeps its result, so each case gets a fresh TMxeData
// tied to one path.
struct Reader {
    explicit Reader(const std::string& path) : data(nullptr) { headerRead = data.ReadHeader(path); }
    TMxeData data;
    bool headerRead;
};

// Puts the given sections after a version-402 header in the data region and appends the minimal
// template, giving a file that every Read* call can open.
std::string WithHeader(const std::string& sections)
{
    return DataRegion("[Header]\nVersion, 402\nEnd\n" + sections) + MinimalTemplate();
}

TEST(MxeHeader, KeysAndDefaults)
{
    DocumentFolder folder;
    struct Case {
        const char* body;
        int azimuthOff;
        int widthStep;
        const char* code;
    };
    // Case 1: EnableAzimuth 1 gives AzimuthOff 0, and WidthStep defaults to 50. Case 2:
    // EnableAzimuth 2 also gives 0, and a non-numeric WidthStep reads as 0. Case 3: lines starting
    // with ';' and blank lines are skipped, "End " does not close the section, and without
    // EnableAzimuth AzimuthOff is 1. In every case the second [Header]'s Code is never read.
    const Case cases[] = {
        {"EnableAzimuth, 1\nCode, PIXEL_PIXEL2\n", 0, 50, "PIXEL_PIXEL2"},
        {"EnableAzimuth, 2\nWidthStep, x\n", 0, 0, ""},
        {";;note\n;note, 5\nEnd \n   \nWidthStep, 7\n", 1, 7, ""},
        {"Code, first\nCode\n", 1, 50, ""},  // a missing field reads as an empty text
    };
    for (const auto& c : cases) {
        const auto path = folder.Write("h.MXE", DataRegion(std::string("[Header]\n") + c.body + "End\n[Header]\nCode, second\nEnd\n"));
        Reader reader(path);
        EXPECT_TRUE(reader.headerRead) << c.body;
        EXPECT_EQ(reader.data.AzimuthOff, c.azimuthOff) << c.body;
        EXPECT_EQ(reader.data.WidthStep, c.widthStep) << c.body;
        EXPECT_STREQ(reader.data.DocCode, c.code) << c.body;
    }
    // The two-digit year 98 reads as 1998.
    const auto dated = folder.Write("d.MXE", DataRegion("[Header]\nDate, 98.12.31\nTime, 13:05:09\nVersion, 310\nEnd\n"));
    Reader reader(dated);
    EXPECT_EQ(reader.data.DocDate.Year, 1998);
    EXPECT_EQ(reader.data.DocTime.Second, 9);
    EXPECT_EQ(reader.data.DocVersion, 310);
    // A [Header] only inside the template region is never found.
    const auto hidden = folder.Write("t.MXE", "@BEGIN_TEMPLATE@\r\n[Header]\r\nEnd\r\n@END_TEMPLATE@\r\n" +
                                                  DataRegion("[Boring]\nEnd\n"));
    EXPECT_FALSE(Reader(hidden).headerRead);
    // A missing file fails as well.
    EXPECT_FALSE(Reader(folder.Path("missing.MXE")).headerRead);
}

TEST(MxeHeader, UnterminatedSectionRunsToTheEnd)
{
    DocumentFolder folder;
    // The header has no End, so its section runs on, yet WidthDecimals is read and the header read
    // succeeds.
    const auto path = folder.Write("u.MXE", DataRegion("[Header]\nWidthDecimals, 3\n[ImageList]\nMox, a.MOX\nEnd\n"));
    Reader reader(path);
    EXPECT_TRUE(reader.headerRead);
    EXPECT_EQ(reader.data.WidthDecimals, 3);
}

TEST(MxeImageList, EntriesAndColumns)
{
    DocumentFolder folder;
    folder.Write("Pics/PHOTO.TIF", "x");
    // Mox lines give kind 0, Mxw kind 1, Img kind 6 and Mov kind 13. The "Img, photo.bmp" line and
    // the unknown Zzz add no entry, so five entries result.
    const auto path = folder.Write(
        "bh1.MXE", WithHeader("[ImageList]\n"
                              "Mox, a.MOX, 1F, MOX, MXN, 10.5, 20.25\n"
                              "Mox, %MXEDIR%\\b.MOX, xV3.30, MOX, MXN, 1, 2\n"
                              "Mxw, t.avi, 0, 12.0, 3, 4\n"
                              "Img, %MXEDIR%\\pics\\photo.tif\n"
                              "Img, photo.bmp\n"
                              "Mov, C:\\clips\\clip.MPG\n"
                              "Zzz, ignored\n"
                              "End\n"));
    Reader reader(path);
    // Every field holds something, so that a field the reader leaves shows.
    tagImageEntry stale{0x5A5A, 0x5A5A, "stale/", "stale", 0x5A5A, 0x5A5A, 5.5, 5.5, 5.5, 5.5};
    tagImageEntry entries[kMaxImageEntries];
    std::fill(std::begin(entries), std::end(entries), stale);
    int count = -1;
    ASSERT_TRUE(reader.data.ReadImageList(&count, entries));
    ASSERT_EQ(count, 5);
    EXPECT_EQ(entries[0].EntryKind, 0);
    // The third field "1F" gives EntryCode 31, hex 1F, and "xV3.30" gives VersionX100 330.
    EXPECT_EQ(entries[0].VersionX100, 400);
    EXPECT_EQ(entries[0].EntryCode, 31);
    EXPECT_EQ(entries[0].MxnFlag, 1);
    EXPECT_EQ(entries[0].StartDepth, 10.5);
    EXPECT_EQ(entries[0].EndDepth, 20.25);
    EXPECT_EQ(entries[0].Directory, folder.Root());  // a bare name lies beside the document
    EXPECT_EQ(entries[0].FileName, "a.MOX");
    EXPECT_EQ(entries[1].VersionX100, 330);
    EXPECT_EQ(entries[1].MxnFlag, 0);  // cleared, not left from before
    EXPECT_EQ(entries[2].EntryKind, 1);
    // Mxw gives one depth, 12.0, which serves as both start and end, followed by its two values.
    EXPECT_EQ(entries[2].StartDepth, 12.0);
    EXPECT_EQ(entries[2].EndDepth, 12.0);
    EXPECT_EQ(entries[2].MxwValue1, 3.0);
    EXPECT_EQ(entries[2].MxwValue2, 4.0);
    EXPECT_EQ(entries[3].EntryKind, 6);
    EXPECT_EQ(entries[3].Directory, folder.Root() + "Pics/");  // found without regard to case
    EXPECT_EQ(entries[3].FileName, "PHOTO.TIF");
    EXPECT_EQ(entries[4].EntryKind, 13);
    // The drive letter is dropped and the backslashes become slashes; a Mov entry keeps its start
    // depth at 0.
    EXPECT_EQ(entries[4].Directory, "/clips/");
    EXPECT_EQ(entries[4].StartDepth, 0.0);
}

TEST(MxeImageList, AtMost128Entries)
{
    DocumentFolder folder;
    std::string lines = "[ImageList]\n";
    for (int i = 0; i < 130; ++i)
        lines += "Mox, a" + std::to_string(i) + ".MOX, 0, 0, 0, 1, 2\n";
    Reader reader(folder.Write("many.MXE", WithHeader(lines + "End\n")));
    std::vector<tagImageEntry> entries(kMaxImageEntries);
    int count = -1;
    ASSERT_TRUE(reader.data.ReadImageList(&count, entries.data()));
    // Only the first 128 of the 130 lines are kept, the last being a127.MOX.
    EXPECT_EQ(count, 128);
    EXPECT_EQ(entries[127].FileName, "a127.MOX");

    Reader without(folder.Write("none.MXE", WithHeader("")));
    count = -1;
    // Without [ImageList] the read fails and count keeps its -1.
    EXPECT_FALSE(without.data.ReadImageList(&count, entries.data()));
    EXPECT_EQ(count, -1);
}

TEST(MxePaths, MacrosAndJoins)
{
    std::string directory;
    std::string name;
    // %MXEDIR% becomes the document's own folder, with a trailing slash.
    ExpandPath("/nowhere/data/bh1.MXE", "%MXEDIR%\\photo.tif", directory, name);
    EXPECT_EQ(directory, "/nowhere/data/");
    EXPECT_EQ(name, "photo.tif");
    // A relative reference is joined below the document's folder, with backslashes turned into
    // slashes.
    ExpandPath("/nowhere/data/bh1.MXE", "pics\\a.MOX", directory, name);
    EXPECT_EQ(directory, "/nowhere/data/pics/");
    EXPECT_EQ(name, "a.MOX");
    // A drive letter is dropped, leaving an absolute path.
    ExpandPath("/nowhere/data/bh1.MXE", "D:\\pics\\a.MOX", directory, name);
    EXPECT_EQ(directory, "/pics/");
    ExpandPath("/nowhere/data/bh1.MXE", "%MXEDIR%", directory, name);
    EXPECT_EQ(name, "");
    // A slash is added only when the folder lacks one. A folder whose last byte is 0x5c as the
    // second byte of a two-byte character still gets one.
    EXPECT_EQ(JoinFilePath("/data/", "a.MOX"), "/data/a.MOX");
    EXPECT_EQ(JoinFilePath("/data", "a.MOX"), "/data/a.MOX");
    EXPECT_EQ(JoinFilePath("/data/\x95\x5c", "a.MOX"), "/data/\x95\x5c/a.MOX");  // folder 表
}

// Folders and files copied from Windows keep their code page 932 names; in a reference a
// backslash separates only where it is no second byte of a double-byte character.
TEST(MxePaths, NamesWhoseCharactersEndInTheByteOfABackslash)
{
    const std::string survey = "\x95\x5c\x83\x5c\x92\xb2\x8d\xb8";  // 表ソ調査
    const std::string cover = "\x95\x5c\x8e\x86.JPG";                  // 表紙.JPG
    const std::string able = "\x94\x5c";                                 // 能
    const std::string ten = "\x8f\x5c.AVI";                              // 十.AVI
    const std::string front = "\x95\x5c";                                // 表
    const std::string so = "\x83\x5c";                                   // ソ
    DocumentFolder folder;
    folder.Write(survey + "/" + cover, "x");
    folder.Write(survey + "/" + able + "/" + ten, "x");
    folder.Write(front + "/" + so + ".MOX", "x");
    const std::string windowsRoot = folder.WindowsRoot();
    const struct {
        std::string document;
        std::string reference;
        std::string directory;
        std::string name;
    } cases[] = {
        {survey + "/HOLE1.MXE", "%MXEDIR%\\" + cover, survey + "/", cover},
        {survey + "/HOLE1.MXE", "%MXEDIR%\\" + able + "\\" + ten, survey + "/" + able + "/", ten},
        {survey + "/HOLE1.MXE", able + "\\\x8f\x5c.avi", survey + "/" + able + "/", ten},
        {front + "/" + so + ".MXE", "%MXEDIR%\\" + so + ".mox", front + "/", so + ".MOX"},
        {front + "/" + so + ".MXE", windowsRoot + survey + "\\" + cover, survey + "/", cover},
    };
    // Each reference must give the folder and name as stored on disk. A 0x5c second byte inside a
    // character never splits the path, and ".avi" or ".mox" must find the stored capital letters.
    for (const auto& row : cases) {
        std::string directory;
        std::string name;
        ExpandPath(folder.Path(row.document), row.reference, directory, name);
        EXPECT_EQ(directory, folder.Root() + row.directory) << row.reference;
        EXPECT_EQ(name, row.name) << row.reference;
    }
}

// A borehole folder copied through a USB stick, a share or a converting unpacker has UTF-8
// names; its document still names them in code page 932. Every reference finds its files, also
// where UTF-8 and code page 932 folders mix.
TEST(MxePaths, ReferencesFindNamesThatArrivedInUtf8)
{
    const std::string photos = "\x8e\xca\x90\x5e";  // 写真
    const std::string site = "\x8c\xbb\x8f\xea";    // 現場
    const std::string survey = "\x95\x5c\x83\x5c";  // 表ソ
    DocumentFolder folder;
    folder.Write("ボーリング/写真/現場.JPG", "x");
    folder.Write("ボーリング/表ソ/能.MOX", "x");
    folder.Write(survey + "/写真/十.AVI", "x");
    const std::string windowsRoot = folder.WindowsRoot();
    const struct {
        std::string document;
        std::string reference;
        std::string directory;
        std::string name;
    } cases[] = {
        {"ボーリング/HOLE1.MXE", "%MXEDIR%\\" + photos + "\\" + site + ".JPG", "ボーリング/写真/", "現場.JPG"},
        {"ボーリング/HOLE1.MXE", photos + "\\" + site + ".jpg", "ボーリング/写真/", "現場.JPG"},
        {"ボーリング/HOLE1.MXE", "%MXEDIR%\\" + survey + "\\\x94\x5c.MOX", "ボーリング/表ソ/", "能.MOX"},
        {survey + "/HOLE1.MXE", "%MXEDIR%\\" + photos + "\\\x8f\x5c.avi", survey + "/写真/", "十.AVI"},
        {survey + "/HOLE1.MXE", windowsRoot + "\x83\x7b\x81\x5b\x83\x8a\x83\x93\x83\x4f\\" + photos + "\\" + site +
                                    ".JPG",
         "ボーリング/写真/", "現場.JPG"},
    };
    // The files on disk have UTF-8 names while the references are written in code page 932 bytes.
    // Every folder level must match across the two encodings, including the mixed case where the
    // top folder is in code page 932 and the folder below it in UTF-8.
    for (const auto& row : cases) {
        std::string directory;
        std::string name;
        ExpandPath(folder.Path(row.document), row.reference, directory, name);
        EXPECT_EQ(directory, folder.Root() + row.directory) << row.name;
        EXPECT_EQ(name, row.name) << row.name;
    }
}

// References are Windows paths: trailing dots and spaces of a name dropped, ".." taken in the
// text (also before a folder that is not there, and into the document's own folder), doubled
// backslashes as one. And the names they give are found however the folder arrived: unpacked
// with the JIS table, decomposed, its letters in another case.
TEST(MxePaths, ReferencesResolveAsWindowsResolvesThem)
{
    const std::string photos = "\x8e\xca\x90\x5e";  // 写真
    const std::string movies = "\x93\xae\x89\xe6";  // 動画, not on disk
    const std::string hole = "\x8d\x45";            // 孔
    DocumentFolder folder;
    folder.Write("bh/" + photos + "/x.JPG", "x");
    folder.Write("bh/孔1\u301C3.JPG", "x");
    folder.Write("bh/\u30DB\u3099ーリング/ＢＨＡ.JPG", "x");
    const struct {
        const char* label;
        std::string reference;
        std::string directory;  // below the folder
        std::string name;
    } rows[] = {
        {"a trailing dot", "%MXEDIR%\\" + photos + ".\\x.JPG", "bh/" + photos + "/", "x.JPG"},
        {"a trailing space", "%MXEDIR%\\" + photos + " \\x.JPG", "bh/" + photos + "/", "x.JPG"},
        {"a missing folder before ..", "%MXEDIR%\\" + movies + "\\..\\" + photos + "\\x.JPG", "bh/" + photos + "/",
         "x.JPG"},
        {"relative, with a missing folder before ..", movies + "\\..\\" + photos + "\\x.JPG", "bh/" + photos + "/",
         "x.JPG"},
        {".. into the document's folder", "%MXEDIR%\\..\\bh\\" + photos + "\\x.JPG", "bh/" + photos + "/", "x.JPG"},
        {"a doubled backslash after the macro", "%MXEDIR%\\\\" + photos + "\\x.JPG", "bh/" + photos + "/", "x.JPG"},
        {"unpacked with the JIS table", "%MXEDIR%\\" + hole + "1\x81\x60" "3.jpg", "bh/", "孔1\u301C3.JPG"},
        {"decomposed, full-width letters in another case",
         "%MXEDIR%\\\x83\x7b\x81\x5b\x83\x8a\x83\x93\x83\x4f\\\x82\x61\x82\x67\x82\x81.JPG",
         "bh/\u30DB\u3099ーリング/", "ＢＨＡ.JPG"},
    };
    // Every row is resolved from bh/HOLE1.MXE, so %MXEDIR% is bh/ and each expected folder is
    // given below the test folder.
    for (const auto& row : rows) {
        std::string directory;
        std::string name;
        ExpandPath(folder.Path("bh/HOLE1.MXE"), row.reference, directory, name);
        EXPECT_EQ(directory, folder.Root() + row.directory) << row.label;
        EXPECT_EQ(name, row.name) << row.label;
    }
}

TEST(MxeSections, AdjustmentsAndRecords)
{
    DocumentFolder folder;
    const auto path = folder.Write(
        "s.MXE", WithHeader("[DepthAdjust]\nInterpolation, 0\nMeasurement, 3\nStart, 1, 2\nData, 10, 10.5\n"
                            "Data, 5, 5.5\nEnd, 3, 4\nData, 20, 21\nEnd\n"
                            "[DirAdjust]\nNum, a\n10.0, 10.2, 45, -90, 0\nEnd\n"
                            "[Width]\nNum\n1, 10, 10.1, 11, 11.1, 30, 60, 1.5, 2, 0, 1, 255\nEnd\n"
                            "[Comment]\n"
                            "1, LD, 1, 1, 2, 2, -90, 90, 0, 1, 0, first\n"
                            "2, X, 1, 1, 2, 2, -90, 90, 0, 1, 0, skipped\n"
                            "3, P, 3, 3, 4, 4, -90, 90, 0, 1, 0\n"
                            "4, B, 5, 5, 6, 6, 0, 0, 0, 1, 0, " + std::string(200, 'c') + "\nEnd\n"
                            "[ImageLink]\n1, LC, 2, 2, 1\n2, LX, 1, 2, 1\n3, LD, 1, 4, 2\nEnd\n"));
    TMxeData reader(nullptr);
    ASSERT_TRUE(reader.ReadHeader(path));
    TStaticListSortDouble pairs(sizeof(tagDepthPair), kListMaximum, kListInitial, kListStep, 0);
    tagDepthPair start{-1, -1};
    tagDepthPair end{-1, -1};
    std::int32_t linear = 7;
    std::int32_t measurement = 0;
    // Interpolation 0 overwrites the 7 set beforehand with 0. Start and End give their pairs, and
    // "End, 3, 4" with values does not close the section, so all three Data lines are kept in file
    // order. These lists count from 1, so KeyAt(2) is 5.
    ASSERT_TRUE(reader.ReadDepthAdjust(start, end, pairs, linear, measurement));
    EXPECT_EQ(linear, 0);
    EXPECT_EQ(measurement, 3);
    EXPECT_EQ(start.AdjDepth, 2.0);
    EXPECT_EQ(end.RecDepth, 3.0);
    ASSERT_EQ(pairs.Count(), 3u);
    EXPECT_EQ(pairs.KeyAt(2), 5.0);  // file order

    TStaticListSortDouble directions(sizeof(tagDirectionRecord), kListMaximum, kListInitial, kListStep, 0);
    // The Num line with a non-number does not stop the section, and Get(1) is its only data row.
    ASSERT_TRUE(reader.ReadDirAdjust(directions));
    tagDirectionRecord direction;
    directions.Get(1, &direction);
    EXPECT_EQ(direction.AdjDepth, 10.2);
    EXPECT_EQ(direction.Direction, 45.0);
    EXPECT_EQ(direction.Inclination, -90.0);

    TStaticListSortDouble widths(sizeof(tagImageWidth), kListMaximum, kListInitial, kListStep, 0);
    ASSERT_TRUE(reader.ReadWidth(widths));
    tagImageWidth width;
    widths.Get(1, &width);
    // From the twelve values, WidthValue is 1.5, CommentIndex 2 and PenColor 255, and
    // ReservedIndex reads as -1.
    EXPECT_EQ(width.WidthValue, 1.5);
    EXPECT_EQ(width.CommentIndex, 2);
    EXPECT_EQ(width.PenColor, 255);
    EXPECT_EQ(width.ReservedIndex, -1);

    TStaticListSortDouble comments(sizeof(tagImageComment), kListMaximum, kListInitial, kListStep, 8);
    ASSERT_TRUE(reader.ReadComment(comments));
    // The X row is dropped, leaving three. LD gives CommentType 5, the P row without text has an
    // empty comment, and the 200-character text is cut to 128.
    ASSERT_EQ(comments.Count(), 3u);
    tagImageComment comment;
    comments.Get(1, &comment);
    EXPECT_EQ(comment.CommentType, 5);
    EXPECT_STREQ(comment.CommentText, "first");
    comments.Get(2, &comment);
    EXPECT_STREQ(comment.CommentText, "");
    comments.Get(3, &comment);
    EXPECT_EQ(std::string(comment.CommentText), std::string(128, 'c'));

    TStaticListSortDouble links(sizeof(tagImageLink), kListMaximum, kListInitial, kListStep, 0);
    ASSERT_TRUE(reader.ReadImageLink(links));
    // The LX row is dropped, leaving two links; the first, from the LC row, reads as below.
    ASSERT_EQ(links.Count(), 2u);
    tagImageLink link;
    links.Get(1, &link);
    EXPECT_EQ(link.TargetKind, 6);
    EXPECT_EQ(link.TargetIndex, 2);
    EXPECT_EQ(link.LinkType, 2);
    EXPECT_EQ(link.EntryNo, 1);
}

TEST(MxeSections, MissingSectionsReadNothing)
{
    DocumentFolder folder;
    TMxeData reader(nullptr);
    ASSERT_TRUE(reader.ReadHeader(folder.Write("e.MXE", WithHeader("[Width]\nNum, x\nEnd\n"))));
    TStaticListSortDouble widths(sizeof(tagImageWidth), kListMaximum, kListInitial, kListStep, 0);
    TStaticListSortDouble links(sizeof(tagImageLink), kListMaximum, kListInitial, kListStep, 0);
    // A section holding only a Num line and a missing [ImageLink] both succeed with no rows.
    EXPECT_TRUE(reader.ReadWidth(widths));
    EXPECT_TRUE(reader.ReadImageLink(links));
    EXPECT_EQ(widths.Count() + links.Count(), 0u);
}

TEST(MxeSections, HeadsAreFoundWhereverTheFileIsCutForReading)
{
    // Sections are found through an index read in 64 KB pieces: a head line, a CR LF split at a
    // piece's edge, or a line longer than a piece must not hide the section after it.
    const std::string header = "[Header]\nVersion, 402\nEnd\n";
    const std::size_t prefix = DataRegion(header).find("@END_MOXS_DATA@");
    std::vector<std::size_t> fillers;
    // The filler length puts the [DirAdjust] head at bytes 65533 to 65538 of the file, around the
    // 65536-byte piece edge. The filler of 150000 makes a line longer than two pieces.
    for (std::size_t headAt = 65533; headAt <= 65538; ++headAt)
        fillers.push_back(headAt - prefix - 2);
    fillers.push_back(150000);
    for (const std::size_t filler : fillers) {
        DocumentFolder folder;
        const auto path = folder.Write(
            "long.MXE", WithHeader(std::string(filler, 'x') + "\n[DirAdjust]\n10.0, 10.2, 45, -90, 0\nEnd\n"));
        TMxeData reader(nullptr);
        ASSERT_TRUE(reader.ReadHeader(path));
        TStaticListSortDouble directions(sizeof(tagDirectionRecord), kListMaximum, kListInitial, kListStep, 0);
        ASSERT_TRUE(reader.ReadDirAdjust(directions));
        ASSERT_EQ(directions.Count(), 1u) << filler;
        tagDirectionRecord direction;
        directions.Get(1, &direction);
        EXPECT_EQ(direction.Direction, 45.0) << filler;
    }
}

TEST(MxeSections, DiscontinuityConversionsAndValueColumns)
{
    DocumentFolder folder;
    TMxeData reader(nullptr);
    ASSERT_TRUE(reader.ReadHeader(folder.Write(
        "d.MXE", WithHeader("[Discontinuity]\nNum, x\n"
                            "1, 12, 12, -10, -30, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 4\n"
                            "2, 10, 10, 200, -45, 0, 0, 0, 0, 0, 0, 0, 1, 0\n"
                            "3, 11, 11, 90, 40, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 90, -7, 8\nEnd\n"))));
    TMoxTemplate templ;
    BuildStandardTemplate(templ, 9);
    TDiscontinuityManager standard(nullptr);
    standard.SetTemplate(templ);
    // Rows are kept by depth, so 1 is the line at 10 m and 3 the line at 12 m. A negative dip
    // turns the direction by 180: 200, -45 reads as DipDir 20 and Dip 45, and -10, -30 as 170 and
    // 30. The four trailing values fill the value columns.
    ASSERT_TRUE(reader.ReadDiscontinuity(standard));
    ASSERT_EQ(standard.GetCount(), 3u);
    tagDiscontinuityRow row;
    standard.GetDiscontinuity(1, row);
    EXPECT_EQ(row.Record.DipDir, 20.0);
    EXPECT_EQ(row.Record.Dip, 45.0);
    EXPECT_EQ(row.Slots[0].Int(), 0);  // a short line leaves its value columns empty
    standard.GetDiscontinuity(3, row);
    EXPECT_EQ(row.Record.DipDir, 170.0);
    EXPECT_EQ(row.Record.Dip, 30.0);
    EXPECT_EQ(row.Slots[0].Int(), 1);
    EXPECT_EQ(row.Slots[3].Int(), 4);

    TMoxTemplate pairs;
    TMoxTemplItems strikeDip;
    strikeDip.Set("Plane", "ATR_PLANE", 5);
    // Type 5 and type 6 columns each take two of the trailing values, so the row at 11 m maps 0,
    // 90 and -7, 8 in pairs.
    pairs.AddColumn(&strikeDip);
    TMoxTemplItems dipDir;
    dipDir.Set("Dir", "ATR_DIR", 6);
    pairs.AddColumn(&dipDir);
    TDiscontinuityManager custom(nullptr);
    custom.SetTemplate(pairs);
    ASSERT_TRUE(reader.ReadDiscontinuity(custom));
    custom.GetDiscontinuity(2, row);  // the row at 11 m: 0, 90 then -7 (becomes 353), 8
    EXPECT_EQ(row.Slots[0].Double(1), -90.0);
    EXPECT_EQ(row.Slots[1].Double(0), 353.0);
    EXPECT_EQ(row.Slots[1].Double(1), 8.0);
}

TEST(MxeInformation, SectionsAndFailures)
{
    DocumentFolder folder;
    const std::string boring = "[Boring]\nTitle, " + std::string(300, 't') + "\nDiameter, 66\nOperator, op\nEnd\n";
    const std::string geometry = "[Geometry]\nLatitude, ?S35 41 20\nLongitude, ?W139 46 10\nHeight, 100.5\n"
                                 "Loc_img, %MXEDIR%\\site.jpg\nEnd\n";
    TMxeData reader(nullptr);
    ASSERT_TRUE(reader.ReadHeader(folder.Write("i.MXE", WithHeader(boring + geometry + "[MoxAnalysis]\nRecord, 10.0, 55.5\nEnd\n"))));
    tagBoringRecord b{};
    tagGeometryRecord g{};
    tagAnalysisRecord a{};
    ASSERT_TRUE(reader.ReadInformation(&b, &g, &a));
    // The 300-character title keeps 255.
    EXPECT_EQ(std::string(b.Title), std::string(255, 't'));
    EXPECT_EQ(b.Diameter, 66.0);
    EXPECT_STREQ(b.Operator, "op");
    // The S and W prefixes make the degrees negative.
    EXPECT_EQ(g.Latitude[0], -35);
    EXPECT_EQ(g.Latitude[2], 20);
    EXPECT_EQ(g.Longitude[0], -139);
    EXPECT_EQ(g.Longitude[1], 46);
    EXPECT_EQ(g.Height, 100.5);
    // %MXEDIR% in Loc_img becomes the document's folder.
    EXPECT_EQ(std::string(g.Loc_img), folder.Root() + "site.jpg");
    EXPECT_EQ(a.Record[1], 55.5);

    TMxeData partial(nullptr);
    ASSERT_TRUE(partial.ReadHeader(folder.Write("p.MXE", WithHeader(boring + geometry))));
    tagBoringRecord pb{};
    tagGeometryRecord pg{};
    // Without [MoxAnalysis] the call fails, but the boring and geometry records have already been
    // filled.
    EXPECT_FALSE(partial.ReadInformation(&pb, &pg, &a));
    EXPECT_EQ(pb.Diameter, 66.0);
    EXPECT_EQ(pg.Height, 100.5);

    std::filesystem::remove(folder.Path("p.MXE"));
    // ReadInformation reads the file again, so once the file is deleted the call fails.
    EXPECT_FALSE(partial.ReadInformation(&pb, &pg, &a));
}

TEST(MxeInformation, LatitudeAndLongitudeTexts)
{
    std::int32_t d = 1, m = 1, s = 1;
    ParseLatitude("?N35 41 20", d, m, s);
    EXPECT_EQ(d, 35);
    EXPECT_EQ(m, 41);
    EXPECT_EQ(s, 20);
    ParseLongitude("?E139 46 10", d, m, s);
    EXPECT_EQ(d, 139);
    ParseLatitude("?S3", d, m, s);  // short fields read no further than their text
    EXPECT_EQ(d, -3);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(s, 0);
    // An empty text gives 0 degrees.
    ParseLongitude("", d, m, s);
    EXPECT_EQ(d, 0);
}

TEST(MxeTemplate, EitherRegionOrder)
{
    DocumentFolder folder;
    const std::string data = DataRegion("[Header]\nVersion, 402\nEnd\n");
    // The template region may come before or after the data region, and its single ATR_SORT column
    // with one item must be read either way.
    for (const std::string& text : {data + MinimalTemplate(), MinimalTemplate() + data}) {
        TMxeData reader(nullptr);
        ASSERT_TRUE(reader.ReadHeader(folder.Write("t.MXE", text)));
        TMoxTemplate templ;
        ASSERT_TRUE(reader.ReadTemplate(&templ));
        ASSERT_EQ(templ.ColumnCount(), 1u);
        EXPECT_EQ(templ.GetColumn(0)->GetTag(), "ATR_SORT");
        EXPECT_EQ(templ.GetColumn(0)->Count(), 1u);
    }
    TMxeData reader(nullptr);
    ASSERT_TRUE(reader.ReadHeader(folder.Write("n.MXE", data + "@BEGIN_TEMPLATE@\r\nTitle, x\r\n@END_TEMPLATE@\r\n")));
    TMoxTemplate templ;
    // A template region with only a Title line has no columns, so ReadTemplate fails, and a file
    // with no template region fails too.
    EXPECT_FALSE(reader.ReadTemplate(&templ));
    TMxeData bare(nullptr);
    ASSERT_TRUE(bare.ReadHeader(folder.Write("b.MXE", data)));
    EXPECT_FALSE(bare.ReadTemplate(&templ));
}

}  // namespace
