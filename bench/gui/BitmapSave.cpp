// Saving a 1000 x 1000 view as a BMP file (rows converted to blue, green, red, then written by
// the program's bitmap), against writing the same bytes with one write.

#include <benchmark/benchmark.h>

#include "FastestRatio.h"

#include <QImage>

#include <string>

#include "platform/system/File.h"
#include "tools/TempFolder.h"
#include "viewer/window/render/Export.h"

namespace {

void BM_SaveBitmap1000(benchmark::State& state)
{
    samplegen::TempFolder folder;
    QImage view(1000, 1000, QImage::Format_RGB32);
    for (int y = 0; y < view.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(view.scanLine(y));
        for (int x = 0; x < view.width(); ++x)
            row[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    const std::string saved = folder.File("view.bmp");
    const std::string raw = folder.File("raw.bin");
    std::string reason;
    std::string bytes;
    if (!SaveBitmapFile(saved, view, reason) || !platform::ReadWholeFile(saved, bytes, 16 << 20)) {
        state.SkipWithError("cannot save the view");
        return;
    }
    const auto save = [&] { benchmark::DoNotOptimize(SaveBitmapFile(saved, view, reason)); };
    const auto write = [&] {
        platform::File file(raw, platform::FileAccess::Write, platform::FileDisposition::CreateAlways);
        benchmark::DoNotOptimize(file.Write(bytes.data(), bytes.size()));
    };
    for (auto _ : state)
        save();
    // The saved file has been replaced many times by now; the baseline's file is brought to the
    // same state, since writing a new file skips truncating the old contents (waiting for their
    // write-back) and would flatter the baseline.
    for (int i = 0; i < 3; ++i)
        write();
    state.counters["ratio_to_write"] = FastestRatio(save, write, 100);
}

BENCHMARK(BM_SaveBitmap1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
