// The demo borehole's document, read as the viewer reads it: every overlay kind, in the image's
// depth range and in its first metres, and links that name the files written beside it.

#include "tools/BoreholeDocument.h"

#include "DocumentFixture.h"
#include "tests/support/RecordingLinkWindows.h"
#include "tests/support/RecordingSink.h"
#include "tools/MoxSample.h"
#include "viewer/document/DataManager.h"
#include "viewer/document/LinkWindowFactory.h"
#include "viewer/document/MxrqManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

std::string FileStart(const std::string& path, std::size_t size)
{
    // The buffer starts as zeros, so a missing or shorter file leaves '\0' in the unread bytes.
    std::string bytes(size, '\0');
    std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes;
}

// Everything the front end hands out, with the image's range.
struct LoadedBorehole {
    double top = 0;
    double bottom = 0;
    std::vector<tagImageDiscontinuity> traces;
    std::vector<tagImageWidth> widths;
    std::vector<tagImageComment> comments;
};

LoadedBorehole Walk(TMxrqManager& front, const tagMoxImageHeader& image)
{
    LoadedBorehole loaded;
    // Taking min and max makes top ≤ bottom whichever order the header gives.
    loaded.top = std::min(image.RecStart, image.RecEnd);
    loaded.bottom = std::max(image.RecStart, image.RecEnd);
    front.SetDepthWindow(loaded.top, loaded.bottom);
    // One index variable serves all three walks. Each walk runs until its getter returns false.
    std::size_t index = 0;
    tagImageDiscontinuity trace;
    while (front.GetNextDiscontinuity(index, trace))
        loaded.traces.push_back(trace);
    tagImageWidth width;
    while (front.GetNextWidth(index, width))
        loaded.widths.push_back(width);
    tagImageComment comment;
    while (front.GetNextComment(index, comment))
        loaded.comments.push_back(comment);
    return loaded;
}

tagMoxImageHeader Borehole()
{
    // The demo borehole's own options, unchanged.
    return samplegen::SampleHeaderRecord(samplegen::BoreholeSample().options);
}

// Another image: deeper, finer lines and twice the pixels a line.
tagMoxImageHeader FineDeepImage()
{
    samplegen::MoxSampleOptions options = samplegen::BoreholeSample().options;
    options.topDepth = 120.0;
    options.pixelLine = 720;
    options.encPrec = 0.5;
    options.lineCount = 30000;
    return samplegen::SampleHeaderRecord(options);
}

// A short image, scanned upwards.
tagMoxImageHeader ShortUpwardImage()
{
    samplegen::MoxSampleOptions options = samplegen::BoreholeSample().options;
    options.scanDir = -1;
    options.lineCount = 2200;
    return samplegen::SampleHeaderRecord(options);
}

// The parameter is a function that makes the image header. Each test gets a fresh folder holding
// the document files written for that image, loaded through the front end and walked once.
class BoreholeDocument : public ::testing::TestWithParam<tagMoxImageHeader (*)()> {
protected:
    void SetUp() override
    {
        image = GetParam()();
        // Every image, the upward-scanned one included, must have RecStart below RecEnd.
        ASSERT_LT(image.RecStart, image.RecEnd);
        ASSERT_TRUE(samplegen::WriteBoreholeDocumentFiles(folder.Root(), "HOLE1.MOX", image));
        front.SetImage(folder.Path("HOLE1.MOX"), image);
        ASSERT_TRUE(front.LoadDocument(folder.Path(samplegen::kBoreholeDocumentName)));
        // gtest streams the message only on failure, so front() is reached only when the sink has
        // shown something.
        EXPECT_TRUE(sink.shown.empty()) << sink.shown.front().text.Utf8();
        // LoadDocument must leave the global DataManager set; the link test reads its Links.
        ASSERT_NE(DataManager, nullptr);
        loaded = Walk(front, image);
        // The first screens cover 3 m from the top, clipped to the bottom for short images.
        firstScreens = std::min(loaded.top + 3.0, loaded.bottom);
    }

    // Both ends count as inside.
    bool InFirstScreens(double depth) const { return depth >= loaded.top && depth <= firstScreens; }

