#include "viewer/window/render/LinkButtonReach.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/window/render/DrawLines.h"

namespace {

// Where the drawer puts link buttons, without making any.
class ButtonExtent : public TLinkButtonHost {
public:
    void CreateLinkButton(int left, int, const std::string&, int) override
    {
        Right = std::max(Right, left + kLinkButtonSize);
    }
    void DeleteLinkButtons() override {}
    int Right = 0;
};

}  // namespace

TLinkButtonReachKey TLinkButtonReachKey::Of(int documentLoads, const TOverlayView& view)
{
    return {documentLoads, view.Notation, view.WidthDecimals, view.ShowWidth, view.ShowComment};
}

int LinkButtonReach(TMxrqManager& document, const TOverlayView& view, const TViewLayout& layout,
                    const TDepthSpan& image)
{
    const double top = image.First - 1;
    const double bottom = image.Last + 1;
    ButtonExtent reach;
    TDrawLines drawer(nullptr, &reach);
    TOverlayCollection collection(drawer, document);
    platform::Bitmap measure(1, 1);
    drawer.SetCanvas(&measure.GetCanvas());
    drawer.SetGeometry(layout.ImageLeft, layout.TopMargin, layout.PixelsPerDegree, layout.PixelsPerMetre, top, 5,
                       layout.LabelWidth, layout.ViewHeight, layout.ImageWidth);
    drawer.SetFlags(document.IsUpwardHole(), false);
    drawer.SetNotation(view.Notation);
    drawer.SetWidthDecimals(view.WidthDecimals);
    drawer.SetShowTraces(false);
    // The buttons' places do not depend on the depth window they are drawn in, so every linked
    // overlay of the image's depths is drawn once, in as many draws as the drawer needs.
    TOverlayView window = view;
    window.CurrentDepth = top;
    window.ViewHeight = 1;
    window.DepthStep = bottom - top;
    window.PixelsPerStep = 1;
    collection.CollectLinked(window, [&] {
        drawer.SetMakeButtons(true);
        drawer.Draw();
    });
    return reach.Right > 0 ? reach.Right - layout.LabelLeft : 0;
}
