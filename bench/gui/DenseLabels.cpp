// Documents of every configuration users write in the main window (DenseMatrix.h: about 100, 300
// and 800 records of each kind in a view and every list at its limit; no links or a link on every
// record; short ASCII or 128-byte code page 932 comments; widths shown and hidden; cutting lines
// off and on). Each measure is the processor time of the program, as a ratio to a baseline
// measured alternately in the same run, and prints its worst configuration:
// - a page (PgDn and its paint, link buttons included) against the same page of the image alone,
//   with the cutting lines off (goal 5) and on (goal 8);
// - the overlays of a page holding four times the records against those of the document (goal 5);
// - opening the image to its first paint against loading the document alone (goal 3);
// - each overlay switch (Show width, Show comment, the notation) against the same switch on the
//   same document without links (goal 3).

#include <benchmark/benchmark.h>

#include <QApplication>

#include "DenseMatrix.h"
#include "GuiBenchmark.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <time.h>

#include "platform/ui/Canvas.h"
#include "viewer/window/render/DrawLines.h"
#include "viewer/window/render/OverlayCollection.h"

namespace {

using namespace densebench;

// The highest worst-case ratio that each measure may reach; Measure::Report marks a measure MISSED
// when its worst ratio is above this.
constexpr double kPageGoal = 5;
constexpr double kPageWithLinesGoal = 8;
constexpr double kFourTimesGoal = 5;
constexpr double kOpenGoal = 3;
constexpr double kSwitchGoal = 3;

// Processor time of the whole process: time spent waiting is left out, but work on every thread
// counts.
double ProcessSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// The least processor times of two calls made in alternation, so that both see the same load.
struct Fastest {
    // Both start at 1e9 seconds, so the first timed round always replaces them.
    double call = 1e9;
    double baseline = 1e9;
    double Ratio() const { return call / baseline; }
};

// In each round the call runs first and then the baseline; each keeps its own minimum, so the two
// least times may come from different rounds.
Fastest FastestPair(const std::function<void()>& call, const std::function<void()>& baseline, int rounds)
{
    auto timed = [](const std::function<void()>& run) {
        const double start = ProcessSeconds();
        run();
        return ProcessSeconds() - start;
    };
    Fastest fastest;
    for (int round = 0; round < rounds; ++round) {
        fastest.call = std::min(fastest.call, timed(call));
        fastest.baseline = std::min(fastest.baseline, timed(baseline));
    }
    return fastest;
}

double FastestAlone(const std::function<void()>& call, int rounds)
{
    // The baseline is an empty lambda whose time is thrown away; only the call's least time is
    // returned.
    return FastestPair(call, [] {}, rounds).call;
}

struct ViewChoice {
    bool widths = true;
    bool cuttingLines = false;
    std::string Name() const
    {
        // Used in configuration names and matched against DENSE_CONFIGURATION; for example {false,
        // true} gives "widths hidden, cutting lines".
        return std::string(widths ? "widths shown" : "widths hidden") + (cuttingLines ? ", cutting lines" : "");
    }
};

// The main window with one document of the matrix open, paging through the records' span.
class OpenDocument {
public:
    OpenDocument(Window& window, Boreholes& boreholes, const DocumentChoice& choice, double viewMetres)
        : window_(window), span_(boreholes.SpanOf(choice, viewMetres))
    {
        // The window opens the document's image and handles its posted paint; the overlay drawer
        // is then saved, so that Page can remove it for the baseline and put it back.
        window_->OpenImageFile(boreholes.Image(choice, viewMetres));
        Window::Settle();
        overlays_ = window_->DrawOverlays;
    }
    // Puts the saved drawer back, so the window is left drawing overlays for the next document.
    ~OpenDocument() { window_->DrawOverlays = overlays_; }

