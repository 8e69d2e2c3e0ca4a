#pragma once
// The configurations that the dense-document benchmarks run, and their worst case. Documents of
// the tests' own (tests/render/DenseDocument.h) beside the sample borehole: about 100, 300 and 800
// records of each kind in a view (every record linked, where the links are on) and every list at
// its limit (32,000 records of each kind, a link on every discontinuity); comments short ASCII or
// 128 bytes of code page 932. The main window opens them in a program folder of its own; each
// measure keeps the ratio of every configuration and names the worst.

#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <time.h>
#include <vector>

#include "platform/system/Numbers.h"
#include "platform/ui/Canvas.h"
#include "GuiBenchmark.h"
#include "tests/render/DenseDocument.h"
#include "tools/DocumentSample.h"
#include "tools/MoxSample.h"
#include "tools/TempFolder.h"
#include "viewer/document/DataManager.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/window/FormControls.h"
#include "viewer/window/Main.h"
#include "viewer/window/model/OverlayOptions.h"

namespace densebench {

using densedoc::CommentText;

// Records of each kind in a view; kListsFull: every list at its limit over the whole image.
constexpr int kListsFull = 0;
// The densities of the matrix, the lists' limits last.
constexpr int kDensities[] = {100, 300, 800, kListsFull};
// Records a document of the matrix holds of each kind: with a link on every record the link
// list (32,000) still holds them all.
constexpr int kMatrixRecords = 10000;

struct DocumentChoice {
    int inView = 100;
    bool links = false;
    CommentText comments = CommentText::ShortAscii;
    // 4: the same records four times as close together.
    int denser = 1;

    std::string Name() const
    {
        std::string name = inView == kListsFull ? std::string("lists full") : std::to_string(inView) + " in view";
        if (denser != 1)
            name += " x" + std::to_string(denser);
        name += links ? ", linked" : ", no links";
        name += comments == CommentText::ShortAscii ? ", short ASCII" : ", 128-byte cp932";
        return name;
    }
    std::string Folder() const
    {
        std::string folder = "d" + std::to_string(inView) + "x" + std::to_string(denser) + (links ? "L" : "N") +
                             (comments == CommentText::ShortAscii ? "a" : "j");
        return folder;
    }
};

// Every document choice of a density: links off and on, short and long comments.
inline std::vector<DocumentChoice> ChoicesAt(int inView, int denser = 1)
{
    std::vector<DocumentChoice> choices;
    for (const bool links : {false, true})
        for (const CommentText comments : {CommentText::ShortAscii, CommentText::LongCp932})
            choices.push_back({inView, links, comments, denser});
    return choices;
}

// The sample borehole (20 m from 5 m) and a folder for each document, made when first asked for.
class Boreholes {
public:
    Boreholes()
    {
        sample_ = samplegen::BoreholeSample();
        header_ = samplegen::SampleHeaderRecord(sample_.options);
        std::string written;
        made_ = folder_.IsMade() && samplegen::WriteNamedSample(folder_.Path(), sample_, written);
        image_ = written;
        made_ = made_ && Place("bare", "");
    }
    bool Made() const { return made_; }
    const tagMoxImageHeader& Header() const { return header_; }
    double Top() const { return std::min(header_.RecStart, header_.RecEnd); }
    double Bottom() const { return std::max(header_.RecStart, header_.RecEnd); }

    std::string BareImage() const { return folder_.File("bare/HOLE1.MOX"); }

    // The span of the document's records for a view of `viewMetres`.
    struct Span {
        double top = 0;
        double bottom = 0;
        int records = 0;
    };
    Span SpanOf(const DocumentChoice& choice, double viewMetres) const
    {
        const double start = Top() + 0.05;
        const double room = Bottom() - 0.05 - start;
        if (choice.inView == kListsFull)
            return {start, start + room, densedoc::kListLimit};
        const double perMetre = choice.inView * choice.denser / viewMetres;
        const int records = std::min(kMatrixRecords, static_cast<int>(perMetre * room));
        return {start, start + records / perMetre, records};
    }

