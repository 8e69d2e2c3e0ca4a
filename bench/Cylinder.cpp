// The cylinder views against a plain copy of the target bitmap's bytes. A repaint at the same
// size and rotation reuses the view's plan; a turning cylinder rebuilds its sources each time.

#include <benchmark/benchmark.h>

#include "FastestRatio.h"

#include <cstring>
#include <vector>

#include "viewer/imaging/CylinderView.h"
#include "viewer/imaging/DIBitmap.h"

namespace {

RDIBitmap Bitmap(int width, int height)
{
    RDIBitmap bitmap;
    int result = 0;
    bitmap.Create(width, height, 24, 96, result);
    for (int row = 0; row < height; ++row) {
        std::uint8_t* bytes = bitmap.ScanLine(row);
        for (int i = 0; i < 3 * width; ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 7 + row);
    }
    return bitmap;
}

void DrawAgainstCopy(benchmark::State& state, int viewSize, int viewHeight, int pixelLine, int stripHeight,
                     bool turning = false)
{
    RCylinderView view;
    view.SetSize(viewSize, viewHeight);
    int width, height;
    RCylinderView::GetExtent(viewSize, viewHeight, false, width, height);
    const RDIBitmap strip = Bitmap(pixelLine, stripHeight);
    RDIBitmap target = Bitmap(width, height);
    const std::size_t bytes = static_cast<std::size_t>(target.BytesPerLine()) * target.Height();
    std::vector<std::uint8_t> copy(bytes);

    int rotation = 30;
    const auto draw = [&] {
        if (turning)
            rotation = (rotation + 1) % 360;
        view.Draw(strip, target, false, rotation, pixelLine, 0);
        benchmark::ClobberMemory();
    };
    const auto memcopy = [&] {
        std::memcpy(copy.data(), target.Bits(), bytes);
        benchmark::ClobberMemory();
    };
    for (auto _ : state)
        draw();
    state.counters["ratio_to_memcpy"] = FastestRatio(draw, memcopy);
}

// Zoom 1/1 of a 360-pixel image: 650 view rows from a strip of 650 rows.
void BM_OuterViewOneToOne(benchmark::State& state)
{
    DrawAgainstCopy(state, 360, 650, 360, 650);
}

// The widest 3D view: 1439 pixels a turn at zoom 2/1 (a cylinder 2877 pixels round), 650 view
// rows from a strip of 325 rows.
void BM_LargestView(benchmark::State& state)
{
    DrawAgainstCopy(state, 2877, 650, 1439, 325);
}

// The same view turning by a degree at every paint, as automatic rotation does.
void BM_OuterViewTurning(benchmark::State& state)
{
    DrawAgainstCopy(state, 360, 650, 360, 650, true);
}

BENCHMARK(BM_OuterViewOneToOne)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OuterViewTurning)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargestView)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
