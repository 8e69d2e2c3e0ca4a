// Reading the headers of 1,000 image files through the run-time binding (load the library,
// read, free it, as the program does for every file it lists) against a plain open, read of
// 512 bytes and close of the same files.

#include "FastestRatio.h"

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

// The header through the run-time binding: false when it cannot be read.
bool ReadThroughTheBinding(const std::string& path)
{
    tagMoxImageHeader record = DefaultMoxImageHeader();
    const bool read = TDllHeader::ReadHeader(path.c_str(), &record);
    benchmark::DoNotOptimize(record);
    return read;
}

// The first 512 bytes by a plain open, read and close; a failed open closes nothing.
bool ReadPlainly(const std::string& path)
{
    char header[512];
    const int file = ::open(path.c_str(), O_RDONLY);
    if (file < 0)
        return false;
    const bool read = ::read(file, header, sizeof header) == static_cast<ssize_t>(sizeof header);
    ::close(file);
    benchmark::DoNotOptimize(header);
    return read;
}

void BM_HeaderRead(benchmark::State& state)
{
    const auto& files = Files();
    bool failed = false;
    const auto binding = [&] {
        for (const std::string& path : files)
            failed |= !ReadThroughTheBinding(path);
    };
    const auto plain = [&] {
        for (const std::string& path : files)
            failed |= !ReadPlainly(path);
    };
    for (auto _ : state)
        binding();
    const double ratio = FastestRatio(binding, plain, 10);
    if (failed) {
        state.SkipWithError("read failed");
        return;
    }
    state.counters["files"] = kFiles;
    state.counters["ratio_to_plain_read"] = ratio;
    std::printf("ratio binding/plain read of %d headers: %.2f\n", kFiles, ratio);
}

}  // namespace

BENCHMARK(BM_HeaderRead)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    if (!Files().empty())
        std::filesystem::remove_all(std::filesystem::path(Files().front()).parent_path(), ignored);
    return 0;
}