    // The image path of the document's folder, written on first use.
    std::string Image(const DocumentChoice& choice, double viewMetres)
    {
        const std::string name = choice.Folder();
        if (placed_.count(name) == 0) {
            const Span span = SpanOf(choice, viewMetres);
            densedoc::DenseDocumentOptions options;
            options.imageFileName = sample_.fileName;
            options.top = span.top;
            options.bottom = span.bottom;
            options.records = span.records;
            options.links = choice.links;
            options.comments = choice.comments;
            if (!Place(name, densedoc::MakeDenseDocument(header_, options)))
                return {};
            placed_.insert(name);
        }
        return folder_.File(name + "/HOLE1.MOX");
    }
    std::string Document(const DocumentChoice& choice) const { return folder_.File(choice.Folder() + "/HOLE1.MXE"); }

private:
    // The image (a hard link to the one written) and the document in a folder of their own.
    bool Place(const std::string& name, const std::string& document)
    {
        const std::filesystem::path place = folder_.File(name);
        std::error_code error;
        std::filesystem::create_directory(place, error);
        std::filesystem::create_hard_link(image_, place / "HOLE1.MOX", error);
        if (error)
            std::filesystem::copy_file(image_, place / "HOLE1.MOX", error);
        return !error && (document.empty() || samplegen::WriteSampleFile((place / "HOLE1.MXE").string(), document));
    }

    samplegen::TempFolder folder_;
    samplegen::NamedMoxSample sample_;
    tagMoxImageHeader header_{};
    std::string image_;
    std::set<std::string> placed_;
    bool made_ = false;
};

// The screen the benchmarks' windows stand on: as large as a desktop's, so that a window shows
// the whole view with its label column at zoom 2/1 (the offscreen platform's own screen is
// smaller), and the painting is the most it can be.
constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1200;

// The main of a benchmark program whose windows stand on that screen, unless the caller chose a
// platform.
template <typename Application>
int RunOnALargeScreen(int argc, char** argv)
{
    samplegen::TempFolder folder;
    const std::string screens = folder.File("screens.json");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        samplegen::WriteSampleFile(screens, platform::FormatC("{\"screens\": [{\"name\": \"large\", \"x\": 0, \"y\": 0, "
                                                              "\"width\": %d, \"height\": %d, \"logicalDpiX\": 96, "
                                                              "\"logicalDpiY\": 96, \"dpr\": 1}]}",
                                                              kScreenWidth, kScreenHeight)))
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).c_str());
    return guibench::RunOffscreen<Application>(argc, argv);
}

// The main window of a fresh program folder; events are handled as they would be between user
// actions, so that each measure includes the paints and the link buttons it causes.
struct Window {
    Window()
    {
        qputenv("XDG_CONFIG_HOME", program.File("config").c_str());
        startup.Arguments = {program.File("sorbix32")};
        startup.ProgramDirectory = program.File("");
        form = std::make_unique<TMainForm>(startup);
        form->show();
        QApplication::processEvents();
        // Placed by the program first; then as large as a desktop window.
        form->resize(1280, 1000);
        // The window is shown and laid out before the measures start.
        QApplication::processEvents();
    }
    // Handles what the last action posted (its paint, its link buttons), but runs no timer.
    static void Settle() { QCoreApplication::sendPostedEvents(); }

    TMainForm& operator*() { return *form; }
    TMainForm* operator->() { return form.get(); }

    double ViewMetres() const { return form->View.Layout.ViewHeight / form->View.Layout.PixelsPerMetre; }
    // The document's depth window of the view as it stands.
    double ViewBottom() const { return form->Files.CurrentDepth + ViewMetres(); }

