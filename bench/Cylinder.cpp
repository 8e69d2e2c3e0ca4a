// The cylinder views against a plain copy of the target bitmap's bytes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "viewer/imaging/CylinderView.h"
#include "viewer/imaging/DIBitmap.h"

namespace {

// Seconds per call: the best of several batches of at least 20 ms each.
template <typename Call>
double SecondsPerCall(Call call)
{
    double best = 1e9;
    for (int batch = 0; batch < 5; ++batch) {
        int calls = 0;
        const auto start = std::chrono::steady_clock::now();
        std::chrono::duration<double> elapsed{};
        do {
            call();
            ++calls;
            elapsed = std::chrono::steady_clock::now() - start;
        } while (elapsed.count() < 0.02);
        best = std::min(best, elapsed.count() / calls);
    }
    return best;
}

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

void DrawAgainstCopy(benchmark::State& state, int viewSize, int viewHeight, int pixelLine, int stripHeight)
{
    RCylinderView view;
    view.SetSize(viewSize, viewHeight);
    int width, height;
    RCylinderView::GetExtent(viewSize, viewHeight, false, width, height);
    const RDIBitmap strip = Bitmap(pixelLine, stripHeight);
    RDIBitmap target = Bitmap(width, height);
    const std::size_t bytes = static_cast<std::size_t>(target.BytesPerLine()) * target.Height();
    std::vector<std::uint8_t> copy(bytes);

    const auto draw = [&] {
        view.Draw(strip, target, false, 30, pixelLine, 0);
        benchmark::ClobberMemory();
    };
    const auto memcopy = [&] {
        std::memcpy(copy.data(), target.Bits(), bytes);
        benchmark::ClobberMemory();
    };
    for (auto _ : state)
        draw();
    const double ratio = SecondsPerCall(draw) / SecondsPerCall(memcopy);
    state.counters["ratio_to_memcpy"] = ratio;
    std::printf("DrawCylinder %d px a turn, view %d x %d rows (target %d x %d): %.2f x memcpy\n", pixelLine,
                viewSize, viewHeight, width, height, ratio);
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

BENCHMARK(BM_OuterViewOneToOne)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargestView)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
