// The sample borehole with a document at the record lists' limits (32,000 discontinuities, each
// paired with a width, and 32,000 comments; about 800 of each in the first view) in the main
// window: its paint against the same paint without overlays, the overlays of a view holding four
// times the records against those of the first view, and opening the image to its first paint
// against loading the document alone. The paints are measured with the widths shown, which fill
// the drawer, and hidden, which leaves it to the traces and their wrapped comments.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "FastestRatio.h"
#include "GuiBenchmark.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/ui/Canvas.h"
#include "tools/BoreholeDocument.h"
#include "tools/DocumentSample.h"
#include "tools/MoxSample.h"
#include "tools/TempFolder.h"
#include "viewer/document/DataManager.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/window/FormControls.h"
#include "viewer/window/Main.h"
#include "viewer/window/model/OverlayOptions.h"
#include "viewer/window/render/DrawLines.h"
#include "viewer/window/render/OverlayCollection.h"

namespace {

constexpr int kRecords = 32000;
// The denser document holds the same records in the image's first quarter.
constexpr double kDenserShare = 0.25;
constexpr double kPaintGoal = 30;
constexpr double kFourTimesGoal = 5;
constexpr double kOpenGoal = 3;
// Taller than the offscreen screen lets the window be.
constexpr int kPaintBoxHeight = 1060;

// The sample borehole (20 m from 5 m) in three folders: alone, with the dense document and with
// the denser one.
struct DenseBoreholes {
    DenseBoreholes()
    {
        const samplegen::NamedMoxSample sample = samplegen::BoreholeSample();
        const std::string image = folder.File(sample.fileName);
        std::string written;
        if (!folder.IsMade() || !samplegen::WriteNamedSample(folder.Path(), sample, written))
            return;
        tagMoxImageHeader header = samplegen::SampleHeaderRecord(sample.options);
        tagMoxImageHeader upperQuarter = header;
        upperQuarter.RecEnd = header.RecStart + (header.RecEnd - header.RecStart) * kDenserShare;
        made = Place(image, "bare", "") &&
               Place(image, "dense", samplegen::MakeDenseBoreholeDocument(sample.fileName, header, kRecords)) &&
               Place(image, "denser", samplegen::MakeDenseBoreholeDocument(sample.fileName, upperQuarter, kRecords));
    }
    // The image (a hard link to the one written) and the document in a folder of their own.
    bool Place(const std::string& image, const std::string& name, const std::string& document)
    {
        const std::filesystem::path place = folder.File(name);
        std::error_code error;
        std::filesystem::create_directory(place, error);
        std::filesystem::create_hard_link(image, place / "HOLE1.MOX", error);
        if (error)
            std::filesystem::copy_file(image, place / "HOLE1.MOX", error);
        return !error &&
               (document.empty() || samplegen::WriteSampleFile((place / "HOLE1.MXE").string(), document));
    }
    std::string Image(const std::string& name) const { return folder.File(name + "/HOLE1.MOX"); }
    std::string Document(const std::string& name) const { return folder.File(name + "/HOLE1.MXE"); }

    samplegen::TempFolder folder;
    bool made = false;
};

const DenseBoreholes& Boreholes()
{
    static const DenseBoreholes boreholes;
    return boreholes;
}

// The main window of a fresh program folder, its view about half a metre of the borehole high.
struct Window {
    Window()
    {
        qputenv("XDG_CONFIG_HOME", program.File("config").c_str());
        startup.Arguments = {program.File("sorbix32")};
        startup.ProgramDirectory = program.File("");
        form = std::make_unique<TMainForm>(startup);
        form->resize(1000, 800);
        form->show();
        QApplication::processEvents();
        form->Image->resize(form->Image->width(), kPaintBoxHeight);
    }
    // Paints the view on a bitmap of the paint box's size.
    void Paint()
    {
        platform::Bitmap surface(form->Image->width(), form->Image->height(), platform::colors::Silver);
        form->ImagePaint(surface.GetCanvas());
    }