    DocumentFolder folder;
    RecordingSink sink;
    TMxrqManager front{nullptr};
    tagMoxImageHeader image{};
    LoadedBorehole loaded;
    double firstScreens = 0;
};

TEST_P(BoreholeDocument, EveryOverlayLiesInTheImage)
{
    ASSERT_FALSE(loaded.traces.empty());
    for (const auto& trace : loaded.traces) {
        EXPECT_GT(trace.Amplitude, 0);
        // A trace reaches Amplitude above and below its RecDepth, so the whole span must fit in
        // the image.
        EXPECT_GE(trace.RecDepth - trace.Amplitude, loaded.top);
        EXPECT_LE(trace.RecDepth + trace.Amplitude, loaded.bottom);
    }
    for (const auto& width : loaded.widths) {
        EXPECT_GE(width.RecDepth1, loaded.top);
        EXPECT_LE(width.RecDepth2, loaded.bottom);
    }
    for (const auto& comment : loaded.comments) {
        EXPECT_GE(comment.RecDepth1, loaded.top);
        EXPECT_LE(comment.RecDepth2, loaded.bottom);
    }
    tagImageEntry entry;
    // Image entries count from 1; the depths only need to agree to 1e-4.
    ASSERT_EQ(front.GetImageEntry(1, &entry), 1);
    EXPECT_EQ(entry.FileName, "HOLE1.MOX");
    EXPECT_NEAR(entry.StartDepth, image.RecStart, 1e-4);
    EXPECT_NEAR(entry.EndDepth, image.RecEnd, 1e-4);
}

