// The overlays of a paint: what reaches the depth window, in which order, with which links.
#include "viewer/window/render/OverlayCollection.h"

#include <gtest/gtest.h>

#include <QImage>

#include <random>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "tests/render/OverlayDocument.h"
#include "tests/support/RecordingLinkWindows.h"
#include "viewer/document/LinkWindowFactory.h"
#include "viewer/window/model/OverlayOptions.h"
#include "viewer/window/render/DrawLines.h"

namespace {

constexpr int kImageWidth = 720;
// At 100 pixels per 1.0 m depth step, 280 rows show 2.8 m, so the fixture's window starting at
// 10.0 ends at 12.8.
constexpr int kViewHeight = 280;
// Untouched compares every pixel with this, the colour the fixture fills the image with.
constexpr QRgb kWhite = 0xFFFFFFFF;

// Keeps the name and link of each button asked for and counts the deletions, ignoring the
// positions, so tests can check which links got buttons and when they were dropped.
class ButtonRecorder : public TLinkButtonHost {
public:
    void CreateLinkButton(int, int, const std::string& name, int link) override { made.push_back({name, link}); }
    void DeleteLinkButtons() override { ++deletions; }
    std::vector<std::pair<std::string, int>> made;
    int deletions = 0;
};

// The collection as a walk over every record of the document, for comparison.
void CollectByWalking(TDrawLines& drawer, TMxrqManager& front, double top, double bottom)
{
    drawer.Clear();
    drawer.SetTopDepth(top);
    // Every record below is still tested against top and bottom here. The three loops run widths,
    // then discontinuities, then free comments, and the random comparison test checks the
    // collection's items in exactly this order.
    front.SetDepthWindow(top, bottom);
    std::size_t index;
    tagImageWidth width;
    tagImageComment comment;
    while (front.GetNextWidth(index, width)) {
        // In the first width test this keeps widths with an end inside 10.0 to 12.8 and drops one
        // that only crosses the whole window.
        if (!InDepthWindow(top, bottom, width.RecDepth1, width.RecDepth2))
            continue;
        const int item = drawer.AddWidth(static_cast<int>(index), width, front.FindLink(kTargetWidth, static_cast<int>(index)));
        // A width's comment is attached only when AddWidth returned a nonzero item and the comment
        // record could be read.
        if (item != 0 && width.CommentIndex != 0 && front.GetComment(width.CommentIndex, comment))
            drawer.AddLinkedComment(item, width.CommentIndex, comment);
    }
    tagImageDiscontinuity record;
    while (front.GetNextDiscontinuity(index, record)) {
        // The test uses both depth and amplitude, so a plane centred outside the window still
        // enters when its trace reaches in.
        if (!TraceInDepthWindow(top, bottom, record.RecDepth, record.Amplitude))
            continue;
        const int item = drawer.AddDiscontinuity(static_cast<int>(index), record,
                                                 front.FindLink(kTargetDiscontinuity, static_cast<int>(index)));
        if (record.CommentIndex != 0 && front.GetComment(record.CommentIndex, comment))
            drawer.AddLinkedComment(item, record.CommentIndex, comment);
        // A nonzero WidthIndex pairs this plane with that width; the comment test sees the pairing
        // in both items' Partner fields.
        if (record.WidthIndex != 0)
            drawer.PairWidth(static_cast<int>(index), record.WidthIndex);
    }
    while (front.GetNextComment(index, comment)) {
        // Empty comments are never collected. Types 4 and 5 are skipped because they enter only
        // through a width's or discontinuity's CommentIndex above.
        if (comment.CommentText[0] == '\0' || comment.CommentType == 4 || comment.CommentType == 5)
            continue;
        if (InDepthWindow(top, bottom, comment.RecDepth1, comment.RecDepth2))
            drawer.AddComment(static_cast<int>(index), comment, front.FindLink(kTargetComment, static_cast<int>(index)));
    }
}

class OverlayCollectionTest : public testing::Test {
protected:
    // The canvas is made in the body on the filled image and then handed to the drawer, which is
    // constructed without one.
    OverlayCollectionTest()
        : image(900, 400, QImage::Format_RGB32), drawer(nullptr, &buttons), collection(drawer, document.front)
    {
        image.fill(Qt::white);
        canvas = std::make_unique<platform::Canvas>(image);
        drawer.SetCanvas(canvas.get());
        drawer.SetGeometry(0, 0, 2.0, 100.0, 10.0, 5, 80, kViewHeight, kImageWidth);
        view.CurrentDepth = 10.0;
        view.ViewHeight = kViewHeight;
        view.DepthStep = 1.0;
        view.PixelsPerStep = 100.0;  // the window is 10.0 .. 12.8
        view.ShowCuttingLine = true;
    }
    void Paint()
    {
        // DrawOverlays gets the flag itself; the link-button test sees it reset to false after a
        // paint.
        collection.DrawOverlays(*canvas, view, stripReread);
    }
    std::vector<std::pair<int, int>> KindsAndIndices() const
    {
        std::vector<std::pair<int, int>> found;
        // Drawer items are numbered from 1 to Count inclusive, so the list follows the drawer's
        // order.
        for (int i = 1; i <= drawer.Count(); ++i)
            found.emplace_back(drawer.Item(i).Kind, drawer.Item(i).RecordIndex);
        return found;
    }
    bool Untouched() const
    {
        // Scans the whole 900 by 400 image, so a single stray pixel from any paint fails the
        // check.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != kWhite)
                    return false;
        return true;
    }