    // The next page and its paint, from the top again once past the records.
    void Page(bool withOverlays)
    {
        // When the next page would run past the records, the window first returns to the top; that
        // click and its paint then fall inside the timed call.
        if (window_.ViewBottom() + window_.ViewMetres() > span_.bottom) {
            window_->mvTopClick();
            Window::Settle();
        }
        // A null drawer paints the page of the image alone, which is the baseline; the saved
        // drawer is restored afterwards in either case.
        window_->DrawOverlays = withOverlays ? overlays_ : nullptr;
        window_->mvNextClick();
        Window::Settle();
        window_->DrawOverlays = overlays_;
    }
    InView FirstViewCounted() const
    {
        // Without an open image or loaded data, every count is zero.
        const TDataManager* data = window_->Files.ImageOpen ? MxrqManager->LoadedData() : nullptr;
        if (data == nullptr)
            return {};
        // The count starts at the later of the window's depth and the span's top; with the window
        // at 5.0 m and the span at 5.05 m, it counts from 5.05 m.
        const double top = std::max(window_->Files.CurrentDepth, span_.top);
        return CountInView(*data, top, top + window_.ViewMetres());
    }

private:
    Window& window_;
    Boreholes::Span span_;
    std::function<void(platform::Canvas&)> overlays_;
};

// A document's overlays drawn page after page as the window draws them, on a bitmap of its own.
class PagedOverlays {
public:
    // The manager here is the benchmark's own, not the window's, and the overlays are drawn on a
    // bitmap the size of the window's image, so nothing is painted on screen.
    PagedOverlays(const std::string& image, const std::string& document, const tagMoxImageHeader& header,
                  const Window& window, const ViewChoice& view, const Boreholes::Span& span)
        : front_(nullptr), drawer_(nullptr, nullptr), collection_(drawer_, front_),
          surface_(window.form->Image->width(), window.form->Image->height(), platform::colors::Silver), span_(span)
    {
        front_.SetImage(image, header);
        front_.LoadDocument(document);
        const TViewLayout& layout = window.form->View.Layout;
        drawer_.SetCanvas(&surface_.GetCanvas());
        drawer_.SetGeometry(layout.ImageLeft, layout.TopMargin, layout.PixelsPerDegree, layout.PixelsPerMetre,
                            span.top, 5, layout.LabelWidth, layout.ViewHeight, layout.ImageWidth);
        view_.CurrentDepth = span.top;
        view_.ViewHeight = layout.ViewHeight;
        view_.DepthStep = layout.DepthStep;
        view_.PixelsPerStep = layout.PixelsPerStep;
        view_.ShowWidth = view.widths;
        view_.ShowCuttingLine = view.cuttingLines;
        view_.WidthDecimals = front_.DocWidthDecimals;
        // Metres per page: view height over pixels per metre; for example, 1000 px at 200 px/m
        // gives 5 m.
        metres_ = layout.ViewHeight / layout.PixelsPerMetre;
    }
    void Page()
    {
        // Moves one page down, and returns to the span's top when the next page would pass its
        // bottom.
        view_.CurrentDepth += metres_;
        if (view_.CurrentDepth + metres_ > span_.bottom)
            view_.CurrentDepth = span_.top;
        // DrawOverlays takes this flag by reference, so it is set to true again before every page.
        bool stripReread = true;
        collection_.DrawOverlays(surface_.GetCanvas(), view_, stripReread);
    }

private:
    TMxrqManager front_;
    TDrawLines drawer_;
    TOverlayCollection collection_;
    platform::Bitmap surface_;
    TOverlayView view_;
    Boreholes::Span span_;
    double metres_ = 0;
};

void SetView(Window& window, const ViewChoice& view)
{
    // Window::ShowWidths and ShowCuttingLines click only when the state differs; Settle then
    // handles the paint, so it is not counted in the next measure.
    window.ShowWidths(view.widths);
    window.ShowCuttingLines(view.cuttingLines);
    Window::Settle();
}

void MeasurePages(Window& window, Boreholes& boreholes, double viewMetres, Measure& pages, Measure& pagesWithLines)
{
    for (const int density : kDensities) {
        for (const DocumentChoice& choice : ChoicesAt(density)) {
            std::vector<ViewChoice> views;
            // The views run with cutting lines off first, then on, and within each with widths
            // shown, then hidden.
            for (const bool lines : {false, true})
                for (const bool widths : {true, false})
                    if (Selected(choice.Name() + "; " + ViewChoice{widths, lines}.Name()))
                        views.push_back({widths, lines});
            // A document that no selected view needs is never opened.
            if (views.empty())
                continue;
            // Opened once per document choice and kept open for all of its views.
            OpenDocument open(window, boreholes, choice, viewMetres);
            const InView counted = open.FirstViewCounted();
            std::printf("%s: %d discontinuities, %d widths, %d comments in the first view\n", choice.Name().c_str(),
                        counted.discontinuities, counted.widths, counted.comments);
            for (const ViewChoice& view : views) {
                const bool lines = view.cuttingLines;
                {
                    SetView(window, view);
                    // The page with overlays against the page with none, 20 alternating rounds;
                    // both calls page the same window, so they time successive pages.
                    const Fastest fastest =
                        FastestPair([&] { open.Page(true); }, [&] { open.Page(false); }, 20);
                    (lines ? pagesWithLines : pages).Add(choice.Name() + "; " + view.Name(), fastest.call, fastest.baseline);
                }
            }
        }
    }
}

void MeasureFourTimes(Window& window, Boreholes& boreholes, double viewMetres, Measure& fourTimes)
{
    // The lists-full density is left out here; each choice is compared with the same choice at
    // four times the records.
    for (const int density : {100, 300, 800}) {
        for (const DocumentChoice& choice : ChoicesAt(density)) {
            DocumentChoice denser = choice;
            // Four times the records per metre, up to the cap in SpanOf: 800 in a 5 m view at x4
            // is 640 per metre, and over 19.9 m that is 12,736 records, held to 10,000.
            denser.denser = 4;
            // The image paths are fetched before timing, so any document written on first use is
            // written outside the timed calls.
            const std::string image = boreholes.Image(choice, viewMetres);
            const std::string denserImage = boreholes.Image(denser, viewMetres);
            for (const bool lines : {false, true}) {
                for (const bool widths : {true, false}) {
                    const ViewChoice view{widths, lines};
                    if (!Selected(choice.Name() + "; " + view.Name()))
                        continue;
                    PagedOverlays once(image, boreholes.Document(choice), boreholes.Header(), window, view,
                                       boreholes.SpanOf(choice, viewMetres));
                    PagedOverlays four(denserImage, boreholes.Document(denser), boreholes.Header(), window, view,
                                       boreholes.SpanOf(denser, viewMetres));
                    // The denser document is the call and the document itself is the baseline,
                    // each paged on its own bitmap.
                    const Fastest fastest = FastestPair([&] { four.Page(); }, [&] { once.Page(); }, 20);
                    fourTimes.Add(choice.Name() + "; " + view.Name(), fastest.call, fastest.baseline);
                }
            }
        }
    }
}

void MeasureOpening(Window& window, Boreholes& boreholes, double viewMetres, Measure& opening)
{
    for (const int density : kDensities) {
        for (const DocumentChoice& choice : ChoicesAt(density)) {
            const std::string image = boreholes.Image(choice, viewMetres);
            for (const bool widths : {true, false}) {
                if (!Selected(choice.Name() + "; " + ViewChoice{widths, false}.Name()))
                    continue;
                SetView(window, {widths, false});
                // The timed call is the window opening the image up to its first paint.
                const auto open = [&] {
                    window->OpenImageFile(image);
                    Window::Settle();
                };
                const auto load = [&] {
                    // The global manager is put back once the local one is destroyed, so the
                    // window goes on reading its own manager.
                    TMxrqManager* const windows = MxrqManager;
                    {
                        TMxrqManager front(nullptr);
                        front.SetImage(image, boreholes.Header());
                        front.LoadDocument(boreholes.Document(choice));
                    }
                    MxrqManager = windows;
                };
                // Three rounds each, since every round opens a whole document twice.
                const Fastest fastest = FastestPair(open, load, 3);
                opening.Add(choice.Name() + "; " + ViewChoice{widths, false}.Name(), fastest.call, fastest.baseline);
            }
        }
    }
}

// Each switch there and back again (the notation through its three choices), with its paints.
struct Switch {
    const char* name;
    std::function<void(TMainForm&)> run;
};

// Each run leaves its switch where it began: the shows are clicked twice, and the notation steps
// through 1 and 2 and ends on 0.
const Switch kSwitches[] = {
    {"Show width", [](TMainForm& form) {
         form.moShowWidthClick();
         Window::Settle();
         form.moShowWidthClick();
         Window::Settle();
     }},
    {"Show comment", [](TMainForm& form) {
         form.moShowCommentClick();
         Window::Settle();
         form.moShowCommentClick();
         Window::Settle();
     }},
    {"notation", [](TMainForm& form) {
         for (const int choice : {1, 2, 0}) {
             form.DiscoModeClick(choice);
             Window::Settle();
         }
     }},
};

// Each switch on the linked document against the same switch on the same document without links.
void MeasureSwitches(Window& window, Boreholes& boreholes, double viewMetres, Measure& switches)
{
    for (const int density : kDensities) {
        for (const CommentText comments : {CommentText::ShortAscii, CommentText::LongCp932}) {
            for (const bool widths : {true, false}) {
                if (!Selected(DocumentChoice{density, true, comments}.Name() + "; " + ViewChoice{widths, false}.Name()))
                    continue;
                SetView(window, {widths, false});
                // The window holds one document at a time: the two are opened in turn, round
                // after round, so that both see the same load on the machine.
                double seconds[2][std::size(kSwitches)];
                // Every entry starts at 1e9, so the first timing always replaces it.
                std::fill(&seconds[0][0], &seconds[0][0] + 2 * std::size(kSwitches), 1e9);
                // Five rounds, each opening both documents in turn; every switch is timed twice
                // per opening, so each entry keeps the least of ten timings.
                for (int round = 0; round < 5; ++round) {
                    for (const bool links : {false, true}) {
                        OpenDocument open(window, boreholes, {density, links, comments}, viewMetres);
                        for (std::size_t i = 0; i < std::size(kSwitches); ++i)
                            seconds[links][i] =
                                std::min(seconds[links][i], FastestAlone([&] { kSwitches[i].run(*window); }, 2));
                    }
                }
                // Reported under the name of the linked choice, with the unlinked time as the
                // baseline.
                for (std::size_t i = 0; i < std::size(kSwitches); ++i)
                    switches.Add(std::string(kSwitches[i].name) + " in " +
                                     DocumentChoice{density, true, comments}.Name() + "; " +
                                     ViewChoice{widths, false}.Name(),
                                 seconds[1][i], seconds[0][i]);
            }
        }
    }
}

Boreholes& SharedBoreholes()
{
    // Static, so the four benchmarks share one sample and its document folders, and each document
    // is written only once.
    static Boreholes boreholes;
    return boreholes;
}

// The window with the image alone open, and the height of its view in metres.
struct Bench {
    // When the sample is missing, the benchmark is skipped and made stays false, so the measuring
    // loops do nothing.
    explicit Bench(benchmark::State& state) : boreholes(SharedBoreholes())
    {
        if (!boreholes.Made()) {
            state.SkipWithError("the sample borehole could not be written");
            return;
        }
        window->OpenImageFile(boreholes.BareImage());
        Window::Settle();
        // The view height is taken with the bare image open, and every document's span uses it.
        viewMetres = window.ViewMetres();
        std::printf("view of %d px, %.3f m\n", window->View.Layout.ViewHeight, viewMetres);
        made = true;
    }
    // Each measure prints its worst configuration and puts its worst ratio into the map; the map's
    // entries then become the benchmark's counters.
    void Report(benchmark::State& state, std::initializer_list<const Measure*> measures)
    {
        std::map<std::string, double> counters;
        for (const Measure* measure : measures)
            measure->Report(counters);
        for (const auto& [name, value] : counters)
            state.counters[name] = value;
    }