TEST_P(BoreholeDocument, FirstScreensShowEveryKind)
{
    std::set<int> styles;
    std::set<int> commentTypes;
    int paired = 0;
    int tracesWithComments = 0;
    for (const auto& trace : loaded.traces) {
        if (!InFirstScreens(trace.RecDepth))
            continue;
        styles.insert(trace.PenStyle);
        // The bools add as 0 or 1, counting traces with a width link and traces with a comment.
        paired += trace.WidthIndex > 0;
        tracesWithComments += trace.CommentIndex > 0;
    }
    int widthsWithComments = 0;
    for (const auto& width : loaded.widths)
        widthsWithComments += InFirstScreens(width.RecDepth1) && width.CommentIndex > 0;
    for (const auto& comment : loaded.comments) {
        if (InFirstScreens(comment.RecDepth1))
            commentTypes.insert(comment.CommentType);
    }
    // Within the first 3 m alone there must be pen styles 0–4 and comment types 0–5.
    EXPECT_EQ(styles, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(commentTypes, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_GE(paired, 2);
    EXPECT_GE(tracesWithComments, 2);
    EXPECT_GE(widthsWithComments, 1);
}

// A paired width lies at its discontinuity's depth; an attached comment at its owner's, and of
// the kind the owner's add draws (types 4 and 5 are drawn only through their owner).
TEST_P(BoreholeDocument, PairsAndOwnersPointAtTheirRecords)
{
    for (const auto& trace : loaded.traces) {
        if (trace.WidthIndex > 0) {
            // WidthIndex is 1-based and is taken as a position in the widths as walked.
            ASSERT_LE(static_cast<std::size_t>(trace.WidthIndex), loaded.widths.size());
            const auto& width = loaded.widths[static_cast<std::size_t>(trace.WidthIndex - 1)];
            EXPECT_DOUBLE_EQ(width.RecDepth1, trace.RecDepth);
            EXPECT_DOUBLE_EQ(width.WidthValue, trace.WidthValue);
            // A width paired with a trace carries no comment of its own.
            EXPECT_EQ(width.CommentIndex, 0);
        }
        if (trace.CommentIndex > 0) {
            tagImageComment comment;
            ASSERT_TRUE(front.GetComment(static_cast<std::size_t>(trace.CommentIndex), comment));
            EXPECT_EQ(comment.CommentType, 5);
            EXPECT_DOUBLE_EQ(comment.RecDepth1, trace.RecDepth);
        }
    }
    for (const auto& width : loaded.widths) {
        if (width.CommentIndex <= 0)
            continue;
        tagImageComment comment;
        ASSERT_TRUE(front.GetComment(static_cast<std::size_t>(width.CommentIndex), comment));
        EXPECT_EQ(comment.CommentType, 4);
        EXPECT_DOUBLE_EQ(comment.RecDepth1, width.RecDepth1);
    }
    for (const auto& comment : loaded.comments)
        EXPECT_NE(comment.CommentText[0], '\0');
}

// Links name the picture and the clip beside the document, and open the matching window.
TEST_P(BoreholeDocument, LinksOpenThePictureAndTheClip)
{
    RecordingLinkWindows windows;
    // OpenLink takes 0-based positions, while GetLink below counts from 1.
    const int links = static_cast<int>(DataManager->Links->GetCount());
    for (int position = 0; position < links; ++position)
        EXPECT_EQ(front.OpenLink(position), 1);
    ASSERT_FALSE(windows.pictures.empty());
    ASSERT_FALSE(windows.media.empty());
    // The window recorder lists the link numbers that opened picture windows. Each must name an
    // existing file that starts with the JPEG start-of-image marker.
    for (const int link : windows.pictures) {
        std::string file;
        ASSERT_GT(front.GetLinkFileName(link, file), 0);
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
        EXPECT_EQ(FileStart(file, 3), "\xFF\xD8\xFF") << file;
    }
    for (const int link : windows.media) {
        std::string file;
        ASSERT_GT(front.GetLinkFileName(link, file), 0);
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
        const std::string start = FileStart(file, 12);
        EXPECT_EQ(start.substr(0, 4), "RIFF");
        // A media link must name a RIFF file whose form type is "AVI ".
        EXPECT_EQ(start.substr(8, 4), "AVI ");
    }
    // Every kind of target carries a link, each to a record that exists.
    std::set<std::int32_t> kinds;
    for (int n = 1; n <= links; ++n) {
        tagImageLink link;
        ASSERT_NE(DataManager->Links->GetLink(static_cast<std::size_t>(n), link), 0u);
        kinds.insert(link.TargetKind);
        // The target kind picks which walked list bounds the index. Any kind other than
        // discontinuity or width is checked against the comments.
        const std::size_t count = link.TargetKind == kTargetDiscontinuity ? loaded.traces.size()
                                  : link.TargetKind == kTargetWidth     ? loaded.widths.size()
                                                                        : loaded.comments.size();
        EXPECT_GE(link.TargetIndex, 1);
        EXPECT_LE(static_cast<std::size_t>(link.TargetIndex), count);
    }
    // The three kinds must each appear at least once across all links.
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kTargetWidth, kTargetDiscontinuity, kTargetComment}));
}

TEST(BoreholeDocumentSpread, OverlaysReachFarBelowTheFirstScreens)
{
    const tagMoxImageHeader image = Borehole();
    DocumentFolder folder;
    ASSERT_TRUE(samplegen::WriteBoreholeDocumentFiles(folder.Root(), "HOLE1.MOX", image));
    TMxrqManager front(nullptr);
    front.SetImage(folder.Path("HOLE1.MOX"), image);
    front.LoadDocument(folder.Path(samplegen::kBoreholeDocumentName));
    const LoadedBorehole loaded = Walk(front, image);
    const auto deep = std::count_if(loaded.traces.begin(), loaded.traces.end(),
                                    [&](const auto& trace) { return trace.RecDepth > loaded.top + 3.0; });
    // Besides the first screens, at least five traces must lie more than 3 m below the top. The
    // last trace walked must sit past the image's middle depth.
    EXPECT_GE(deep, 5);
    EXPECT_GT(loaded.traces.back().RecDepth, (loaded.top + loaded.bottom) / 2);
}

std::string ImageName(const ::testing::TestParamInfo<tagMoxImageHeader (*)()>& info)
{
    // The names follow the order of the Values list below, so each function added there needs a
    // name at the same position.
    static const char* const names[] = {"Borehole", "FineDeep", "ShortUpward"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Images, BoreholeDocument, ::testing::Values(&Borehole, &FineDeepImage, &ShortUpwardImage),
                         ImageName);

}  // namespace