    void ShowWidths(bool show)
    {
        if (form->Overlays.Switches.ShowWidth() != show)
            form->moShowWidthClick();
    }
    void ShowCuttingLines(bool show)
    {
        if (form->Overlays.Switches.ShowCuttingLine() != show)
            form->moShowCuttingLineClick();
    }
    void Zoom(int step) { form->ZoomClick(step); }

    samplegen::TempFolder program;
    TMainFormStartup startup;
    std::unique_ptr<TMainForm> form;
};

// Records of each kind that reach a depth window, as the collection tests them.
struct InView {
    int discontinuities = 0;
    int widths = 0;
    int comments = 0;
};

inline InView CountInView(const TDataManager& data, double top, double bottom)
{
    InView count;
    for (std::size_t i = 1; i <= data.Discontinuities->GetCount(); ++i) {
        tagImageDiscontinuity record;
        data.Discontinuities->GetDiscontinuityRecord(i, record);
        count.discontinuities += TraceInDepthWindow(top, bottom, record.RecDepth, record.Amplitude);
    }
    for (std::size_t i = 1; i <= data.Widths->GetCount(); ++i) {
        tagImageWidth record;
        data.Widths->GetWidth(i, record);
        count.widths += InDepthWindow(top, bottom, record.RecDepth1, record.RecDepth2);
    }
    for (std::size_t i = 1; i <= data.Comments->GetCount(); ++i) {
        tagImageComment record;
        data.Comments->GetComment(i, record);
        count.comments += InDepthWindow(top, bottom, record.RecDepth1, record.RecDepth2);
    }
    return count;
}

inline double ThreadProcessorSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// The least processor time of `rounds` calls.
template <typename Call>
double FastestOnProcessor(Call call, int rounds)
{
    double fastest = 1e9;
    for (int round = 0; round < rounds; ++round) {
        const double start = ThreadProcessorSeconds();
        call();
        fastest = std::min(fastest, ThreadProcessorSeconds() - start);
    }
    return fastest;
}

// Whether a configuration is run: all of them, or those whose name holds the text of
// DENSE_CONFIGURATION (to profile one of them).
inline bool Selected(const std::string& configuration)
{
    const char* wanted = std::getenv("DENSE_CONFIGURATION");
    return wanted == nullptr || configuration.find(wanted) != std::string::npos;
}

// One measure's ratio in every configuration, and the worst of them against the goal.
class Measure {
public:
    // Without a goal, the measure is shown beside another.
    Measure(std::string name, std::string baseline, std::optional<double> goal = std::nullopt)
        : name_(std::move(name)), baseline_(std::move(baseline)), goal_(goal)
    {
    }
    // `seconds` and `baselineSeconds`: the times the ratio was made of.
    void Add(const std::string& configuration, double seconds, double baselineSeconds)
    {
        const double ratio = seconds / baselineSeconds;
        std::printf("  %-24s %-72s %6.2f (%.2f ms to %.2f ms)\n", name_.c_str(), configuration.c_str(), ratio,
                    seconds * 1e3, baselineSeconds * 1e3);
        std::fflush(stdout);
        if (ratio > worst_) {
            worst_ = ratio;
            worstConfiguration_ = configuration;
        }
    }
    bool Met() const { return !goal_ || worst_ <= *goal_; }
    // Prints the worst configuration and its ratio; returns whether the goal is met.
    bool Report(std::map<std::string, double>& counters) const
    {
        const std::string goal = goal_ ? platform::FormatC(" (goal <= %.2f)", *goal_) : std::string();
        std::printf("WORST %s (to %s): %.2f%s in %s%s\n", name_.c_str(), baseline_.c_str(), worst_, goal.c_str(),
                    worstConfiguration_.c_str(), Met() ? "" : "  MISSED");
        counters[name_] = worst_;
        return Met();
    }

private:
    std::string name_;
    std::string baseline_;
    std::optional<double> goal_;
    double worst_ = 0;
    std::string worstConfiguration_ = "none";
};

}  // namespace densebench
