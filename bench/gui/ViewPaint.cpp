// Painting the view: the flat view at 2/1 against a 1:1 draw of a same-size image, the outer 3D
// view against the flat view (on an image, and on a device such as a widget that the view cannot
// write straight into), and the next page (read and paint) against the paint alone.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "FastestRatio.h"
#include "GuiBenchmark.h"

#include "viewer/window/render/ViewPainter.h"

namespace {

using guibench::SharedBorehole;
using guibench::Surface;
using View = guibench::BoreholeView;

constexpr int kImageWidth = guibench::kZoomedImageWidth;
constexpr int kViewHeight = guibench::kZoomedViewHeight;
constexpr int kTop = guibench::kZoomedTop;

void BM_FlatViewAgainstImageDraw(benchmark::State& state)
{
    View view(SharedBorehole(), 0);
    if (!view.made) {
        state.SkipWithError("no sample image");
        return;
    }
    QImage surface = Surface();
    QImage picture(kImageWidth, kViewHeight, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    const auto paint = [&] { view.Paint(surface); };
    const auto draw = [&] {
        QPainter painter(&surface);
        painter.drawImage(65, kTop, picture);
    };
    for (auto _ : state)
        paint();
    state.counters["ratio_to_image_draw"] = FastestRatio(paint, draw, 100);
}

// The outer view against the flat view, both painted by `paint`.
void OuterViewAgainstFlatView(benchmark::State& state, void (View::*paint)(QImage&))
{
    View outer(SharedBorehole(), 1);
    View flat(SharedBorehole(), 0);
    if (!outer.made || !flat.made) {
        state.SkipWithError("no sample image");
        return;
    }
    QImage surface = Surface();
    const auto paintOuter = [&] { (outer.*paint)(surface); };
    const auto paintFlat = [&] { (flat.*paint)(surface); };
    for (auto _ : state)
        paintOuter();
    state.counters["ratio_to_flat"] = FastestRatio(paintOuter, paintFlat, 100);
}

void BM_OuterViewAgainstFlatView(benchmark::State& state)
{
    OuterViewAgainstFlatView(state, &View::Paint);
}

void BM_OuterViewOnADeviceAgainstFlatView(benchmark::State& state)
{
    OuterViewAgainstFlatView(state, &View::PaintOnDevice);
}

void BM_NextPageAgainstPaint(benchmark::State& state)
{
    View view(SharedBorehole(), 0);
    if (!view.made) {
        state.SkipWithError("no sample image");
        return;
    }
    QImage surface = Surface();
    const double page = kViewHeight / view.state.Layout.PixelsPerMetre;
    const double first = view.state.CurrentDepth;
    int turn = 0;
    const auto nextPage = [&] {
        view.state.CurrentDepth = view.state.ScrollOrigin = first + page * (++turn % 3);
        ReadStripAt(view.strips, view.file, view.state.Header, view.colours, view.state.CurrentDepth);
        view.Paint(surface);
    };
    const auto paint = [&] { view.Paint(surface); };
    for (auto _ : state)
        nextPage();
    state.counters["ratio_to_paint"] = FastestRatio(nextPage, paint, 100);
}

BENCHMARK(BM_FlatViewAgainstImageDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OuterViewAgainstFlatView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OuterViewOnADeviceAgainstFlatView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextPageAgainstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return guibench::RunOffscreen<QGuiApplication>(argc, argv);
}
