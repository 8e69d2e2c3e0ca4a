// One auto-scroll render step at 2/1 (the next block of a 720 x 900 view read, corrected and
// stretched, as the main thread runs it) against one timer interval at the fast speed. The
// baseline is the 10 ms interval itself: a step longer than a tick stalls the scroll.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "GuiBenchmark.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>

#include "platform/ui/Canvas.h"
#include "viewer/imaging/MoxImageFile.h"
#include "viewer/window/render/ScrollRender.h"

namespace {

using guibench::SampleBorehole;

constexpr int kImageWidth = guibench::kZoomedImageWidth;
constexpr int kViewHeight = guibench::kZoomedViewHeight;
constexpr double kFastTimerIntervalSeconds = 0.010;
constexpr platform::Color kBackground = platform::colors::Silver;

// The demo-like borehole with colour offsets in its header: some sixteen blocks at 2/1.
samplegen::MoxSampleOptions ScrollOptions()
{
    samplegen::MoxSampleOptions options = guibench::DemoBoreholeOptions();
    options.colourOffsets[0] = 12;
    options.colourOffsets[2] = -5;
    return options;
}

// Auto scroll's state at 2/1: the strip loaded for the view, its render and the two images.
struct Scroll {
    explicit Scroll(const SampleBorehole& borehole)
    {
        RMoxImageFile probe;
        if (borehole.Path().empty() || !probe.Open(borehole.Path(), false))
            return;
        const tagMoxImageHeader header = probe.GetHeader();
        TScrollSource source;
        source.Strips = &strips;
        source.ImageFile = &file;
        source.Header = header;
        source.Colours.Background = kBackground;
        source.Layout = guibench::ZoomedLayout();
        TStripChoices choices;
        choices.ZoomStep = 0;
        top = borehole.Options().topDepth;
        made = LoadImageStrip(strips, file, borehole.Path(), choices, source.Layout, header, source.Colours, top) == 1;
        render = std::make_unique<TScrollRender>(source);
        blocks = static_cast<int>((borehole.Options().lineCount * 0.001) / render->BlockMetres()) - 2;
    }

    // The next block; past the image's end auto scroll starts again from the top, whose first
    // block (read whole, as auto scroll's first render is) is left out of the timing.
    double NextStep()
    {
        if (next == 0)
            RenderBlock();
        const auto start = std::chrono::steady_clock::now();
        RenderBlock();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (next == blocks)
            next = 0;
        return seconds;
    }

    void RenderBlock()
    {
        const TScrollBlock block{next % 2, top + next * render->BlockMetres()};
        render->RenderBlock(*images[block.Bitmap], block);
        ++next;
    }

    RMoxImageFile file;
    TImageStrips strips;
    std::unique_ptr<TScrollRender> render;
    std::array<std::unique_ptr<platform::Bitmap>, 2> images{
        std::make_unique<platform::Bitmap>(kImageWidth, 2 * kViewHeight),
        std::make_unique<platform::Bitmap>(kImageWidth, 2 * kViewHeight)};
    double top = 0;
    int blocks = 0;
    int next = 0;
    bool made = false;
};

void BM_ScrollRenderStepAgainstFastTimerInterval(benchmark::State& state)
{
    const SampleBorehole borehole("SCROLL.MOX", ScrollOptions());
    Scroll scroll(borehole);
    if (!scroll.made || scroll.blocks < 2) {
        state.SkipWithError("no sample image");
        return;
    }
    double total = 0;
    double slowest = 0;
    for (auto _ : state) {
        const double seconds = scroll.NextStep();
        state.SetIterationTime(seconds);
        total += seconds;
        slowest = std::max(slowest, seconds);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["ratio_to_timer_interval"] = total / steps / kFastTimerIntervalSeconds;
    state.counters["slowest_ratio_to_timer_interval"] = slowest / kFastTimerIntervalSeconds;
    state.SetLabel("baseline: the fast speed's 10 ms timer interval; goal ratio <= 1");
}

BENCHMARK(BM_ScrollRenderStepAgainstFastTimerInterval)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return guibench::RunOffscreen<QGuiApplication>(argc, argv);
}
