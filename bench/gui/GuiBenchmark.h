#pragma once
// Set-up shared by the paint benchmarks: the demo-like borehole written to a temporary folder,
// its view zoomed to 2/1 with its reader, strips and paint state, and a main that runs the
// benchmarks under an offscreen Qt application.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <string>

#include "tools/MoxSample.h"
#include "tools/TempFolder.h"
#include "platform/ui/Canvas.h"
#include "tests/render/OverlayDocument.h"
#include "viewer/imaging/MoxImageFile.h"
#include "viewer/window/model/ViewLayout.h"
#include "viewer/window/render/DrawLines.h"
#include "viewer/window/render/OverlayCollection.h"
#include "viewer/window/render/ViewPainter.h"

namespace guibench {

constexpr int kZoomedImageWidth = 720;
constexpr int kZoomedViewHeight = 900;
constexpr int kZoomedTop = 30;

// The demo-like borehole at 1 mm a line: 4 m from 10 m, several pages at 2/1.
inline samplegen::MoxSampleOptions DemoBoreholeOptions()
{
    samplegen::MoxSampleOptions options;
    options.version = 5.0;
    options.pixelLine = 360;
    options.lineCount = 4000;
    options.topDepth = 10.0;
    options.encPrec = 1.0;
    return options;
}

// A generated image in a folder of its own; Path() is empty when it could not be written.
class SampleBorehole {
public:
    SampleBorehole(const std::string& fileName, const samplegen::MoxSampleOptions& options) : options_(options)
    {
        path_ = folder_.File(fileName);
        if (!folder_.IsMade() || !samplegen::WriteMoxSample(path_, options_))
            path_.clear();
    }
    const std::string& Path() const { return path_; }
    const samplegen::MoxSampleOptions& Options() const { return options_; }

private:
    samplegen::TempFolder folder_;
    samplegen::MoxSampleOptions options_;
    std::string path_;
};

// The borehole's view at 2/1; the outer 3D view (view mode 1) is drawn 50 pixels higher.
inline TViewLayout ZoomedLayout(int viewMode = 0)
{
    TViewLayout layout;
    layout.TopMargin = kZoomedTop;
    layout.ViewHeight = layout.ScaleHeight = kZoomedViewHeight;
    layout.ImageWidth = kZoomedImageWidth;
    layout.LabelLeft = layout.ImageLeft + kZoomedImageWidth + 5;
    layout.PixelsPerMetre = 4000;
    layout.PixelsPerDegree = kZoomedImageWidth / 360.0;
    layout.DepthStep = 0.025;
    layout.PixelsPerStep = 100;
    layout.Offset3D = viewMode == 1 ? -50 : 0;
    layout.ProjectionHeight = kZoomedViewHeight + (viewMode == 1 ? 50 : 0);
    return layout;
}

inline const SampleBorehole& SharedBorehole()
{
    static const SampleBorehole borehole("BENCH.MOX", DemoBoreholeOptions());
    return borehole;
}

// One view of a borehole half a metre below its top: reader, bitmaps and the paint's state.
struct BoreholeView {
    static constexpr platform::Color kBackground = platform::colors::Silver;

    BoreholeView(const SampleBorehole& borehole, int viewMode)
    {
        RMoxImageFile probe;
        if (borehole.Path().empty() || !probe.Open(borehole.Path(), false))
            return;
        state.Header = probe.GetHeader();
        state.Layout = ZoomedLayout(viewMode);
        state.ViewMode = viewMode;
        state.CurrentDepth = state.ScrollOrigin = borehole.Options().topDepth + 0.5;
        state.Background = kBackground;
        state.Strips = &strips;
        state.ImageFile = &file;
        colours.Background = kBackground;
        TStripChoices choices;
        choices.ZoomStep = 0;
        choices.ViewMode = viewMode;
        made = LoadImageStrip(strips, file, borehole.Path(), choices, state.Layout, state.Header, colours,
                              state.CurrentDepth) == 1;
    }

    void Paint(QImage& surface) { PaintWith(surface, {}); }

    void PaintWith(QImage& surface, const TPaintHooks& hooks)
    {
        platform::Canvas canvas(surface);
        DrawView(canvas, state, hooks);
    }

    // As on a widget: a canvas whose pixels cannot be written straight.
    void PaintOnDevice(QImage& surface)
    {
        platform::Canvas canvas(static_cast<QPaintDevice&>(surface));
        DrawView(canvas, state);
    }

    RMoxImageFile file;
    TImageStrips strips;
    TViewState state;
    TStripColours colours;
    bool made = false;
};

// The paint box of the zoomed view: picture, scales and label column.
inline QImage Surface()
{
    const TViewLayout layout = ZoomedLayout();
    QImage image(layout.PaintBoxWidth(), kZoomedTop + kZoomedViewHeight + 60, QImage::Format_RGB32);
    image.fill(Qt::lightGray);
    return image;
}

// Discontinuity traces in the five line styles, `perView` to a view height from `top` down for
// `views` view heights, drawn as the window's paint draws its overlays.
class TracedOverlays {
public:
    TracedOverlays(const TViewLayout& layout, double top, int perView, int views = 1)
        : drawer_(nullptr, nullptr), collection_(drawer_, document_.front)
    {
        const double viewMetres = layout.ViewHeight / layout.PixelsPerMetre;
        for (int view = 0; view < views; ++view) {
            for (int i = 0; i < perView; ++i) {
                const double depth = top + viewMetres * (view + 0.05 + 0.8 * i / perView);
                auto plane = OverlayDocument::Discontinuity(depth, viewMetres * 0.05, i % 360);
                plane.PenStyle = i % 5;
                document_.Add(plane);
            }
        }
        // As in the window: the paint hands its canvas to each draw and the drawer holds none
        // between paints.
        drawer_.SetGeometry(layout.ImageLeft, layout.TopMargin, layout.PixelsPerDegree, layout.PixelsPerMetre, top, 5,
                            layout.LabelWidth, layout.ViewHeight, layout.ImageWidth);
        view_.ViewHeight = layout.ViewHeight;
        view_.DepthStep = layout.DepthStep;
        view_.PixelsPerStep = layout.PixelsPerStep;
        view_.ShowCuttingLine = true;
    }

    // The overlays of the view whose top is at `top`.
    void Draw(platform::Canvas& canvas, double top)
    {
        view_.CurrentDepth = top;
        bool stripReread = false;
        collection_.DrawOverlays(canvas, view_, stripReread);
    }
    int Drawn() const { return drawer_.Count(); }

private:
    OverlayDocument document_;
    TDrawLines drawer_;
    TOverlayCollection collection_;
    TOverlayView view_;
};

// The body of a benchmark program's main, with Application the Qt application its paint needs.
template <typename Application>
int RunOffscreen(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace guibench
