// Seeking a depth in files of 200,000 lines: tag reads per seek (mean and most), for the
// reader's seek and for the plain line-by-line walk, and the time of a seek against one 4-byte
// pread. Files: regular; one long empty run; runs of 1000 empty lines every 10,000 (the file
// ending in one); a jump in the tags; a leading run. The "deeper" sweeps go on past the last
// tag to the deepest depth the reader's range holds, which lies beyond the last tag when
// earlier empty lines held the tags back.

#include <benchmark/benchmark.h>

#include "FastestRatio.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/File.h"
#include "tools/ImageSample.h"
#include "tools/MoxSample.h"
#include "tools/TempFolder.h"
#include "viewer/imaging/MoxImageFile.h"

namespace {

constexpr int kLines = 200000;
constexpr int kSeeks = 500;

samplegen::MoxSampleOptions Narrow(double version)
{
    samplegen::MoxSampleOptions options;
    options.version = version;
    options.pixelFormat = samplegen::MoxPixelFormat::Bgr;
    options.pixelLine = 2;
    options.lineCount = kLines;
    return options;
}

// The benchmark's files, written once into a temporary folder that goes at exit.
class SampleFiles {
public:
    SampleFiles()
    {
        ok_ = folder_.IsMade() && samplegen::WriteMoxSample(Path("REGULAR"), Narrow(5.00)) &&
              samplegen::WriteMoxWithTags(Path("LONGRUN"), Narrow(5.00),
                                          samplegen::TagsWithEmptyRun(kLines, 0, 100, 50000, 120000)) &&
              samplegen::WriteMoxWithTags(Path("MANYRUNS"), Narrow(5.00),
                                          samplegen::TagsWithEmptyRuns(kLines, 0, 100, 10000, 1000)) &&
              samplegen::WriteMoxWithTags(Path("LEADRUN"), Narrow(5.00),
                                          samplegen::TagsWithEmptyRun(kLines, 0, 100, 0, 1000)) &&
              samplegen::WriteMoxWithTags(Path("JUMP"), Narrow(3.20),
                                          samplegen::TagsWithJump(kLines, 1000000, 100, 30000, 5000000));
    }
    bool Ok() const { return ok_; }
    std::string Path(const std::string& name) const { return folder_.File(name + ".MOX"); }

private:
    samplegen::TempFolder folder_;
    bool ok_ = false;
};

enum class Sweep { HeaderDepths, DeeperThanLastTag };

void SeekDepths(benchmark::State& state, const std::string& name, Sweep depthsTo = Sweep::HeaderDepths)
{
    static SampleFiles files;
    RMoxImageFile file;
    if (!files.Ok() || !file.Open(files.Path(name), false) || !file.OpenHandle()) {
        state.SkipWithError("no sample file");
        return;
    }
    std::vector<std::int32_t> depths;
    const std::int32_t top = file.GetHeader().FirstTag;
    const std::int32_t bottom =
        depthsTo == Sweep::HeaderDepths ? file.GetHeader().LastTag : file.FileTagToDepth(file.GetFileT1());
    for (int i = 0; i < kSeeks; ++i)
        depths.push_back(top + static_cast<std::int32_t>((std::int64_t{bottom} - top) * i / (kSeeks - 1)));

    std::int64_t maxReads = 0;
    const std::int64_t readsBefore = file.GetTagReads();
    for (std::int32_t depth : depths) {
        const std::int64_t before = file.GetTagReads();
        file.SeekDepth(depth);
        maxReads = std::max(maxReads, file.GetTagReads() - before);
    }
    const double readsPerSeek = static_cast<double>(file.GetTagReads() - readsBefore) / kSeeks;
    // The walk is slow on these files: every tenth depth is enough to show it.
    std::int64_t walkReads = file.GetTagReads();
    for (std::size_t i = 0; i < depths.size(); i += 10)
        file.SeekTagByWalk(file.DepthToFileTag(depths[i]));
    walkReads = file.GetTagReads() - walkReads;

    std::size_t next = 0;
    const auto seek = [&] {
        benchmark::DoNotOptimize(file.SeekDepth(depths[next]));
        next = (next + 1) % depths.size();
    };
    platform::File raw(files.Path(name), platform::FileAccess::Read, platform::FileDisposition::OpenExisting);
    std::uint8_t tag[4];
    // Every depth once, against as many single tag reads.
    const auto sweep = [&] {
        for (std::size_t i = 0; i < depths.size(); ++i)
            seek();
    };
    const auto readTags = [&] {
        for (std::size_t i = 0; i < depths.size(); ++i)
            benchmark::DoNotOptimize(raw.ReadAt(512 + 8 * static_cast<std::int64_t>(i), tag, sizeof tag));
    };
    for (auto _ : state)
        seek();
    state.counters["reads_per_seek"] = readsPerSeek;
    state.counters["max_reads"] = static_cast<double>(maxReads);
    state.counters["goal_2log2N"] = 2 * std::log2(static_cast<double>(kLines));
    state.counters["walk_reads_per_seek"] = static_cast<double>(walkReads) / ((kSeeks + 9) / 10);
    state.counters["ratio_to_one_tag_pread"] = FastestRatio(sweep, readTags, 20);
}

void BM_RegularFile(benchmark::State& state)
{
    SeekDepths(state, "REGULAR");
}

void BM_LongEmptyRun(benchmark::State& state)
{
    SeekDepths(state, "LONGRUN");
}

void BM_ManyEmptyRuns(benchmark::State& state)
{
    SeekDepths(state, "MANYRUNS");
}

void BM_ManyEmptyRunsDeeper(benchmark::State& state)
{
    SeekDepths(state, "MANYRUNS", Sweep::DeeperThanLastTag);
}

void BM_JumpInTags(benchmark::State& state)
{
    SeekDepths(state, "JUMP");
}

void BM_LeadingEmptyRun(benchmark::State& state)
{
    SeekDepths(state, "LEADRUN");
}

BENCHMARK(BM_RegularFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongEmptyRun)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ManyEmptyRuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ManyEmptyRunsDeeper)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumpInTags)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeadingEmptyRun)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
