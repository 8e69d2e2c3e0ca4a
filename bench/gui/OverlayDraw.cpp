// The flat view at 2/1 with 300 discontinuity traces and their labels, against the same paint
// without overlays (picture, depth scale and azimuth scale of the borehole). The picture alone is
// measured too, as the share of the overlays' cost it leaves.

#include "bench/FastestRatio.h"
#include "bench/gui/GuiBenchmark.h"
#include "platform/ui/Canvas.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kTraces = 300;

void BM_OverlayDraw(benchmark::State& state)
{
    // The flat view (mode 0) of the shared borehole, half a metre below its top.
    guibench::BoreholeView view(guibench::SharedBorehole(), 0);
    if (!view.made) {
        state.SkipWithError("no sample image");
        return;
    }
    const TViewLayout& layout = view.state.Layout;
    const double top = view.state.CurrentDepth;
    // All 300 traces fall within the one view height below `top`.
    guibench::TracedOverlays traces(layout, top, kTraces);
    QImage surface = guibench::Surface();
    TPaintHooks hooks;
    // Overlays are drawn from the same top as the view, so every trace lies in it.
    hooks.DrawOverlays = [&](platform::Canvas& target) { traces.Draw(target, top); };
    const auto withOverlays = [&] { view.PaintWith(surface, hooks); };
    // Empty hooks: the same paint with no overlays drawn.
    const auto withoutOverlays = [&] { view.Paint(surface); };
    const auto pictureAlone = [&] {
        platform::Canvas canvas(surface);
        DrawImage(canvas, view.state);
    };
    double ratio = 0;
    double ratioToPicture = 0;
    double overlaySeconds = 0;
    for (auto _ : state) {
        // `call` and `baseline` are seconds; their difference is the overlays' own cost.
        const FastestPair toView = FastestTimes(withOverlays, withoutOverlays, 30);
        ratio = toView.Ratio();
        ratioToPicture = FastestRatio(withOverlays, pictureAlone, 30);
        overlaySeconds = toView.call - toView.baseline;
    }
    // The drawer's count must equal 300, or the ratios did not measure every trace.
    if (traces.Drawn() != kTraces)
        state.SkipWithError("not every trace was drawn");
    state.counters["ratio"] = ratio;
    state.counters["ratio_to_picture"] = ratioToPicture;
    // Trace columns: 300 traces × 720 image pixels = 216,000, the divisor for the cost per column.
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
