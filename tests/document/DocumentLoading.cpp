/*
 * Exercises document loading through TMxrqManager, from files written into a DocumentFolder
 * through the global DataManager to the manager's queries on comments, links, depths and
 * orientations. Each test gives the manager an image with SetImage before calling LoadDocument
 * with the path of a document or older data file beside that image. Messages are captured by a
 * RecordingSink and link windows by RecordingLinkWindows. OpenLink only succeeds once a
 * RecordingLinkWindows exists, so where that object is created in a test matters. LocaleScope sets
 * LC_ALL for the tests whose message texts depend on the language.
 */
#include "viewer/document/DataManager.h"
#include "viewer/document/LinkWindowFactory.h"
#include "viewer/document/MxeData.h"
#include "viewer/document/MxrqManager.h"

#include "DocumentFixture.h"
#include "platform/system/BusyCursor.h"
#include "platform/system/Messages.h"
#include "platform/system/PathLookup.h"
#include "tests/support/RecordingLinkWindows.h"
#include "tests/support/RecordingSink.h"
#include "tools/DocumentSample.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Runs with the user's locale set to the given language.
class LocaleScope {
public:
    // Keeps the current LC_ALL, if there is one, so the destructor can put it back, then sets the
    // requested locale with overwrite on.
    explicit LocaleScope(const char* locale)
    {
        if (const char* old = std::getenv("LC_ALL"))
            previous_ = old;
        ::setenv("LC_ALL", locale, 1);
    }
    ~LocaleScope()
    {
        // An empty previous_ stands both for an LC_ALL that was unset and for one set to an empty
        // string, so either case ends unset.
        if (previous_.empty())
            ::unsetenv("LC_ALL");
        else
            ::setenv("LC_ALL", previous_.c_str(), 1);
    }

private:
    std::string previous_;
};

// Holds a manager whose image is HOLE1.MOX in the folder, recorded from 10 to 30; tests then write
// HOLE1.MXE or HOLE1.MXK beside it.
struct Front {
    explicit Front(const DocumentFolder& folder) : manager(nullptr)
    {
        // Version 5.0 and the 10 to 30 range replace the defaults; SampleDocumentEndToEnd writes
        // its document for that same range.
        tagMoxImageHeader header = DefaultMoxImageHeader();
        header.Version = 5.0;
        header.RecStart = 10.0;
        header.RecEnd = 30.0;
        manager.SetImage(folder.Path("HOLE1.MOX"), header);
    }
    TMxrqManager manager;
};

