// Loading a large generated document against reading its bytes and splitting them into lines
// (views into the bytes, no copy per line).

#include "FastestRatio.h"
#include "platform/system/File.h"
#include "tools/DocumentSample.h"
#include "viewer/document/DataManager.h"
#include "viewer/document/MxrqManager.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace {

constexpr int recordCount = 32000;
// Fastest of this many alternating rounds of each, so that a busy machine is seen by both.
constexpr int kRounds = 30;

// Written once per run into a temporary folder named by the process id, with 100 links besides the
// records over depths 0 to 500; the destructor removes the folder.
struct LargeDocument {
    LargeDocument()
    {
        folder = std::filesystem::temp_directory_path() / ("bench-document-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        samplegen::DocumentSampleOptions options;
        options.discontinuities = recordCount;
        options.widths = recordCount;
        options.comments = recordCount - 1;  // and the MXW entry's comment
        options.links = 100;
        options.startDepth = 0.0;
        options.endDepth = 500.0;
        path = (folder / "LARGE.MXE").string();
        samplegen::WriteSampleFile(path, samplegen::MakeDocumentSample(options));
    }
    ~LargeDocument() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::string path;
};

const LargeDocument& Document()
{
    // A function-local static, so the file is generated on the first call, before the timings, and
    // removed at program exit.
    static const LargeDocument document;
    return document;
}

void LoadOnce(const std::string& path)
{
    // A new manager on each call, so nothing loaded before carries into the timing; the header's
    // range of 0 to 500 matches the sample.
    TMxrqManager manager(nullptr);
    tagMoxImageHeader header = DefaultMoxImageHeader();
    header.RecStart = 0.0;
    header.RecEnd = 500.0;
    manager.SetImage(path, header);
    manager.LoadDocument(path);
    // Reading the count keeps the load from being dropped as unused.
    benchmark::DoNotOptimize(DataManager->Discontinuities->GetCount());
}

void SplitOnce(const std::string& path)
{
    std::string bytes;
    platform::ReadWholeFile(path, bytes, 1 << 30);
    std::size_t lines = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find_first_of("\r\n", at);
        const std::string_view line =
            std::string_view(bytes).substr(at, end == std::string::npos ? std::string::npos : end - at);
        benchmark::DoNotOptimize(line);
        ++lines;
        // A "\r\n" pair is skipped as one line end, a lone "\r" or "\n" as one byte: "a\r\nb"
        // gives lines "a" and "b"; a final line without an end runs to the last byte.
        at = end == std::string::npos ? bytes.size() : end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    benchmark::DoNotOptimize(lines);
}

void BM_LoadDocument(benchmark::State& state)
{
    const std::string& path = Document().path;
    const auto load = [&] { LoadOnce(path); };
    const auto split = [&] { SplitOnce(path); };
    for (auto _ : state)
        load();
    // Timed in kRounds alternating rounds apart from the benchmark loop; the printed goal is a
    // ratio of at most 3.
    const double ratio = FastestRatio(load, split, kRounds);
    state.counters["ratio"] = ratio;
    std::printf("DocumentLoad ratio (load / read and split lines): %.2f (goal <= 3)\n", ratio);
}

BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
