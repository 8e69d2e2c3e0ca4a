// Saving a 1000 x 1000 view as a BMP file (rows converted to blue, green, red, then written by
// the program's bitmap), against saving the same bytes with one write the same safe way (a new
// file flushed and renamed over the old one).

#include <benchmark/benchmark.h>

#include "FastestRatio.h"

#include <QImage>

#include <string>

#include "platform/system/File.h"
#include "platform/system/FileReplace.h"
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
    const auto write = [&] { benchmark::DoNotOptimize(platform::ReplaceFileContents(raw, bytes.data(), bytes.size())); };
    for (auto _ : state)
        save();
    // The saved file has been replaced many times by now; the baseline's file is brought to the
    // same state, since a save where no file was skips freeing the old contents and would flatter
    // the baseline.
    for (int i = 0; i < 3; ++i)
        write();
    state.counters["ratio_to_write"] = FastestRatio(save, write, 100);
}

BENCHMARK(BM_SaveBitmap1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