// End-to-end check of the document that WriteBoreholeDocument writes: the DataManager counts, the
// order of comments, link file names, a walk through the discontinuities, depth conversion,
// orientation text and closing.
TEST(DocumentLoading, SampleDocumentEndToEnd)
{
    LocaleScope english("en_US.UTF-8");
    DocumentFolder folder;
    ASSERT_TRUE(samplegen::WriteBoreholeDocument(folder.Root(), 10.0, 30.0));
    RecordingSink sink;
    Front front(folder);
    EXPECT_TRUE(front.manager.LoadDocument(folder.Path("HOLE1.MXE")));
    // The load showed no message at all.
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_TRUE(front.manager.DocumentLoaded);
    EXPECT_EQ(front.manager.DocWidthDecimals, 2);
    EXPECT_EQ(front.manager.OptionCode, "SAMPLE");
    // LoadDocument fills the global DataManager, so it is checked against null before its
    // collections are read.
    ASSERT_NE(DataManager, nullptr);
    EXPECT_EQ(DataManager->Discontinuities->GetCount(), 12u);
    EXPECT_EQ(DataManager->Widths->GetCount(), 4u);
    EXPECT_EQ(DataManager->Comments->GetCount(), 6u);  // five and the MXW entry's
    EXPECT_EQ(DataManager->DocDiameter, 66.0);
    EXPECT_EQ(DataManager->Information->GetHeight(), 100.5);
    EXPECT_EQ(front.manager.GetImageEntry(0, nullptr), 2);  // a .BMP "Img" entry is dropped

    // The MXW comment at 11 m comes first; the document's comment links moved up with it.
    tagImageComment comment;
    ASSERT_TRUE(front.manager.GetComment(1, comment));
    EXPECT_STREQ(comment.CommentText, "MXW:SITE.BMP");
    // FindLink returns 2 for comment 1 and 0 for comment 2.
    EXPECT_EQ(front.manager.FindLink(kTargetComment, 1), 2);
    EXPECT_EQ(front.manager.FindLink(kTargetComment, 2), 0);
    std::string file;
    // Link 3 resolves to the picture beside the document and returns 2, while links 0 and 4 give
    // -1.
    EXPECT_EQ(front.manager.GetLinkFileName(3, file), 2);
    EXPECT_EQ(file, folder.Path("SITE.BMP"));
    EXPECT_EQ(front.manager.GetLinkFileName(0, file), -1);
    EXPECT_EQ(front.manager.GetLinkFileName(4, file), -1);

    // With the depth window set to SetDepthWindow(0, 1), the walk still returns all 12
    // discontinuities in non-decreasing record depth. The cursor ends back at 0 after the last
    // one.
    front.manager.SetDepthWindow(0, 1);
    std::size_t index = 0;
    tagImageDiscontinuity record;
    int count = 0;
    double previous = -1;
    while (front.manager.GetNextDiscontinuity(index, record)) {
        EXPECT_GE(record.RecDepth, previous);
        previous = record.RecDepth;
        ++count;
    }
    EXPECT_EQ(count, 12);
    EXPECT_EQ(index, 0u);

    // For this document a record depth of 20 converts to an adjusted depth of 20.25.
    tagDepthPair pair{20.0, 0};
    front.manager.ConvertDepth(TMxrqManager::kRecordToAdjusted, pair);
    EXPECT_NEAR(pair.AdjDepth, 20.25, 1e-9);
    EXPECT_FALSE(front.manager.IsUpwardHole());
    // ColumnKindFromTag maps REC_STR_DIP to 5, so 120/45 given in kind 6 prints as the strike and
    // dip N30E 45SE. The extreme values on the next line must still produce some text.
    EXPECT_EQ(front.manager.FormatOrientation(5, {120, 45}, 6, true), "N30E 45SE");
    EXPECT_EQ(front.manager.FormatOrientation(6, {1e300, -1e300}, 6, true).empty(), false);

    // Closing clears DocumentLoaded and puts DocWidthDecimals back to 1 from this document's 2.
    front.manager.CloseDocument();
    EXPECT_FALSE(front.manager.DocumentLoaded);
    EXPECT_EQ(front.manager.DocWidthDecimals, 1);
}

TEST(DocumentLoading, LinksOpenThroughTheFactory)
{
    DocumentFolder folder;
    samplegen::DocumentSampleOptions options;
    options.links = 2;
    std::string text = samplegen::MakeDocumentSample(options);
    // The two sample link rows become three. As the 99 and 7 rows show, the fourth field is the
    // link type and the fifth is the entry it targets.
    const std::string links = "1, LC, 1, 2, 2\r\n2, LC, 2, 2, 2\r\n";
    text.replace(text.find(links), links.size(), "1, LC, 1, 4, 2\r\n2, LC, 2, 2, 99\r\n3, LC, 3, 7, 2\r\n");
    folder.Write("HOLE1.MXE", text);
    Front front(folder);
    front.manager.LoadDocument(folder.Path("HOLE1.MXE"));
    EXPECT_EQ(front.manager.OpenLink(0), 0);  // no factory installed
    // From here OpenLink reaches the recorder, which keeps the entry of each opened media or
    // picture window.
    RecordingLinkWindows windows;
    EXPECT_EQ(front.manager.OpenLink(0), 1);
    EXPECT_EQ(front.manager.OpenLink(1), 0);  // entry 99 does not exist
    EXPECT_EQ(front.manager.OpenLink(2), 0);  // link type 7
    EXPECT_EQ(front.manager.OpenLink(3), 1);  // the MXW picture link
    EXPECT_EQ(front.manager.OpenLink(-5), 0);
    // The two opens that succeeded were recorded once each, one as media and one as a picture.
    EXPECT_EQ(windows.media, std::vector<int>{1});
    EXPECT_EQ(windows.pictures, std::vector<int>{4});
    std::string file;
    // The link of type 7 has no file name either.
    EXPECT_EQ(front.manager.GetLinkFileName(2, file), -1);
}

