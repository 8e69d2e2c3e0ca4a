#include "viewer/window/render/LinkButtonReach.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ui/Canvas.h"
#include "viewer/document/DataManager.h"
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

// The document's depth window as it stood, set again when the measuring ends in any way.
class DepthWindowKept {
public:
    explicit DepthWindowKept(TMxrqManager& document) : document_(document)
    {
        if (const TDataManager* data = document.LoadedData())
            window_ = {data->WindowTop, data->WindowBottom};
    }
    ~DepthWindowKept() { document_.SetDepthWindow(window_.first, window_.second); }
    DepthWindowKept(const DepthWindowKept&) = delete;
    DepthWindowKept& operator=(const DepthWindowKept&) = delete;

private:
    TMxrqManager& document_;
    std::pair<double, double> window_{0.0, 0.0};
};

}  // namespace

TLinkButtonReachKey TLinkButtonReachKey::Of(int documentLoads, const TOverlayView& view)
{
    return {documentLoads, view.Notation, view.WidthDecimals, view.ShowWidth, view.ShowComment};
}

int LinkButtonReach(TMxrqManager& document, const TOverlayView& view, const TViewLayout& layout,
                    const TDepthSpan& image)
{
    const DepthWindowKept kept(document);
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
    // The buttons' places do not depend on the depth window they are drawn in, so the image's
    // depths go through in windows; one holding more overlays than the drawer takes is halved.
    constexpr double kNarrowestWindow = 0.001;
    TOverlayView window = view;
    std::vector<std::pair<double, double>> windows{{top, bottom}};
    while (!windows.empty()) {
        const auto [from, to] = windows.back();
        windows.pop_back();
        window.CurrentDepth = from;
        window.ViewHeight = 1;
        window.DepthStep = to - from;
        window.PixelsPerStep = 1;
        drawer.SetTopDepth(from);
        collection.Collect(window);
        if (drawer.Count() >= TDrawLines::kMaxItems && to - from > kNarrowestWindow) {
            const double middle = from + (to - from) / 2;
            windows.insert(windows.end(), {{middle, to}, {from, middle}});
            continue;
        }
        drawer.SetMakeButtons(true);
        drawer.Draw();
    }
    return reach.Right > 0 ? reach.Right - layout.LabelLeft : 0;
}
