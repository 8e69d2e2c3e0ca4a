// Collecting the overlays of one view from a document of 32,000 discontinuities, widths and
// comments, against a document that holds only the records of that view.

#include "bench/FastestRatio.h"
#include "bench/gui/GuiBenchmark.h"
#include "platform/ui/Canvas.h"
#include "tests/render/OverlayDocument.h"
#include "viewer/window/render/DrawLines.h"
#include "viewer/window/render/OverlayCollection.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kRecords = 32000;
constexpr double kSpacing = 0.1;  // metres between records of a kind
constexpr int kTopStep = 20000;  // the view's top, in steps of kSpacing
constexpr double kTop = kTopStep * kSpacing;

// Records at the steps first..last of kSpacing metres; every 20th discontinuity has a link and
// every 10th width a comment of its own.
void Fill(OverlayDocument& document, int first, int last)
{
    for (int step = first; step < last; ++step) {
        const int count = step - first;
        const double depth = step * kSpacing;
        std::size_t comment = document.Add(OverlayDocument::Comment(depth + 0.03, depth + 0.03, 0, "note"));
        auto width = OverlayDocument::Width(depth + 0.02, depth + 0.025);
        if (count % 10 == 0)
            width.CommentIndex = static_cast<int>(comment);
        document.Add(width);
        const std::size_t plane = document.Add(OverlayDocument::Discontinuity(depth, 0.05, 30));
        if (count % 20 == 0)
            document.AddLink(kLinkPicture, kTargetDiscontinuity, static_cast<int>(plane));
    }
}

void BM_OverlayCollect(benchmark::State& state)
{
    QImage image(900, 400, QImage::Format_RGB32);
    platform::Canvas canvas(image);
    OverlayDocument large;
    Fill(large, kTopStep - kRecords / 2, kTopStep + kRecords / 2);
    TDrawLines largeDrawer(&canvas, nullptr);
    TOverlayCollection largeCollection(largeDrawer, large.front);
    OverlayDocument small;
    Fill(small, kTopStep - kRecords / 2 + (kRecords / 2 - 5) / 20 * 20, kTopStep + 35);
    TDrawLines smallDrawer(&canvas, nullptr);
    TOverlayCollection smallCollection(smallDrawer, small.front);
    for (TDrawLines* drawer : {&largeDrawer, &smallDrawer})
        drawer->SetGeometry(65, 0, 2.0, 100.0, kTop, 5, 80, 280, 720);

    TOverlayView view;
    view.CurrentDepth = kTop;
    view.ViewHeight = 280;
    view.DepthStep = 1.0;
    view.PixelsPerStep = 100.0;
    largeCollection.Collect(view);  // the depth index is read once per document
    smallCollection.Collect(view);
    double ratio = 0;
    for (auto _ : state)
        ratio = FastestRatio([&] { largeCollection.Collect(view); }, [&] { smallCollection.Collect(view); });
    if (largeDrawer.Count() != smallDrawer.Count() || largeDrawer.Count() == 0)
        state.SkipWithError(("the two documents gave different overlays: " + std::to_string(largeDrawer.Count()) + " " + std::to_string(smallDrawer.Count())).c_str());
    state.counters["ratio"] = ratio;
    std::printf("OverlayCollect ratio (32,000 records of each kind / only the view's): %.2f (goal <= 2)\n", ratio);
}

BENCHMARK(BM_OverlayCollect)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return guibench::RunOffscreen<QApplication>(argc, argv);
}