TEST(DocumentLoading, FailedDocumentIsReportedAndStillLoaded)
{
    DocumentFolder folder;
    std::string text = samplegen::MakeDocumentSample({});
    // 13 is the length of "[MoxAnalysis]", so the whole section header is renamed and a later load
    // step fails.
    const auto at = text.find("[MoxAnalysis]");
    text.replace(at, 13, "[Other]");
    folder.Write("HOLE1.MXE", text);
    RecordingSink sink;
    Front front(folder);
    front.manager.LoadDocument(folder.Path("HOLE1.MXE"));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text.Utf8(), "Failed to load Document");
    EXPECT_EQ(sink.shown[0].caption.Utf8(), "Error");
    // Even after the failure the manager reports a loaded document and keeps what was read before
    // it.
    EXPECT_TRUE(front.manager.DocumentLoaded);
    EXPECT_EQ(DataManager->Version, 402);  // taken before the failing step
}

// Filled by the cursor handler below; the lambda captures nothing and records into this
// namespace-scope vector.
std::vector<bool> cursorChanges;

// A file that is not a document fails to load, yet the busy cursor is still turned on once and off
// once, in that order.
TEST(DocumentLoading, HourglassShowsWhileLoadingAndEvenAfterAFailure)
{
    DocumentFolder folder;
    folder.Write("HOLE1.MXE", "not a document");
    RecordingSink sink;
    Front front(folder);
    cursorChanges.clear();
    // InstallBusyCursorHandler returns the handler it replaces, and that handler is put back right
    // after the load.
    const auto previous = platform::InstallBusyCursorHandler([](bool busy) { cursorChanges.push_back(busy); });
    front.manager.LoadDocument(folder.Path("HOLE1.MXE"));
    platform::InstallBusyCursorHandler(previous);
    EXPECT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(cursorChanges, (std::vector<bool>{true, false}));
}

TEST(DocumentLoading, DanglingWidthLinksAreCleared)
{
    DocumentFolder folder;
    samplegen::DocumentSampleOptions options;
    options.discontinuities = 1;
    options.widths = 3;
    std::string text = samplegen::MakeDocumentSample(options);
    // The last field of the only discontinuity row changes from 0 to 9, which points past the
    // three widths written. Loading resets it to 0.
    const std::string row = "1, 20.0000, 20.0000, 0, 20, 0, 0.03, 0, 1.5, 0,";
    ASSERT_NE(text.find(row), std::string::npos);
    text.replace(text.find(row), row.size(), "1, 20.0000, 20.0000, 0, 20, 0, 0.03, 0, 1.5, 9,");
    folder.Write("HOLE1.MXE", text);
    Front front(folder);
    front.manager.LoadDocument(folder.Path("HOLE1.MXE"));
    tagDiscontinuityRow loaded;
    // GetDiscontinuity counts from 1 and returns 1 on success.
    ASSERT_EQ(DataManager->Discontinuities->GetDiscontinuity(1, loaded), 1);
    EXPECT_EQ(loaded.Record.WidthIndex, 0);
}

