// Reading the headers of 1,000 image files through the run-time binding (load the library,
// read, free it, as the program does for every file it lists) against a plain open, read of
// 512 bytes and close of the same files.

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "headerlib/MoxImageHeader.h"
#include "tools/MoxSample.h"
#include "viewer/imaging/DllLinkage.h"

namespace {

constexpr int kFiles = 1000;

const std::vector<std::string>& Files()
{
    static const std::vector<std::string> files = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-header-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        std::vector<std::string> paths;
        samplegen::MoxSampleOptions options;
        options.lineCount = 8;
        for (int i = 0; i < kFiles; ++i) {
            options.version = i % 3 == 0 ? 3.20 : (i % 3 == 1 ? 4.00 : 5.00);
            options.scanDir = i % 2 == 0 ? 1 : -1;
            paths.push_back(pattern + "/H" + std::to_string(i) + ".MOX");
            if (!samplegen::WriteMoxSample(paths.back(), options))
                std::abort();
        }
        return paths;
    }();
    return files;
}

double bindingSeconds = 0;
double plainSeconds = 0;

void ThroughTheBinding(benchmark::State& state)
{
    const auto& files = Files();
    for (auto _ : state) {
        for (const std::string& path : files) {
            tagMoxImageHeader record = DefaultMoxImageHeader();
            if (!TDllHeader::ReadHeader(path.c_str(), &record))
                state.SkipWithError("read failed");
            benchmark::DoNotOptimize(record);
        }
    }
    state.counters["files"] = kFiles;
}

void PlainRead(benchmark::State& state)
{
    const auto& files = Files();
    char header[512];
    for (auto _ : state) {
        for (const std::string& path : files) {
            const int file = ::open(path.c_str(), O_RDONLY);
            if (file < 0 || ::read(file, header, sizeof header) != static_cast<ssize_t>(sizeof header))
                state.SkipWithError("read failed");
            ::close(file);
            benchmark::DoNotOptimize(header);
        }
    }
}

// Records each run's time per iteration, so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (run.benchmark_name().find("ThroughTheBinding") == 0)
                bindingSeconds = perIteration;
            else if (run.benchmark_name().find("PlainRead") == 0)
                plainSeconds = perIteration;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(ThroughTheBinding)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (plainSeconds > 0)
        std::printf("ratio binding/plain read of %d headers: %.2f\n", kFiles, bindingSeconds / plainSeconds);
    std::error_code ignored;
    if (!Files().empty())
        std::filesystem::remove_all(std::filesystem::path(Files().front()).parent_path(), ignored);
    return 0;
}
