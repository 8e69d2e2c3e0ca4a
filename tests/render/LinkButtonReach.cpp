// How far right the link buttons of a document reach, measured before any is shown.
#include "viewer/window/render/LinkButtonReach.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <tuple>

#include <chrono>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "platform/ui/Canvas.h"
#include "tests/render/DenseDocument.h"
#include "tests/render/OverlayDocument.h"
#include "tests/support/BlockWatchdog.h"
#include "tools/BoreholeDocument.h"
#include "tools/MoxSample.h"
#include "viewer/window/render/DrawLines.h"

namespace {

class ButtonEdges : public TLinkButtonHost {
public:
    void CreateLinkButton(int left, int, const std::string&, int) override
    {
        right = std::max(right, left + kLinkButtonSize);
    }
    void DeleteLinkButtons() override {}
    int right = 0;
};

// The flat view at 1/1 in a paint box 650 pixels high.
TViewLayout FlatLayout()
{
    TViewChoices choices;
    choices.PaintBoxHeight = 650;
    return ComputeLayout(choices, DefaultMoxImageHeader());
}

// The reach as the window measures it: the document's linked overlays measured once, the view's
// choices picking among them.
int MeasuredReach(TMxrqManager& front, const TOverlayView& view, const TDepthSpan& image)
{
    TDrawLines drawer(nullptr, nullptr);
    TOverlayCollection collection(drawer, front);
    platform::Bitmap measure(1, 1);
    return TLinkButtonReach(collection, image, view.WidthDecimals, measure.GetCanvas()).PastLabelColumn(view);
}

// The right edge of the buttons a paint of the view at `top` makes.
int PaintedButtonsRight(OverlayDocument& document, const TViewLayout& layout, double top)
{
    ButtonEdges edges;
    TDrawLines drawer(nullptr, &edges);
    TOverlayCollection collection(drawer, document.front);
    QImage image(layout.PaintBoxWidth() + 200, layout.TopMargin + layout.ViewHeight + 20, QImage::Format_RGB32);
    platform::Canvas canvas(image);
    drawer.SetCanvas(&canvas);
    drawer.SetGeometry(layout.ImageLeft, layout.TopMargin, layout.PixelsPerDegree, layout.PixelsPerMetre, top, 5,
                       layout.LabelWidth, layout.ViewHeight, layout.ImageWidth);
    TOverlayView view;
    view.CurrentDepth = top;
    view.ViewHeight = layout.ViewHeight;
    view.DepthStep = layout.DepthStep;
    view.PixelsPerStep = layout.PixelsPerStep;
    bool stripReread = true;
    collection.DrawOverlays(canvas, view, stripReread);
    return edges.right;
}

TEST(LinkButtonReach, ReachesTheFarthestButtonOfTheImageAndLeavesTheDepthWindow)
{
    OverlayDocument document;
    // A linked joint near the top, and deep down a linked comment whose long first line moves
    // its button further right; more overlays between them than one paint takes.
    for (int i = 0; i < 2 * TDrawLines::kMaxItems; ++i)
        document.Add(OverlayDocument::Discontinuity(100.0 + i * 0.5, 0.01));
    const std::size_t joint = document.Add(OverlayDocument::Discontinuity(20.0, 0.05));
    const std::size_t comment = document.Add(OverlayDocument::Comment(900.0, 900.0, 0, "WWWWWWWWWWWWWW"));
    document.AddLink(kLinkPicture, kTargetDiscontinuity, static_cast<int>(joint));
    document.AddLink(kLinkPicture, kTargetComment, static_cast<int>(comment));
    const TViewLayout layout = FlatLayout();
    const int nearTop = PaintedButtonsRight(document, layout, 19.9);
    const int deepDown = PaintedButtonsRight(document, layout, 899.9);
    ASSERT_GT(nearTop, layout.LabelLeft);
    ASSERT_GT(deepDown, nearTop);

    document.front.SetDepthWindow(40.0, 40.3);
    TOverlayView view;
    EXPECT_EQ(MeasuredReach(document.front, view, TDepthSpan{0.0, 1000.0}), deepDown - layout.LabelLeft);
    EXPECT_EQ(document.front.LoadedData()->WindowTop, 40.0);
    EXPECT_EQ(document.front.LoadedData()->WindowBottom, 40.3);
}

// The left edge of each link's button, the farthest right where it was made more than once.
class ButtonPlaces : public TLinkButtonHost {
public:
    void CreateLinkButton(int left, int, const std::string&, int link) override
    {
        int& place = lefts[link];
        place = std::max(place, left);
    }
    void DeleteLinkButtons() override {}
    std::map<int, int> lefts;
};

// A drawer as the measuring one, on a surface of one pixel.
class MeasuringDrawer {
public:
    MeasuringDrawer(const TViewLayout& layout, const TOverlayView& view, double top) : drawer(nullptr, &places)
    {
        drawer.SetCanvas(&measure.GetCanvas());
        drawer.SetGeometry(layout.ImageLeft, layout.TopMargin, layout.PixelsPerDegree, layout.PixelsPerMetre, top, 5,
                           layout.LabelWidth, layout.ViewHeight, layout.ImageWidth);
        drawer.SetNotation(view.Notation);
        drawer.SetWidthDecimals(view.WidthDecimals);
        drawer.SetShowTraces(false);
    }
    void DrawWithButtons()
    {
        drawer.SetMakeButtons(true);
        drawer.Draw();
    }
    platform::Bitmap measure{1, 1};
    ButtonPlaces places;
    TDrawLines drawer;
};

// The buttons as paints make them: the depths in windows, each halved until the drawer takes
// all its overlays, every window drawn with its buttons.
std::map<int, int> ButtonsOfWindowPaints(TMxrqManager& front, const TOverlayView& view, const TViewLayout& layout,
                                         double top, double bottom)
{
    MeasuringDrawer measuring(layout, view, top);
    TOverlayCollection collection(measuring.drawer, front);
    std::vector<std::pair<double, double>> windows{{top, bottom}};
    while (!windows.empty()) {
        const auto [from, to] = windows.back();
        windows.pop_back();
        TOverlayView window = view;
        window.CurrentDepth = from;
        window.ViewHeight = 1;
        window.DepthStep = to - from;
        window.PixelsPerStep = 1;
        measuring.drawer.SetTopDepth(from);
        collection.Collect(window);
        if (measuring.drawer.Count() >= TDrawLines::kMaxItems) {
            const double middle = from + (to - from) / 2;
            windows.insert(windows.end(), {{middle, to}, {from, middle}});
            continue;
        }
        measuring.DrawWithButtons();
    }
    return measuring.places.lefts;
}

// Linked overlays of every kind among many more without links, each window of the paints
// above holding some hundred: widths paired and alone with values of every length, comments
// of each type with long first rows in both scripts, traces of every direction.
TEST(LinkButtonReach, EachChoiceReachesTheFarthestButtonThatThePaintsOfEveryWindowMake)
{
    OverlayDocument document;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> depth(1.0, 999.0), angle(0.0, 360.0), value(0.0, 99999.0);
    std::uniform_int_distribution<int> type(0, 3), pick(0, 9);
    const std::string texts[] = {"WWWWWWWWWWWWWWWW", "note",
                                 "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67",
                                 "iiiiiiiiiiiiiiiiiiiiiiii"};
    for (int i = 0; i < 1500; ++i) {
        const double at = depth(random);
        auto width = OverlayDocument::Width(at, at + 0.002, angle(random), angle(random));
        width.WidthValue = value(random) / std::pow(10.0, pick(random) % 5);
        const int widthIndex = static_cast<int>(document.Add(width));
        auto plane = OverlayDocument::Discontinuity(at, 0.01 * pick(random), angle(random));
        plane.DipDir = angle(random);
        plane.Dip = angle(random) / 4;
        plane.WidthIndex = pick(random) < 5 ? widthIndex : 0;
        const int planeIndex = static_cast<int>(document.Add(plane));
        const int comment = static_cast<int>(
            document.Add(OverlayDocument::Comment(depth(random), depth(random), type(random), texts[pick(random) % 4])));
        if (pick(random) == 0)
            document.AddLink(kLinkPicture, kTargetWidth, widthIndex);
        if (pick(random) == 0)
            document.AddLink(kLinkPicture, kTargetDiscontinuity, planeIndex);
        if (pick(random) == 0)
            document.AddLink(kLinkPicture, kTargetComment, comment);
    }
    const TViewLayout layout = FlatLayout();
    // Measured once; each choice of the overlays only picks.
    TDrawLines drawer(nullptr, nullptr);
    TOverlayCollection collection(drawer, document.front);
    platform::Bitmap measure(1, 1);
    const TLinkButtonReach reach(collection, TDepthSpan{0.0, 1000.0}, 3, measure.GetCanvas());
    for (const auto& [showWidth, showComment, notation] :
         {std::tuple{true, true, 5}, std::tuple{true, false, 6}, std::tuple{false, true, 7}, std::tuple{false, false, 5},
          std::tuple{true, true, 7}}) {
        TOverlayView view;
        view.ShowWidth = showWidth;
        view.ShowComment = showComment;
        view.Notation = notation;
        view.WidthDecimals = 3;
        const std::map<int, int> painted = ButtonsOfWindowPaints(document.front, view, layout, -1.0, 1001.0);
        EXPECT_GT(painted.size(), 100u);
        const int farthest = std::max_element(painted.begin(), painted.end(), [](const auto& a, const auto& b) {
                                 return a.second < b.second;
                             })->second;
        EXPECT_EQ(reach.PastLabelColumn(view), farthest + kLinkButtonSize - layout.LabelLeft)
            << showWidth << showComment << notation;
    }
}

// Where the drawer puts the button of each linked discontinuity of the document, drawn alone.
int WidestButtonOfLinkedDiscontinuities(TMxrqManager& front, const TViewLayout& layout)
{
    ButtonEdges edges;
    TDrawLines drawer(nullptr, &edges);
    platform::Bitmap measure(1, 1);
    drawer.SetCanvas(&measure.GetCanvas());
    drawer.SetGeometry(layout.ImageLeft, layout.TopMargin, layout.PixelsPerDegree, layout.PixelsPerMetre, 0.0, 5,
                       layout.LabelWidth, layout.ViewHeight, layout.ImageWidth);
    const TDataManager& data = *front.LoadedData();
    for (std::size_t i = 1; i <= data.Links->GetCount(); ++i) {
        tagImageLink link;
        tagImageDiscontinuity record;
        data.Links->GetLink(i, link);
        EXPECT_EQ(link.TargetKind, kTargetDiscontinuity);
        data.Discontinuities->GetDiscontinuityRecord(static_cast<std::size_t>(link.TargetIndex), record);
        drawer.Clear();
        drawer.AddDiscontinuity(link.TargetIndex, record, static_cast<int>(i - 1));
        drawer.SetMakeButtons(true);
        drawer.Draw();
    }
    return edges.right - layout.LabelLeft;
}

// A document at the record lists' limits whose traces reach so far that every window of a
// millimetre holds more overlays than a paint takes, every 40th of them linked: measured at
// once, counting every linked overlay.
TEST(LinkButtonReach, ADocumentAtTheListsLimitsIsMeasuredAtOnce)
{
    const samplegen::NamedMoxSample sample = samplegen::BoreholeSample();
    const tagMoxImageHeader header = samplegen::SampleHeaderRecord(sample.options);
    samplegen::TempFolder folder;
    const std::string path = folder.File("HOLE1.MXE");
    ASSERT_TRUE(samplegen::WriteSampleFile(path, samplegen::MakeDenseBoreholeDocument(sample.fileName, header, 32000)));
    TMxrqManager front(nullptr);
    front.SetImage(folder.File(sample.fileName), header);
    front.LoadDocument(path);
    ASSERT_EQ(front.LoadedData()->Discontinuities->GetCount(), 32000u);
    ASSERT_EQ(front.LoadedData()->Links->GetCount(), 800u);
    const TViewLayout layout = FlatLayout();
    int reach = 0;
    {
        const BlockWatchdog watchdog("measuring the link buttons of a dense document", std::chrono::seconds(120));
        reach = MeasuredReach(front, TOverlayView{}, TDepthSpan{header.RecStart, header.RecEnd});
    }
    EXPECT_EQ(reach, WidestButtonOfLinkedDiscontinuities(front, layout));
}

// Every record of a dense document linked (a thousand a metre: the traces reaching across a few
// centimetres, each window of the paints below holds a few hundred), its comments 128 bytes of
// code page 932 (some cut short of a split character): each choice of the overlays reaches the
// farthest button that the paints of every window of the image make.
TEST(LinkButtonReach, EveryRecordOfADenseDocumentLinked)
{
    const samplegen::NamedMoxSample sample = samplegen::BoreholeSample();
    const tagMoxImageHeader header = samplegen::SampleHeaderRecord(sample.options);
    samplegen::TempFolder folder;
    const std::string path = folder.File("HOLE1.MXE");
    densedoc::DenseDocumentOptions options;
    options.imageFileName = sample.fileName;
    options.top = header.RecStart + 0.1;
    options.bottom = header.RecStart + 3.1;
    options.records = 3000;
    options.links = true;
    options.comments = densedoc::CommentText::LongCp932;
    ASSERT_TRUE(samplegen::WriteSampleFile(path, densedoc::MakeDenseDocument(header, options)));
    TMxrqManager front(nullptr);
    front.SetImage(folder.File(sample.fileName), header);
    front.LoadDocument(path);
    ASSERT_EQ(front.LoadedData()->Discontinuities->GetCount(), 3000u);
    ASSERT_EQ(front.LoadedData()->Links->GetCount(), 7500u);
    const TViewLayout layout = FlatLayout();
    TDrawLines drawer(nullptr, nullptr);
    TOverlayCollection collection(drawer, front);
    platform::Bitmap measure(1, 1);
    const TDepthSpan image{header.RecStart, header.RecEnd};
    const TLinkButtonReach reach(collection, image, front.DocWidthDecimals, measure.GetCanvas());
    for (const auto& [showWidth, showComment, notation] :
         {std::tuple{true, true, 5}, std::tuple{false, true, 6}, std::tuple{false, false, 7}}) {
        TOverlayView view;
        view.ShowWidth = showWidth;
        view.ShowComment = showComment;
        view.Notation = notation;
        view.WidthDecimals = front.DocWidthDecimals;
        const std::map<int, int> painted = ButtonsOfWindowPaints(front, view, layout, image.First - 1, image.Last + 1);
        ASSERT_FALSE(painted.empty());
        const int farthest = std::max_element(painted.begin(), painted.end(), [](const auto& a, const auto& b) {
                                 return a.second < b.second;
                             })->second;
        EXPECT_EQ(reach.PastLabelColumn(view), farthest + kLinkButtonSize - layout.LabelLeft)
            << showWidth << showComment << notation;
    }
}

TEST(LinkButtonReach, NoneWithoutLinks)
{
    OverlayDocument document;
    document.Add(OverlayDocument::Discontinuity(20.0, 0.05));
    EXPECT_EQ(MeasuredReach(document.front, TOverlayView{}, TDepthSpan{0.0, 1000.0}), 0);
}

}  // namespace