// An MXK older data file whose highest code is 11 raises a yes/no question. Both answers are
// tried, each with a fresh sink and manager, and most results are the same for both.
TEST(DocumentLoading, OlderDataFileImport)
{
    LocaleScope english("C");
    DocumentFolder folder;
    samplegen::MxkSampleOptions options;
    options.maxCode = 11;
    options.attributes = 12;
    folder.Write("HOLE1.MXK", samplegen::MakeMxkSample(options));
    for (const auto answer : {platform::MessageAnswer::No, platform::MessageAnswer::Yes}) {
        RecordingSink sink;
        // The sink answers the question with this queued reply.
        sink.answers.push_back(answer);
        Front front(folder);
        front.manager.LoadDocument(folder.Path("HOLE1.MXK"));
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text.Utf8(), "Is This MXK saved by Mxrq before version 2.6?");
        EXPECT_EQ(sink.shown[0].buttons, platform::MessageButtons::YesNo);
        EXPECT_EQ(DataManager->Version, 310);
        EXPECT_EQ(DataManager->Discontinuities->ValueCount, 4);
        ASSERT_EQ(DataManager->Discontinuities->GetCount(), 12u);
        tagDiscontinuityRow row;
        // Discontinuity 12 carries code 11. Its first slot holds 12 after No and 0 after Yes, so
        // the answer changes how the codes are read.
        DataManager->Discontinuities->GetDiscontinuity(12, row);  // code 11
        EXPECT_EQ(row.Slots[0].Int(), answer == platform::MessageAnswer::No ? 12 : 0);
        // The label angle is expected as 120 - 180, that is -60, and the pen colour as 0xFFFFFF.
        EXPECT_EQ(row.Record.LabelAngle, 120 - 180.0);
        EXPECT_EQ(row.Record.PenColor, 0xFFFFFF);
        DataManager->Discontinuities->GetDiscontinuity(1, row);
        // The first discontinuity is tied to width 1 and the second to none (-1).
        EXPECT_EQ(row.Record.WidthIndex, 1);
        DataManager->Discontinuities->GetDiscontinuity(2, row);
        EXPECT_EQ(row.Record.WidthIndex, -1);
        tagImageWidth width;
        DataManager->Widths->GetWidth(1, width);
        // Width 1 comes back with angles of 270 and 90.
        EXPECT_EQ(width.Angle1, 270.0);
        EXPECT_EQ(width.Angle2, 90.0);
        EXPECT_STREQ(DataManager->Information->Geometry.Locality, "SITE-A");
        EXPECT_STREQ(DataManager->Information->Boring.Boring, "BH-01");
        EXPECT_EQ(DataManager->DocDiameter, 66.0);
    }
}

// Under a Japanese locale, a highest code of 12 asks nothing, while the default MXK sample asks
// its question in code page 932 text. The failure messages checked afterwards stay in English.
TEST(DocumentLoading, OlderDataFileMessagesFollowTheLocale)
{
    LocaleScope japanese("ja_JP.UTF-8");
    DocumentFolder folder;
    samplegen::MxkSampleOptions options;
    options.maxCode = 12;
    options.attributes = 13;
    folder.Write("HOLE1.MXK", samplegen::MakeMxkSample(options));
    RecordingSink sink;
    Front front(folder);
    front.manager.LoadDocument(folder.Path("HOLE1.MXK"));
    EXPECT_TRUE(sink.shown.empty());  // a code of 12: no question

    folder.Write("OLD.MXK", samplegen::MakeMxkSample({}));
    front.manager.LoadDocument(folder.Path("OLD.MXK"));
    ASSERT_EQ(sink.shown.size(), 1u);
    // The question is compared with the code page 932 constant converted for the screen.
    EXPECT_EQ(sink.shown[0].text, platform::ScreenText::FromCp932(DocumentMessages::kOldCodesJ));

    // A missing MXK file gives the failure message specific to MXK.
    front.manager.LoadDocument(folder.Path("MISSING.MXK"));
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[1].text.Utf8(), "Failed to load MXK Document");
    EXPECT_EQ(sink.shown[1].caption.Utf8(), "Error");

    // A TDataManager opened directly, with no manager or image, reports error LD001 under the
    // default caption.
    TDataManager bare;
    bare.OpenDocument(folder.Path("OLD.MXK"));
    ASSERT_EQ(sink.shown.size(), 3u);
    EXPECT_EQ(sink.shown[2].text.Utf8(), "DORUZIZI Error #LD001: Out of range. No more MOX Image Files");
    EXPECT_TRUE(sink.shown[2].defaultCaption);
}

