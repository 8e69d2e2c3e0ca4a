// Auto scroll. One render step at 2/1 (the next block of a 720 x 900 view read, corrected and
// stretched, as the main thread runs it) against one timer interval at the fast speed, alone and
// followed by the tick's paint of the view with 300 traced discontinuities. The baseline is the
// 10 ms interval itself: a step longer than a tick stalls the scroll, so the slowest of 1,000
// steps is what counts; the mean is shown beside it.
//
// And the main window scrolling the dense documents of every configuration (DenseMatrix.h: each
// density, no links or a link on every record, short or long comments, widths shown or hidden,
// cutting lines off or on, zoom 1/1 and 2/1, every speed): a tick's processor time (the timer's
// step and its paint, with the block render that each view height of scrolling takes spread
// over its ticks) against the speed's timer interval. Goal: at most half of it, so that every
// speed keeps its frame rate using at most half a core; the ratio to the image alone's tick is
// shown beside it.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "DenseMatrix.h"
#include "GuiBenchmark.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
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

// Each speed's lines a tick and timer interval.
struct TScrollPace {
    const char* Name;
    int LinesPerTick;
    int IntervalMs;
};

TScrollPace PaceOf(int speed)
{
    switch (speed) {
    case kSpeedFast: return {"fast", 4, 10};
    case kSpeedSlow: return {"slow", 1, 20};
    default: return {"normal", 2, 20};
    }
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

// The main window scrolling a document of the matrix.
class ScrollingWindow {
public:
    static constexpr double kTickGoal = 0.5;
    // Ticks are timed in rounds; the fastest round's mean counts, as the least disturbed by the
    // shared machine's load.
    static constexpr int kRounds = 4;
    static constexpr int kTicksARound = 12;

    explicit ScrollingWindow(densebench::Window& window) : window_(window) {}

    // Starts auto scroll at the top of the records at `speed` and waits for the first block
    // behind the view.
    bool Start(double top, int speed)
    {
        TMainForm& form = *window_;
        form.StopClick();
        if (speed == kSpeedFast)
            form.mvsFastClick();
        else if (speed == kSpeedSlow)
            form.mvsSlowClick();
        else
            form.mvsNormalClick();
        form.Files.CurrentDepth = top;
        form.mvAutoScrollClick();
        return WaitForTheBlockBehind();
    }
    // Processor seconds of a tick, timed as said above; none of the ticks swaps the images.
    double FastestTick()
    {
        double fastest = 1e9;
        for (int round = 0; round < kRounds; ++round)
            fastest = std::min(fastest, Ticks(kTicksARound) / kTicksARound);
        return fastest;
    }
    // Processor seconds of `ticks` timer ticks and their paints.
    double Ticks(int ticks)
    {
        const double start = densebench::ThreadProcessorSeconds();
        for (int tick = 0; tick < ticks; ++tick) {
            window_->OnRotTimer();
            densebench::Window::Settle();
        }
        return densebench::ThreadProcessorSeconds() - start;
    }
    // Processor seconds of rendering one block behind the view.
    double Render()
    {
        TMainForm& form = *window_;
        // Ticks until the images swap and the worker is asked for the next block.
        while (!form.Motion.Scroll.RenderPending && form.Motion.Scroll.AutoScrollOn)
            Ticks(1);
        const double start = densebench::ThreadProcessorSeconds();
        WaitForTheBlockBehind();
        return densebench::ThreadProcessorSeconds() - start;
    }
    void Stop() { window_->StopClick(); }

private:
    bool WaitForTheBlockBehind()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (window_->Motion.Scroll.RenderPending && std::chrono::steady_clock::now() < deadline) {
            densebench::Window::Settle();
            std::this_thread::yield();
        }
        return !window_->Motion.Scroll.RenderPending;
    }

    densebench::Window& window_;
};

void BM_AutoScrollTicksAgainstTheTimerInterval(benchmark::State& state)
{
    using namespace densebench;
    Boreholes boreholes;
    if (!boreholes.Made()) {
        state.SkipWithError("the sample borehole could not be written");
        return;
    }
    Window window;
    window->OpenImageFile(boreholes.BareImage());
    Window::Settle();
    window.Zoom(1);
    const double viewMetres = window.ViewMetres();
    Measure ticks("auto-scroll step", "the speed's timer interval", ScrollingWindow::kTickGoal);
    Measure againstImage("auto-scroll step to the image alone's", "the image alone's step");
    ScrollingWindow scrolling(window);
    const auto overlays = window->DrawOverlays;
    for (auto _ : state) {
        for (const int density : kDensities) {
            for (const DocumentChoice& choice : ChoicesAt(density)) {
                const std::string image = boreholes.Image(choice, viewMetres);
                const Boreholes::Span span = boreholes.SpanOf(choice, viewMetres);
                bool opened = false;
                for (const int zoom : {1, 0}) {
                    for (const bool lines : {false, true}) {
                        for (const bool widths : {true, false}) {
                            const std::string view = std::string(zoom == 0 ? "2/1" : "1/1") +
                                                     (widths ? ", widths shown" : ", widths hidden") +
                                                     (lines ? ", cutting lines" : "");
                            if (!Selected(choice.Name() + "; " + view))
                                continue;
                            if (!opened) {
                                window->OpenImageFile(image);
                                Window::Settle();
                                opened = true;
                            }
                            window.Zoom(zoom);
                            window.ShowWidths(widths);
                            window.ShowCuttingLines(lines);
                            Window::Settle();
                            // The block render reads and stretches the image alone; its share of
                            // a tick follows from the speed.
                            double render = 0;
                            for (const int speed : {kSpeedFast, kSpeedNormal, kSpeedSlow}) {
                                const TScrollPace pace = PaceOf(speed);
                                double tick = 0, alone = 0;
                                for (const bool withOverlays : {true, false}) {
                                    window->DrawOverlays = withOverlays ? overlays : nullptr;
                                    if (!scrolling.Start(span.top, speed)) {
                                        state.SkipWithError("auto scroll did not start");
                                        window->DrawOverlays = overlays;
                                        return;
                                    }
                                    (withOverlays ? tick : alone) = scrolling.FastestTick();
                                    if (render == 0)
                                        render = scrolling.Render();
                                    scrolling.Stop();
                                }
                                window->DrawOverlays = overlays;
                                const double viewHeight = window->View.Layout.ViewHeight;
                                const double spread = render * pace.LinesPerTick / viewHeight;
                                const std::string name = choice.Name() + "; " + view + "; " + pace.Name;
                                ticks.Add(name, tick + spread, pace.IntervalMs / 1000.0);
                                againstImage.Add(name, tick + spread, alone + spread);
                            }
                        }
                    }
                }
            }
        }
    }
    std::map<std::string, double> counters;
    ticks.Report(counters);
    againstImage.Report(counters);
    for (const auto& [name, value] : counters)
        state.counters[name] = value;
}

BENCHMARK(BM_AutoScrollTicksAgainstTheTimerInterval)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return densebench::RunOnALargeScreen<QApplication>(argc, argv);
}
