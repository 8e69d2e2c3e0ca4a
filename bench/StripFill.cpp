// Filling a 650-row strip from a colour image file, against one pread of the same bytes.

#include <benchmark/benchmark.h>

#include "FastestRatio.h"

#include <string>
#include <vector>

#include "platform/system/File.h"
#include "tools/MoxSample.h"
#include "tools/TempFolder.h"
#include "viewer/imaging/DIBitmap.h"
#include "viewer/imaging/MoxImageFile.h"

namespace {

// Lines per strip, for both the fill and the baseline read.
constexpr int kRows = 650;
constexpr int kLines = 2000;
constexpr int kFirstRow = 700;

// A sample file in a temporary folder, removed at exit.
class SampleFile {
public:
    // Writes one sample of the given pixel format; on any failure the path is cleared, and
    // FillAgainstRead takes an empty Path() to mean there is no sample.
    explicit SampleFile(samplegen::MoxPixelFormat format)
    {
        samplegen::MoxSampleOptions options;
        options.version = 5.00;
        options.pixelFormat = format;
        // 360 pixels per line, the same as the width of the strip bitmap.
        options.pixelLine = 360;
        options.lineCount = kLines;
        path_ = folder_.File("STRIP.MOX");
        if (!folder_.IsMade() || !samplegen::WriteMoxSample(path_, options))
            path_.clear();
    }
    const std::string& Path() const { return path_; }

private:
    samplegen::TempFolder folder_;
    std::string path_;
};

void FillAgainstRead(benchmark::State& state, samplegen::MoxPixelFormat format)
{
    // Static, so each format's sample is written only once per program run and reused on every run
    // of either benchmark.
    static SampleFile bgr(samplegen::MoxPixelFormat::Bgr), rgb(samplegen::MoxPixelFormat::Rgb);
    const SampleFile& sample = format == samplegen::MoxPixelFormat::Bgr ? bgr : rgb;
    RMoxImageFile file;
    if (sample.Path().empty() || !file.Open(sample.Path(), false) || !file.OpenHandle()) {
        state.SkipWithError("no sample file");
        return;
    }
    RDIBitmap strip;
    int result = 0;
    strip.Create(360, kRows, 24, 96, result);
    // The depth of the strip's first row: FirstTag plus 700 tag steps.
    const std::int32_t depth = file.GetHeader().FirstTag + kFirstRow * file.GetHeader().TagStep;
    // The baseline reads through a file handle of its own, separate from the image reader.
    platform::File raw(sample.Path(), platform::FileAccess::Read, platform::FileDisposition::OpenExisting);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kRows) * file.GetLineSize());
    // The baseline reads the bytes of the same 650 lines, 700 lines past offset 512.
    const std::int64_t offset = 512 + std::int64_t{kFirstRow} * file.GetLineSize();

    const auto fill = [&] { benchmark::DoNotOptimize(file.ReadDepth(depth, strip)); };
    const auto read = [&] { benchmark::DoNotOptimize(raw.ReadAt(offset, buffer.data(), buffer.size())); };
    // One untimed fill counts the tag reads that a single fill causes.
    const std::int64_t tagReadsBefore = file.GetTagReads();
    fill();
    state.counters["tag_reads_per_fill"] = static_cast<double>(file.GetTagReads() - tagReadsBefore);
    for (auto _ : state)
        fill();
    // The ratio and both least times come from FastestTimes, in seconds; multiplying by 1e6 gives
    // the microseconds shown.
    const FastestPair fastest = FastestTimes(fill, read);
    state.counters["ratio_to_pread"] = fastest.Ratio();
    state.counters["fill_us"] = fastest.call * 1e6;
    state.counters["pread_us"] = fastest.baseline * 1e6;
}

void BM_FillBgrStrip(benchmark::State& state)
{
    FillAgainstRead(state, samplegen::MoxPixelFormat::Bgr);
}

void BM_FillRgbStrip(benchmark::State& state)
{
    FillAgainstRead(state, samplegen::MoxPixelFormat::Rgb);
}

BENCHMARK(BM_FillBgrStrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillRgbStrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