// Folders and files copied from Windows keep their code page 932 names; 表 (0x95 0x5C),
// ソ (0x83 0x5C), 能 (0x94 0x5C) and 十 (0x8F 0x5C) end in the byte of a backslash. Their paths
// stay whole however long, past the old platform's 259 characters too. Copied another way, they
// arrive in UTF-8.
struct ByteNamedDocument {
    std::string folder;     // of the image and its document
    // File name of the image inside folder; the document takes the same stem with .MXE.
    std::string image;
    std::string reference;  // the picture as the "Mxw" line names it
    std::string picture;    // where the picture lies, below the folder
    std::string label;      // of the MXW comment
};

// For each row the sample names row.image as its image and its Mxw line is pointed at
// row.reference. The picture is written at row.picture below row.folder. The load must show no
// message, and image entry 1 must give back the image path. Comment 1 must read row.label, and
// link 3 must resolve to the picture on disk.
TEST(DocumentLoading, DocumentAndLinksInFoldersNamedInCodePage932)
{
    const ByteNamedDocument cases[] = {
        {"\x95\x5c\x83\x5c\x92\xb2\x8d\xb8", "HOLE1.MOX", "%MXEDIR%\\\x95\x5c\x8e\x86.BMP", "\x95\x5c\x8e\x86.BMP",
         "MXW:\x95\x5c\x8e\x86.BMP"},
        {"\x95\x5c", "\x83\x5c.MOX", "\x94\x5c\\\x8f\x5c.bmp", "\x94\x5c/\x8f\x5c.BMP", "MXW:\x8f\x5c.BMP"},
        {"\x94\x5c/\x8f\x5c", "\x8f\x5c.MOX", "%MXEDIR%\\\x83\x5c.BMP", "\x83\x5c.BMP", "MXW:\x83\x5c.BMP"},
        {std::string(150, 'F') + "/\x95\x5c" + std::string(150, 'e'), "HOLE1.MOX", "%MXEDIR%\\SITE.BMP", "SITE.BMP",
         "MXW:SITE.BMP"},
        // Copied with UTF-8 names, while the document names 写真\現場.BMP in code page 932: the
        // comment's text stays code page 932.
        {"ボーリング", "HOLE1.MOX", "%MXEDIR%\\\x8e\xca\x90\x5e\\\x8c\xbb\x8f\xea.BMP", "写真/現場.BMP",
         "MXW:\x8c\xbb\x8f\xea.BMP"},
        {"\x95\x5c", "HOLE1.MOX", "\x8e\xca\x90\x5e\\\x8f\x5c.bmp", "写真/十.BMP", "MXW:\x8f\x5c.BMP"},
        // Stored decomposed and read with the JIS table: the comment names them as Windows does.
        {"\x95\x5c", "HOLE1.MOX", "%MXEDIR%\\\x83\x7b\x81\x5b\x83\x8a\x83\x93\x83\x4f.BMP",
         "\u30DB\u3099ーリング.BMP", "MXW:\x83\x7b\x81\x5b\x83\x8a\x83\x93\x83\x4f.BMP"},
        {"\x95\x5c", "HOLE1.MOX", "%MXEDIR%\\\x8d\x45" "1\x81\x60" "3.BMP", "孔1\u301C3.BMP",
         "MXW:\x8d\x45" "1\x81\x60" "3.BMP"},
    };
    for (const ByteNamedDocument& row : cases) {
        DocumentFolder folder;
        samplegen::DocumentSampleOptions options;
        options.imageFileName = row.image;
        std::string text = samplegen::MakeDocumentSample(options);
        // Only the Mxw line's target is swapped; the rest of the generated sample stays as it is.
        const std::string mxw = "Mxw, %MXEDIR%\\SITE.BMP";
        text.replace(text.find(mxw), mxw.size(), "Mxw, " + row.reference);
        const std::string image = folder.Path(row.folder + "/" + row.image);
        // The document path is the image path with its four-character ".MOX" ending replaced by
        // ".MXE".
        const std::string document = image.substr(0, image.size() - 4) + ".MXE";
        // Write takes a name below the root. Root ends in a slash, so cutting its length leaves no
        // leading slash.
        folder.Write(document.substr(folder.Root().size()), text);
        folder.Write(row.folder + "/" + row.picture, samplegen::MakePictureBmp(4, 4));

        RecordingSink sink;
        // Each row gets its own manager, recorded over the 10 to 30 range the sample is written
        // for.
        TMxrqManager manager(nullptr);
        tagMoxImageHeader header = DefaultMoxImageHeader();
        header.RecStart = 10.0;
        header.RecEnd = 30.0;
        manager.SetImage(image, header);
        ASSERT_TRUE(manager.LoadDocument(document));
        EXPECT_TRUE(sink.shown.empty()) << row.label;
        tagImageEntry entry;
        ASSERT_EQ(manager.GetImageEntry(1, &entry), 1);
        EXPECT_EQ(JoinFilePath(entry.Directory, entry.FileName), image);
        tagImageComment comment;
        ASSERT_TRUE(manager.GetComment(1, comment));
        EXPECT_STREQ(comment.CommentText, row.label.c_str());
        std::string file;
        EXPECT_EQ(manager.GetLinkFileName(3, file), 2) << row.label;
        EXPECT_EQ(file, folder.Path(row.folder + "/" + row.picture));
    }
}

