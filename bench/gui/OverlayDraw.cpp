// The flat view at 2/1 with 300 discontinuity traces and their labels, against the same paint
// without overlays (picture, depth scale and azimuth scale of the borehole). The picture alone is
// measured too, as the share of the overlays' cost it leaves.

#include "bench/FastestRatio.h"
#include "bench/gui/GuiBenchmark.h"
#include "platform/ui/Canvas.h"
#include "tests/render/OverlayDocument.h"
#include "viewer/window/render/DrawLines.h"
#include "viewer/window/render/OverlayCollection.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kTraces = 300;

// The fastest of `rounds` calls, in seconds.
template <typename Call>
double FastestSeconds(Call call, int rounds)
{
    using Clock = std::chrono::steady_clock;
    double fastest = 1e9;
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        call();
        fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return fastest;
}

void BM_OverlayDraw(benchmark::State& state)
{
    guibench::BoreholeView view(guibench::SharedBorehole(), 0);
    if (!view.made) {
        state.SkipWithError("no sample image");
        return;
    }
    const TViewLayout& layout = view.state.Layout;
    const double top = view.state.CurrentDepth;
    const double viewMetres = layout.ViewHeight / layout.PixelsPerMetre;
    OverlayDocument document;
    for (int i = 0; i < kTraces; ++i) {
        auto plane = OverlayDocument::Discontinuity(top + viewMetres * (0.05 + 0.8 * i / kTraces),
                                                    viewMetres * 0.05, i % 360);
        plane.PenStyle = i % 5;
        document.Add(plane);
    }
    QImage surface = guibench::Surface();
    // As in the window: the paint hands its canvas to each draw and the drawer holds none
    // between paints (a second painter on the surface would draw nothing).
    TDrawLines drawer(nullptr, nullptr);
    drawer.SetGeometry(layout.ImageLeft, layout.TopMargin, layout.PixelsPerDegree, layout.PixelsPerMetre, top, 5,
                       layout.LabelWidth, layout.ViewHeight, layout.ImageWidth);
    TOverlayCollection collection(drawer, document.front);
    TOverlayView overlays;
    overlays.CurrentDepth = top;
    overlays.ViewHeight = layout.ViewHeight;
    overlays.DepthStep = layout.DepthStep;
    overlays.PixelsPerStep = layout.PixelsPerStep;
    overlays.ShowCuttingLine = true;
    bool stripReread = false;

    TPaintHooks hooks;
    hooks.DrawOverlays = [&](platform::Canvas& target) { collection.DrawOverlays(target, overlays, stripReread); };
    const auto withOverlays = [&] { view.PaintWith(surface, hooks); };
    const auto withoutOverlays = [&] { view.Paint(surface); };
    const auto pictureAlone = [&] {
        platform::Canvas canvas(surface);
        DrawImage(canvas, view.state);
    };
    double ratio = 0;
    double ratioToPicture = 0;
    double overlaySeconds = 0;
    for (auto _ : state) {
        ratio = FastestRatio(withOverlays, withoutOverlays, 30);
        ratioToPicture = FastestRatio(withOverlays, pictureAlone, 30);
        overlaySeconds = FastestSeconds(withOverlays, 30) - FastestSeconds(withoutOverlays, 30);
    }
    if (drawer.Count() != kTraces)
        state.SkipWithError("not every trace was drawn");
    state.counters["ratio"] = ratio;
    state.counters["ratio_to_picture"] = ratioToPicture;
    const double columns = static_cast<double>(kTraces) * layout.ImageWidth;
    std::printf("OverlayDraw ratio (view with %d traces / view without overlays): %.2f (goal <= 4); "
                "to the picture alone: %.2f; overlays %.2f ms, %.1f ns a trace column\n",
                kTraces, ratio, ratioToPicture, overlaySeconds * 1e3, overlaySeconds * 1e9 / columns);
}

BENCHMARK(BM_OverlayDraw)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return guibench::RunOffscreen<QApplication>(argc, argv);
}
