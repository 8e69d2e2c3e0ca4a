// One auto-scroll render step at 2/1 (the next block of a 720 x 900 view read, corrected and
// stretched, as the main thread runs it) against one timer interval at the fast speed, alone and
// followed by the tick's paint of the view with 300 traced discontinuities. The baseline is the
// 10 ms interval itself: a step longer than a tick stalls the scroll, so the slowest of 1,000
// steps is what counts; the mean is shown beside it.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "GuiBenchmark.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <time.h>

#include "platform/ui/Canvas.h"
#include "viewer/imaging/MoxImageFile.h"
#include "viewer/window/render/ScrollRender.h"

namespace {

using guibench::SampleBorehole;

constexpr int kImageWidth = guibench::kZoomedImageWidth;
constexpr int kViewHeight = guibench::kZoomedViewHeight;
constexpr double kFastTimerIntervalSeconds = 0.010;
constexpr int kSteps = 1000;
constexpr int kTraces = 300;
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

    // The next block, then `after` with the block just rendered; past the image's end auto
    // scroll starts again from the top, whose first block (read whole, as auto scroll's first
    // render is) is left out of the timing.
    // Wall-clock seconds, and the thread's processor seconds in `onProcessor` (the step without
    // the time the shared machine gave to others).
    double NextStep(double& onProcessor, const std::function<void(const TScrollBlock&)>& after = {})
    {
        if (next == 0)
            RenderBlock();
        const double processorStart = ThreadProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        const TScrollBlock block = RenderBlock();
        if (after)
            after(block);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        onProcessor = ThreadProcessorSeconds() - processorStart;
        if (next == blocks)
            next = 0;
        return seconds;
    }

    static double ThreadProcessorSeconds()
    {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
    }

    TScrollBlock RenderBlock()
    {
        const TScrollBlock block{next % 2, top + next * render->BlockMetres()};
        render->RenderBlock(*images[block.Bitmap], block);
        ++next;
        return block;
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

// Mean and slowest of the steps, as ratios to the fast speed's tick.
class StepTimes {
public:
    void Add(double seconds, double onProcessor)
    {
        total_ += seconds;
        slowest_ = std::max(slowest_, seconds);
        slowestOnProcessor_ = std::max(slowestOnProcessor_, onProcessor);
        ++count_;
    }
    void Report(benchmark::State& state, const char* name) const
    {
        const double mean = count_ > 0 ? total_ / count_ : 0.0;
        state.counters["ratio_to_timer_interval"] = mean / kFastTimerIntervalSeconds;
        state.counters["slowest_ratio_to_timer_interval"] = slowest_ / kFastTimerIntervalSeconds;
        std::printf("%s: mean %.2f ms (%.3f of a 10 ms tick), slowest of %d %.2f ms (%.3f; goal <= 1; "
                    "on the processor %.2f ms)\n",
                    name, mean * 1e3, mean / kFastTimerIntervalSeconds, count_, slowest_ * 1e3,
                    slowest_ / kFastTimerIntervalSeconds, slowestOnProcessor_ * 1e3);
    }

private:
    double total_ = 0;
    double slowest_ = 0;
    double slowestOnProcessor_ = 0;
    int count_ = 0;
};

// Each of the benchmark's steps, `after` included, timed against the fast speed's tick.
void TimeSteps(benchmark::State& state, Scroll& scroll, const char* name,
               const std::function<void(const TScrollBlock&)>& after = {})
{
    StepTimes times;
    for (auto _ : state) {
        double onProcessor = 0;
        const double seconds = scroll.NextStep(onProcessor, after);
        state.SetIterationTime(seconds);
        times.Add(seconds, onProcessor);
    }
    times.Report(state, name);
    state.SetLabel("baseline: the fast speed's 10 ms timer interval; goal slowest ratio <= 1");
}

void BM_ScrollRenderStepAgainstFastTimerInterval(benchmark::State& state)
{
    const SampleBorehole borehole("SCROLL.MOX", ScrollOptions());
    Scroll scroll(borehole);
    if (!scroll.made || scroll.blocks < 2) {
        state.SkipWithError("no sample image");
        return;
    }
    TimeSteps(state, scroll, "ScrollRender step");
}

BENCHMARK(BM_ScrollRenderStepAgainstFastTimerInterval)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSteps);

// The step followed by the tick's paint of its first frame: the view from the block's top with
// its scales and 300 traced discontinuities, over the block just rendered.
void BM_ScrollRenderStepWithTracedOverlays(benchmark::State& state)
{
    const SampleBorehole borehole("SCROLLTRACES.MOX", ScrollOptions());
    Scroll scroll(borehole);
    guibench::BoreholeView view(borehole, 0);
    if (!scroll.made || scroll.blocks < 2 || !view.made) {
        state.SkipWithError("no sample image");
        return;
    }
    const TViewLayout& layout = view.state.Layout;
    guibench::TracedOverlays traces(layout, scroll.top, kTraces, scroll.blocks + 2);
    QImage surface = guibench::Surface();
    TPaintHooks hooks;
    double frameTop = scroll.top;
    hooks.DrawOverlays = [&](platform::Canvas& canvas) { traces.Draw(canvas, frameTop); };
    const auto paint = [&](const TScrollBlock& block) {
        frameTop = block.Depth;
        view.state.CurrentDepth = block.Depth;
        platform::Canvas canvas(surface);
        DrawScrollView(canvas, view.state, *scroll.images[block.Bitmap], 0, hooks);
    };
    // Auto scroll starts from the static view, painted at the same depth with the same traces.
    paint(TScrollBlock{0, scroll.top});
    TimeSteps(state, scroll, "ScrollRender step and paint with 300 traces", paint);
    if (traces.Drawn() != kTraces)
        state.SkipWithError("not every trace was drawn");
}

BENCHMARK(BM_ScrollRenderStepWithTracedOverlays)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSteps);

}  // namespace

int main(int argc, char** argv)
{
    return guibench::RunOffscreen<QApplication>(argc, argv);
}