// The open image's own entry stands for the image of an older data file.
TEST(DocumentLoading, OlderDataFileBesideAnImageNamedInCodePage932)
{
    // The sink answers No to the version question. Image entry 1 must then split at this system's
    // '/' into the folder 表 and the file ソ.MOX, keeping their 0x5C bytes inside the names.
    LocaleScope english("C");
    DocumentFolder folder;
    const std::string image = folder.Path("\x95\x5c/\x83\x5c.MOX");  // 表/ソ.MOX
    const std::string document = folder.Write("\x95\x5c/\x83\x5c.MXK", samplegen::MakeMxkSample({}));
    RecordingSink sink;
    sink.answers.push_back(platform::MessageAnswer::No);
    TMxrqManager manager(nullptr);
    manager.SetImage(image, DefaultMoxImageHeader());
    ASSERT_TRUE(manager.LoadDocument(document));
    tagImageEntry entry;
    ASSERT_EQ(manager.GetImageEntry(1, &entry), 1);
    EXPECT_EQ(entry.Directory, folder.Path("\x95\x5c"));
    EXPECT_EQ(entry.FileName, "\x83\x5c.MOX");
}

// The document's name is made from the image's name as it stands on disk, which need not be the
// form the document's own name has: either encoding, either table, composed or not, any case.
TEST(DocumentLoading, TheDocumentBesideAnImageIsFoundInEitherForm)
{
    const std::string boring = "\x83\x7b\x81\x5b\x83\x8a\x83\x93\x83\x4f";  // ボーリング
    const std::string hole = "\x8d\x45";                                      // 孔
    const struct {
        const char* label;
        std::string image;
        std::vector<std::string> documents;
        std::string found;  // empty: none
    } rows[] = {
        {"a UTF-8 image, its code page 932 document", "ボーリング.MOX", {boring + ".MXE"}, boring + ".MXE"},
        {"a code page 932 image, its UTF-8 document", boring + ".MOX", {"ボーリング.mxe"}, "ボーリング.mxe"},
        {"a UTF-8 image, its code page 932 older data file", "ボーリング.MOX", {boring + ".MXK"}, boring + ".MXK"},
        {"the document before the older data file", "ボーリング.MOX", {boring + ".MXK", "ボーリング.MXE"},
         "ボーリング.MXE"},
        {"unpacked with the JIS table", "孔1\u301C3.MOX", {hole + "1\x81\x60" "3.MXE"}, hole + "1\x81\x60" "3.MXE"},
        {"a decomposed image", "\u30DB\u3099ーリング.MOX", {boring + ".MXE"}, boring + ".MXE"},
        {"neither", "ボーリング.MOX", {"ボーリング.TXT"}, ""},
    };
    // Each row writes one image and its candidate documents, then asks DocumentBesideImage for a
    // match. An empty found means nullopt, and a found name ending in .MXK must come with
    // OlderDataFile set. Where both an MXK and an MXE exist, the MXE is the one returned.
    for (const auto& row : rows) {
        DocumentFolder folder;
        folder.Write(row.image, "x");
        // Every candidate gets the same minimal data region as its content.
        for (const std::string& document : row.documents)
            folder.Write(document, DataRegion("[Header]\nEnd\n"));
        const std::optional<TImageDocument> found = DocumentBesideImage(folder.Path(row.image));
        ASSERT_EQ(found.has_value(), !row.found.empty()) << row.label;
        if (found) {
            EXPECT_EQ(found->Path, folder.Path(row.found)) << row.label;
            EXPECT_EQ(found->OlderDataFile, row.found.ends_with(".MXK")) << row.label;
        }
    }
}