    samplegen::TempFolder program;
    TMainFormStartup startup;
    std::unique_ptr<TMainForm> form;
};

// Records of each kind that reach the view's depth window, as the collection tests them.
struct InView {
    int discontinuities = 0;
    int widths = 0;
    int comments = 0;
};

InView CountInView(const TDataManager& data, double top, double bottom)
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

// A document's overlays of one view, drawn as the window draws them.
class ViewOverlays {
public:
    ViewOverlays(const DenseBoreholes& boreholes, const std::string& name, const TMainForm& form)
        : front_(nullptr), drawer_(nullptr, nullptr), collection_(drawer_, front_),
          surface_(form.Image->width(), form.Image->height(), platform::colors::Silver)
    {
        front_.SetImage(boreholes.Image(name), form.Files.ImageHeader);
        front_.LoadDocument(boreholes.Document(name));
        const TViewLayout& layout = form.View.Layout;
        drawer_.SetCanvas(&surface_.GetCanvas());
        drawer_.SetGeometry(layout.ImageLeft, layout.TopMargin, layout.PixelsPerDegree, layout.PixelsPerMetre,
                            form.Files.CurrentDepth, 5, layout.LabelWidth, layout.ViewHeight, layout.ImageWidth);
        view_.CurrentDepth = form.Files.CurrentDepth;
        view_.ViewHeight = layout.ViewHeight;
        view_.DepthStep = layout.DepthStep;
        view_.PixelsPerStep = layout.PixelsPerStep;
        view_.Notation = form.Overlays.Notation;
        view_.WidthDecimals = front_.DocWidthDecimals;
    }
    void ShowWidths(bool show) { view_.ShowWidth = show; }
    void Draw()
    {
        bool stripReread = false;
        collection_.DrawOverlays(surface_.GetCanvas(), view_, stripReread);
    }
    InView Counted() const
    {
        const double bottom = view_.CurrentDepth + view_.ViewHeight * view_.DepthStep / view_.PixelsPerStep;
        return CountInView(*front_.LoadedData(), view_.CurrentDepth, bottom);
    }

private:
    TMxrqManager front_;
    TDrawLines drawer_;
    TOverlayCollection collection_;
    platform::Bitmap surface_;
    TOverlayView view_;
};

void Report(benchmark::State& state, const char* name, double ratio, double goal)
{
    state.counters[name] = ratio;
    std::printf("DenseLabels %s: %.2f (goal <= %.0f)%s\n", name, ratio, goal, ratio <= goal ? "" : "  MISSED");
}

void BM_DenseLabels(benchmark::State& state)
{
    const DenseBoreholes& boreholes = Boreholes();
    if (!boreholes.made) {
        state.SkipWithError("the sample borehole could not be written");
        return;
    }
    Window window;
    TMainForm& form = *window.form;
    form.OpenImageFile(boreholes.Image("dense"));
    window.Paint();
    const auto overlays = form.DrawOverlays;
    const auto paintWithout = [&] {
        form.DrawOverlays = nullptr;
        window.Paint();
        form.DrawOverlays = overlays;
    };

    ViewOverlays first(boreholes, "dense", form);
    ViewOverlays fourTimes(boreholes, "denser", form);
    first.Draw();
    fourTimes.Draw();

    const auto openAndPaint = [&] {
        form.OpenImageFile(boreholes.Image("dense"));
        window.Paint();
    };
    const auto loadAlone = [&] {
        TMxrqManager front(nullptr);
        front.SetImage(boreholes.Image("dense"), form.Files.ImageHeader);
        front.LoadDocument(boreholes.Document("dense"));
    };

    // With the widths shown, then hidden.
    double paint[2] = {}, records[2] = {}, open = 0;
    for (auto _ : state) {
        for (const bool widths : {true, false}) {
            if (form.Overlays.Switches.ShowWidth() != widths)
                form.Overlays.Switches.ToggleShowWidth();
            first.ShowWidths(widths);
            fourTimes.ShowWidths(widths);
            paint[!widths] = FastestRatio([&] { window.Paint(); }, paintWithout, 30);
            records[!widths] = FastestRatio([&] { fourTimes.Draw(); }, [&] { first.Draw(); }, 30);
        }
        open = FastestRatio(openAndPaint, loadAlone, 5);
    }
    const InView counted = first.Counted();
    const InView counted4 = fourTimes.Counted();
    std::printf("DenseLabels: view of %d px, %.3f m; in view %d discontinuities, %d widths, %d comments "
                "(four times: %d, %d, %d)\n",
                form.View.Layout.ViewHeight, form.View.Layout.ViewHeight / form.View.Layout.PixelsPerMetre,
                counted.discontinuities, counted.widths, counted.comments, counted4.discontinuities,
                counted4.widths, counted4.comments);
    Report(state, "paint_to_paint_without_overlays", paint[0], kPaintGoal);
    Report(state, "four_times_the_records_in_view", records[0], kFourTimesGoal);
    Report(state, "paint_without_widths_to_paint_without_overlays", paint[1], kPaintGoal);
    Report(state, "four_times_the_records_in_view_without_widths", records[1], kFourTimesGoal);
    Report(state, "open_to_loading_the_document", open, kOpenGoal);
}

BENCHMARK(BM_DenseLabels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return guibench::RunOffscreen<QApplication>(argc, argv);
}