    Boreholes& boreholes;
    // Declared after boreholes, so the window is built once the sample exists.
    Window window;
    double viewMetres = 0;
    bool made = false;
};

void BM_DenseLabelsPage(benchmark::State& state)
{
    Bench bench(state);
    Measure pages("page", "the page of the image alone", kPageGoal);
    Measure pagesWithLines("page with cutting lines", "the page of the image alone", kPageWithLinesGoal);
    // The loop runs once, and one pass covers the whole matrix; the results are the ratios in the
    // counters, not the loop's time.
    for (auto _ : state)
        if (bench.made)
            MeasurePages(bench.window, bench.boreholes, bench.viewMetres, pages, pagesWithLines);
    bench.Report(state, {&pages, &pagesWithLines});
}

void BM_DenseLabelsFourTimesTheRecords(benchmark::State& state)
{
    Bench bench(state);
    Measure fourTimes("four times the records", "the overlays of the document", kFourTimesGoal);
    for (auto _ : state)
        if (bench.made)
            MeasureFourTimes(bench.window, bench.boreholes, bench.viewMetres, fourTimes);
    bench.Report(state, {&fourTimes});
}

void BM_DenseLabelsOpening(benchmark::State& state)
{
    Bench bench(state);
    Measure opening("opening", "loading the document", kOpenGoal);
    for (auto _ : state)
        if (bench.made)
            MeasureOpening(bench.window, bench.boreholes, bench.viewMetres, opening);
    bench.Report(state, {&opening});
}

void BM_DenseLabelsSwitch(benchmark::State& state)
{
    Bench bench(state);
    Measure switches("switch", "the switch without links", kSwitchGoal);
    for (auto _ : state)
        if (bench.made)
            MeasureSwitches(bench.window, bench.boreholes, bench.viewMetres, switches);
    bench.Report(state, {&switches});
}

// One iteration each, since every pass already times each configuration over many rounds.
BENCHMARK(BM_DenseLabelsPage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DenseLabelsFourTimesTheRecords)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DenseLabelsOpening)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DenseLabelsSwitch)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    // Runs on a 1600 x 1200 offscreen screen unless QT_QPA_PLATFORM is already set.
    return densebench::RunOnALargeScreen<QApplication>(argc, argv);
}