// A load lists each folder at most once, however many of the document's names are not found by
// their bytes: here 40 pictures named in another case and in code page 932 while they stand in
// UTF-8.
TEST(DocumentLoading, ALoadListsEachFolderOnce)
{
    DocumentFolder folder;
    samplegen::DocumentSampleOptions options;
    options.pictureFileName = "SITE.TIF";
    std::string text = samplegen::MakeDocumentSample(options);
    std::string pictures;
    for (int i = 0; i < 40; ++i) {
        folder.Write("写真/現場" + std::to_string(i) + ".TIF", "x");
        pictures += "Img, %MXEDIR%\\\x8e\xca\x90\x5e\\\x8c\xbb\x8f\xea" + std::to_string(i) + ".tif\r\n";
    }
    // The 40 Img lines go right after the [ImageList] header. Each names its picture through the
    // code page 932 folder with a lower-case .tif, while the disk holds UTF-8 names ending in
    // .TIF.
    const std::string list = "[ImageList]\r\n";
    text.insert(text.find(list) + list.size(), pictures);
    const std::string document = folder.Write("HOLE1.MXE", text);
    Front front(folder);
    // The session counts folder listings made while it exists, so it is created before the load.
    const platform::LookupSession load;
    ASSERT_TRUE(front.manager.LoadDocument(document));
    tagImageEntry entry;
    // Entry 40 resolves to the file written for i = 39, found through its UTF-8 name and
    // upper-case extension.
    ASSERT_EQ(front.manager.GetImageEntry(40, &entry), 1);
    EXPECT_EQ(JoinFilePath(entry.Directory, entry.FileName), folder.Path("写真/現場39.TIF"));
    EXPECT_EQ(load.FoldersListed(), 2);  // the document's folder, for 写真, and 写真
}

// Without an image or a document, depth conversion succeeds and leaves 12.5 unchanged. The width
// walk returns false at once from index 5, and no link opens.
TEST(DocumentLoading, WithoutDocument)
{
    TMxrqManager manager(nullptr);
    tagDepthPair pair{12.5, 0};
    EXPECT_TRUE(manager.ConvertDepth(TMxrqManager::kRecordToAdjusted, pair));
    EXPECT_EQ(pair.AdjDepth, 12.5);
    EXPECT_FALSE(manager.IsUpwardHole());
    manager.SetDepthWindow(0, 10);
    std::size_t index = 5;
    tagImageWidth width;
    EXPECT_FALSE(manager.GetNextWidth(index, width));
    EXPECT_EQ(manager.OpenLink(0), 0);
}

}  // namespace
