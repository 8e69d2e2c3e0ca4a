// The flat view at 2/1 with 300 discontinuity traces and their labels, against the same paint
// without overlays (the picture stretched onto the canvas).

#include "bench/FastestRatio.h"
#include "bench/gui/GuiBenchmark.h"
#include "platform/ui/Canvas.h"
#include "tests/render/OverlayDocument.h"
#include "viewer/window/render/DrawLines.h"
#include "viewer/window/render/OverlayCollection.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kImageLeft = 65;
constexpr int kImageWidth = 720;
constexpr int kViewHeight = 1000;
constexpr double kPixelsPerMetre = 2000.0;
constexpr double kTop = 100.0;

void BM_OverlayDraw(benchmark::State& state)
{
    OverlayDocument document;
    for (int i = 0; i < 300; ++i) {
        auto plane = OverlayDocument::Discontinuity(kTop + 0.05 + i * 0.4 / 300, 0.05, i % 360);
        plane.PenStyle = i % 5;
        document.Add(plane);
    }
    QImage image(kImageLeft + kImageWidth + 115, kViewHeight, QImage::Format_RGB32);
    image.fill(Qt::lightGray);
    platform::Canvas canvas(image);
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(360 * 3) * 500);
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = static_cast<std::uint8_t>(i * 7);
    const platform::DibView dib{360, 500, 24, 360 * 3, bits.data(), nullptr, 0};

    TDrawLines drawer(&canvas, nullptr);
    drawer.SetGeometry(kImageLeft, 0, 2.0, kPixelsPerMetre, kTop, 5, 80, kViewHeight, kImageWidth);
    TOverlayCollection collection(drawer, document.front);
    TOverlayView view;
    view.CurrentDepth = kTop;
    view.ViewHeight = kViewHeight;
    view.DepthStep = 0.1;
    view.PixelsPerStep = 200.0;
    view.ShowCuttingLine = true;
    bool stripReread = false;

    auto picture = [&] {
        canvas.StretchDib({kImageLeft, 0, kImageLeft + kImageWidth, kViewHeight}, dib, {0, 0, 360, 500});
    };
    auto withOverlays = [&] {
        picture();
        collection.DrawOverlays(canvas, view, stripReread);
    };
    double ratio = 0;
    for (auto _ : state)
        ratio = FastestRatio(withOverlays, picture, 30);
    if (drawer.Count() != 300)
        state.SkipWithError("not every trace was drawn");
    state.counters["ratio"] = ratio;
    std::printf("OverlayDraw ratio (paint with 300 traces / paint without overlays): %.2f (goal <= 4)\n", ratio);
}

BENCHMARK(BM_OverlayDraw)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return guibench::RunOffscreen<QApplication>(argc, argv);
}
