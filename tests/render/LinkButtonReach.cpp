// How far right the link buttons of a document reach, measured before any is shown.
#include "viewer/window/render/LinkButtonReach.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "tests/render/OverlayDocument.h"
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
    EXPECT_EQ(LinkButtonReach(document.front, view, layout, TDepthSpan{0.0, 1000.0}), deepDown - layout.LabelLeft);
    EXPECT_EQ(document.front.LoadedData()->WindowTop, 40.0);
    EXPECT_EQ(document.front.LoadedData()->WindowBottom, 40.3);
}

TEST(LinkButtonReach, NoneWithoutLinks)
{
    OverlayDocument document;
    document.Add(OverlayDocument::Discontinuity(20.0, 0.05));
    EXPECT_EQ(LinkButtonReach(document.front, TOverlayView{}, FlatLayout(), TDepthSpan{0.0, 1000.0}), 0);
}

}  // namespace