    // Members are built in declaration order. drawer and collection are initialised from buttons
    // and document.front, so they must stay declared below them.
    OverlayDocument document;
    QImage image;
    std::unique_ptr<platform::Canvas> canvas;
    ButtonRecorder buttons;
    TDrawLines drawer;
    TOverlayCollection collection;
    TOverlayView view;
    bool stripReread = false;
};

using Kinds = std::vector<std::pair<int, int>>;
constexpr int kD = TDrawItem::kDiscontinuity, kW = TDrawItem::kWidth, kC = TDrawItem::kComment;

TEST_F(OverlayCollectionTest, WidthsEnterByEitherEndInsideTheWindow)
{
    document.Add(OverlayDocument::Width(9.0, 10.5));   // 1: first end above, second inside
    document.Add(OverlayDocument::Width(9.0, 13.0));   // 2: crosses the view, no end inside
    document.Add(OverlayDocument::Width(12.7, 30.0));  // 3
    document.Add(OverlayDocument::Width(12.8, 12.9));  // 4: the bottom is outside
    Paint();
    // Only widths 1 and 3 have an end inside 10.0 to 12.8. Width 2 only crosses the window, and
    // width 4 starts at 12.8, the bottom, which counts as outside.
    EXPECT_EQ(KindsAndIndices(), (Kinds{{kW, 1}, {kW, 3}}));
}

TEST_F(OverlayCollectionTest, DiscontinuitiesEnterWhenTheirTraceReachesTheWindow)
{
    document.Add(OverlayDocument::Discontinuity(9.6, 0.3));   // 1: above
    document.Add(OverlayDocument::Discontinuity(9.8, 0.3));   // 2: reaches down into it
    document.Add(OverlayDocument::Discontinuity(12.0, -1.0)); // 3: vertical plane, by its magnitude
    document.Add(OverlayDocument::Discontinuity(13.0, 0.3));  // 4: centre below, trace reaching in
    document.Add(OverlayDocument::Discontinuity(13.2, 0.3));  // 5: below
    Paint();
    // Reading the trace as depth plus or minus amplitude, plane 1 stops at 9.9 and plane 5 at
    // 12.9, both outside 10.0 to 12.8. Plane 2 reaches 10.1 and plane 4 reaches 12.7.
    EXPECT_EQ(KindsAndIndices(), (Kinds{{kD, 2}, {kD, 3}, {kD, 4}}));
}

TEST_F(OverlayCollectionTest, FreeCommentsEnterAndOwnedOnesComeWithTheirOwners)
{
    // Of the free comments, 1 lies inside, 5 enters by its second end, 4 is empty and 6 lies
    // outside. Comments 2 and 3 belong to the width and the plane added below.
    document.Add(OverlayDocument::Comment(11.0, 11.0, 0, "point"));        // 1
    document.Add(OverlayDocument::Comment(11.0, 11.0, 4, "width's"));      // 2
    document.Add(OverlayDocument::Comment(11.0, 11.0, 5, "plane's"));      // 3
    document.Add(OverlayDocument::Comment(11.0, 11.0, 1, ""));             // 4: empty
    document.Add(OverlayDocument::Comment(20.0, 11.5, 1, "range"));        // 5: second end inside
    document.Add(OverlayDocument::Comment(5.0, 6.0, 2, "elsewhere"));      // 6
    auto width = OverlayDocument::Width(11.2, 11.2);
    width.CommentIndex = 2;
    document.Add(width);
    auto plane = OverlayDocument::Discontinuity(11.5, 0.1);
    plane.CommentIndex = 3;
    plane.WidthIndex = 1;
    document.Add(plane);
    // Each width is followed by its own comment and each discontinuity by its own, and the free
    // comments 1 and 5 come last.
    Paint();
    // Each comment add moves the record indices of the comment items held at or after its own
    // up by one, attached ones too.
    EXPECT_EQ(KindsAndIndices(), (Kinds{{kW, 1}, {kC, 3}, {kD, 1}, {kC, 4}, {kC, 1}, {kC, 5}}));
    // The pairing shows on both sides: the width, item 1, holds -3, and the discontinuity, item 3,
    // holds 1. The plane's comment is item 4.
    EXPECT_EQ(drawer.Item(1).Partner, -3);
    EXPECT_EQ(drawer.Item(3).Partner, 1);
    EXPECT_EQ(drawer.Item(3).LinkedComment, 4);

    // With widths and free comments hidden, the plane still brings its own comment. No comment add
    // comes before it now, so that comment keeps record index 3.
    view.ShowWidth = false;
    view.ShowComment = false;
    Paint();
    EXPECT_EQ(KindsAndIndices(), (Kinds{{kD, 1}, {kC, 3}}));
}

TEST_F(OverlayCollectionTest, SameOverlaysInTheSameOrderAsAWalkOverEveryRecord)
{
    // A fixed seed keeps the 400 rounds of records, and so any failure, reproducible.
    std::mt19937 random(12);
    std::uniform_real_distribution<double> depth(0.0, 60.0), spread(-3.0, 3.0), amplitude(-0.3, 0.6);
    std::uniform_int_distribution<int> type(0, 5), pick(0, 9);
    for (int i = 0; i < 400; ++i) {
        // pick draws 0 to 9, so about one plane in ten gets amplitude -1.0. Three in ten get a
        // width pairing and three in ten a comment, with indices cycling through 1 to 300.
        auto plane = OverlayDocument::Discontinuity(depth(random), pick(random) == 0 ? -1.0 : amplitude(random), 40);
        plane.WidthIndex = pick(random) < 3 ? 1 + i % 300 : 0;
        plane.CommentIndex = pick(random) < 3 ? 1 + i % 300 : 0;
        document.Add(plane);
        const double d = depth(random);
        // One width in ten spans up to 120 m either way (40 times a spread of at most 3); the rest
        // span at most 0.3 m.
        auto width = OverlayDocument::Width(d, pick(random) == 0 ? d + 40 * spread(random) : d + spread(random) / 10);
        width.CommentIndex = pick(random) < 2 ? 1 + i % 300 : 0;
        document.Add(width);  // appended in any depth order
        // Comments take any type from 0 to 5, so owned and free ones mix, and about one in ten is
        // empty.
        document.Add(OverlayDocument::Comment(d + spread(random), d, type(random), pick(random) ? "note" : ""));
        // The link's target kind is kTargetDiscontinuity shifted by -1, 0 or +1.
        if (pick(random) == 0)
            document.AddLink(kLinkPicture, kTargetDiscontinuity + pick(random) % 3 - 1, 1 + i);
    }
    // The reference drawer gets the same canvas but no button host.
    TDrawLines walked(canvas.get(), nullptr);
    walked.SetGeometry(0, 0, 2.0, 100.0, 10.0, 5, 80, kViewHeight, kImageWidth);
    std::uniform_real_distribution<double> top(-2.0, 62.0), height(0.5, 12.0);
    for (int round = 0; round < 60; ++round) {
        view.CurrentDepth = top(random);
        // Heights of 0.5 to 12 m become 50 to 1200 rows at 100 rows a metre.
        view.ViewHeight = static_cast<int>(height(random) * 100);
        // Every few rounds a window with more overlays than the drawer takes.
        if (round % 5 == 0) {
            view.CurrentDepth = -2.0;
            // Starting at -2.0, 6400 rows span 64 m, which covers every depth drawn in 0 to 60.
            view.ViewHeight = 6400;
        }
        drawer.SetGeometry(0, 0, 2.0, 100.0, view.CurrentDepth, 5, 80, view.ViewHeight, kImageWidth);
        walked.SetGeometry(0, 0, 2.0, 100.0, view.CurrentDepth, 5, 80, view.ViewHeight, kImageWidth);
        Paint();
        // Bottom is top plus rows over 100, matching the view's 100 pixels per 1.0 m step.
        CollectByWalking(walked, document.front, view.CurrentDepth, view.CurrentDepth + view.ViewHeight / 100.0);
        // CollectByWalking never draws, so the walked drawer is drawn here before LineCount and
        // LabelRow are compared with the painted items.
        walked.Draw();
        ASSERT_EQ(drawer.Count(), walked.Count()) << round;
        // In the full windows both drawers must stop at the same limit and must have kept the same
        // items.
        if (round % 5 == 0)
            ASSERT_EQ(drawer.Count(), TDrawLines::kMaxItems);
        for (int i = 1; i <= drawer.Count(); ++i) {
            const TDrawItem& a = drawer.Item(i);
            const TDrawItem& b = walked.Item(i);
            ASSERT_EQ(a.Kind, b.Kind) << round << " " << i;
            ASSERT_EQ(a.RecordIndex, b.RecordIndex) << round << " " << i;
            ASSERT_EQ(a.Link, b.Link) << round << " " << i;
            ASSERT_EQ(a.Partner, b.Partner) << round << " " << i;
            ASSERT_EQ(a.LinkedComment, b.LinkedComment) << round << " " << i;
            ASSERT_EQ(a.LineCount, b.LineCount) << round << " " << i;
            ASSERT_EQ(a.LabelRow, b.LabelRow) << round << " " << i;
        }
    }
}

TEST_F(OverlayCollectionTest, NoOverlaysInTheThreeDimensionalViewsOrWithoutADocument)
{
    document.Add(OverlayDocument::Discontinuity(11.0, 0.2));
    document.AddLink(kLinkPicture, kTargetDiscontinuity, 1);
    // The strip-read flag is set, yet none of the paints below may make a button.
    stripReread = true;
    // View modes 1 and 2 must collect nothing, even with a document that holds a linked plane.
    for (int mode : {1, 2}) {
        view.ViewMode = mode;
        Paint();
        EXPECT_EQ(drawer.Count(), 0);
    }
    view.ViewMode = 0;
    view.ShowData = false;
    Paint();
    EXPECT_EQ(drawer.Count(), 0);
    view.ShowData = true;
    // After the document closes, DocumentChanged must leave the collection with nothing to draw.
    document.front.CloseDocument();
    collection.DocumentChanged();
    Paint();
    EXPECT_EQ(drawer.Count(), 0);
    // No paint in this test may have changed a single pixel.
    EXPECT_TRUE(Untouched());
    EXPECT_TRUE(buttons.made.empty());
}

TEST_F(OverlayCollectionTest, LinkButtonsAfterAStripReadOpenTheirLinksButNotDuringAutoScroll)
{
    document.Add(OverlayDocument::Discontinuity(11.0, 0.2));
    document.Add(OverlayDocument::Comment(11.5, 11.5, 0, "photo"));
    // The media link points at comment 9, which is never added. The two picture links point at the
    // comment and the plane.
    document.AddLink(kLinkMedia, kTargetComment, 9);
    document.AddLink(kLinkPicture, kTargetComment, 1);
    document.AddLink(kLinkPicture, kTargetDiscontinuity, 1);

    view.AutoScrollOn = true;
    stripReread = true;
    Paint();
    // During auto scroll the paint consumes the strip-read flag yet makes no buttons, and the
    // plane's item carries Link -1.
    EXPECT_FALSE(stripReread);
    EXPECT_TRUE(buttons.made.empty());
    EXPECT_EQ(drawer.Item(1).Link, -1);

    view.AutoScrollOn = false;
    collection.LinkButtonsChanged();  // auto scroll stopped
    // The buttons are dropped at once, before any paint.
    EXPECT_EQ(buttons.deletions, 1);
    // This paint runs with stripReread already false, yet it makes the buttons after
    // LinkButtonsChanged.
    Paint();
    ASSERT_EQ(buttons.made.size(), 2u);
    // Only two of the three links get buttons, in this order of link numbers.
    EXPECT_EQ(buttons.made[0].second, 2);
    EXPECT_EQ(buttons.made[1].second, 1);
    EXPECT_EQ(buttons.made[1].first.rfind("NoDE", 0), 0u);

    RecordingLinkWindows windows;
    // Opening the second button's link returns 1, and RecordingLinkWindows records a single
    // picture with value 2.
    EXPECT_EQ(document.front.OpenLink(buttons.made[1].second), 1);
    EXPECT_EQ(windows.pictures, std::vector<int>{2});

    Paint();  // a repaint without a strip read keeps the buttons
    EXPECT_EQ(buttons.made.size(), 2u);
}

TEST_F(OverlayCollectionTest, ANewDocumentRenewsTheButtonsAndTheMirror)
{
    document.Add(OverlayDocument::Discontinuity(11.0, 0.2));
    Paint();
    // With no direction record added yet, angle -180 at depth 10.0 projects to column 0.
    EXPECT_EQ(drawer.Project(10.0, -180).x, 0);
    tagDirectionRecord up;
    up.Inclination = 90.0;
    // DataManager is global state shared with OverlayDocument. The upward record is put first:
    // appended when the list is empty and inserted at position 1 otherwise.
    auto& records = *DataManager->DirectionAdjust->Records;
    if (records.Count() == 0)
        records.Add(&up);
    else
        records.Insert(1, &up);
    // DocumentChanged must drop the buttons once, ask for new ones and pick up the new direction
    // record.
    collection.DocumentChanged();
    EXPECT_EQ(buttons.deletions, 1);
    EXPECT_TRUE(drawer.MakeButtons());
    // With the upward record first, the same point lands at the full image width, 720, so the
    // picture is mirrored.
    EXPECT_EQ(drawer.Project(10.0, -180).x, kImageWidth);
}

}  // namespace
