// Seeking a depth in files of 200,000 lines: tag reads per seek (mean and most), for the
// reader's seek and for the plain line-by-line walk, and the time of a seek against one 4-byte
// pread. Files: regular; one long empty run; runs of 1000 empty lines every 10,000 (the file
// ending in one); a jump in the tags; a leading run; and a 5 GB version 3.20 scan of which only
// 2000 lines at each end were written, the rest a file hole whose zero tags lie outside the
// image's range. The "deeper" sweeps go on past the last tag to the deepest depth the reader's
// range holds, which lies beyond the last tag when earlier empty lines held the tags back. The
// peak heap memory of one seek is counted by the allocation hooks below (goal: under 1 MB).

#include <benchmark/benchmark.h>

#include "FastestRatio.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/system/File.h"
#include "tools/ImageSample.h"
#include "tools/MoxSample.h"
#include "tools/TempFolder.h"
#include "viewer/imaging/MoxImageFile.h"

// Heap bytes in use and their peak since the last reset, for the peak memory of a seek.
std::atomic<std::int64_t> heapInUse{0};
std::atomic<std::int64_t> heapPeak{0};

void* CountedAllocation(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    const std::int64_t now = heapInUse += static_cast<std::int64_t>(malloc_usable_size(block));
    std::int64_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return block;
}

void CountedRelease(void* block) noexcept
{
    if (block == nullptr)
        return;
    heapInUse -= static_cast<std::int64_t>(malloc_usable_size(block));
    std::free(block);
}

void* operator new(std::size_t size)
{
    return CountedAllocation(size);
}

void* operator new[](std::size_t size)
{
    return CountedAllocation(size);
}

void operator delete(void* block) noexcept
{
    CountedRelease(block);
}

void operator delete[](void* block) noexcept
{
    CountedRelease(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    CountedRelease(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    CountedRelease(block);
}

namespace {

constexpr int kLines = 200000;
constexpr int kHoleRealLines = 2000;
constexpr int kHoleLines = 4600000;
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
        samplegen::MoxSampleOptions scan;
        scan.version = 3.20;
        scan.pixelFormat = samplegen::MoxPixelFormat::Bgr;
        holeOk_ = ok_ && samplegen::WriteMoxWithHole(Path("HOLE"), scan, kHoleRealLines, kHoleLines, kHoleRealLines);
    }
    bool HoleOk() const { return holeOk_; }
    bool Ok() const { return ok_; }
    std::string Path(const std::string& name) const { return folder_.File(name + ".MOX"); }

private:
    samplegen::TempFolder folder_;
    bool ok_ = false;
    bool holeOk_ = false;
};

enum class Sweep { HeaderDepths, DeeperThanLastTag };

// Walks to compare with: every `walkEvery`-th depth, or none when 0 (the walk of a hole reads
// millions of lines a seek).
void SeekDepths(benchmark::State& state, const std::string& name, Sweep depthsTo = Sweep::HeaderDepths,
                int walkEvery = 10)
{
    static SampleFiles files;
    RMoxImageFile file;
    if (!files.Ok() || (name == "HOLE" && !files.HoleOk()) || !file.Open(files.Path(name), false) ||
        !file.OpenHandle()) {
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
    std::int64_t peakBytes = 0;
    const std::int64_t readsBefore = file.GetTagReads();
    for (std::int32_t depth : depths) {
        const std::int64_t before = file.GetTagReads();
        heapPeak = heapInUse.load();
        const std::int64_t heapBefore = heapInUse.load();
        file.SeekDepth(depth);
        peakBytes = std::max(peakBytes, heapPeak.load() - heapBefore);
        maxReads = std::max(maxReads, file.GetTagReads() - before);
    }
    const double readsPerSeek = static_cast<double>(file.GetTagReads() - readsBefore) / kSeeks;
    // The walk is slow on these files: every tenth depth is enough to show it.
    std::int64_t walkReads = file.GetTagReads();
    for (std::size_t i = 0; walkEvery > 0 && i < depths.size(); i += static_cast<std::size_t>(walkEvery))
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
    state.counters["goal_2log2N"] = 2 * std::log2(static_cast<double>(file.GetWholeLines()));
    state.counters["search_peak_bytes"] = static_cast<double>(peakBytes);
    if (walkEvery > 0)
        state.counters["walk_reads_per_seek"] = static_cast<double>(walkReads) / ((kSeeks + walkEvery - 1) / walkEvery);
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

void BM_FileHole(benchmark::State& state)
{
    SeekDepths(state, "HOLE", Sweep::HeaderDepths, 0);
}

BENCHMARK(BM_RegularFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongEmptyRun)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ManyEmptyRuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ManyEmptyRunsDeeper)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumpInTags)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeadingEmptyRun)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileHole)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
