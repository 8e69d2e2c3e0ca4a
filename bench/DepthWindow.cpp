// The work of every paint: setting the depth window and iterating every discontinuity, width and
// comment, against copying the same records out of a std::vector.

#include "FastestRatio.h"
#include "tools/DocumentSample.h"
#include "viewer/document/DataManager.h"
#include "viewer/document/MxrqManager.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

// Writes a generated document of 32000 discontinuities, 32000 widths and 31999 comments over
// depths 0 to 500 into a folder named by the process id, loads it, and keeps copies of every
// record for the baseline; the destructor removes the folder.
struct LoadedDocument {
    LoadedDocument() : manager(nullptr)
    {
        folder = std::filesystem::temp_directory_path() / ("bench-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        samplegen::DocumentSampleOptions options;
        options.discontinuities = 32000;
        options.widths = 32000;
        options.comments = 31999;
        options.startDepth = 0.0;
        options.endDepth = 500.0;
        const std::string path = (folder / "LARGE.MXE").string();
        samplegen::WriteSampleFile(path, samplegen::MakeDocumentSample(options));
        // The header's depth range is set to the sample's 0 to 500 before the image and document
        // are attached.
        tagMoxImageHeader header = DefaultMoxImageHeader();
        header.RecStart = 0.0;
        header.RecEnd = 500.0;
        manager.SetImage(path, header);
        manager.LoadDocument(path);
        // Records are read back through the global DataManager, whose indexes run from 1 to
        // GetCount, so the vectors hold them in that order.
        for (std::size_t i = 1; i <= DataManager->Discontinuities->GetCount(); ++i) {
            tagDiscontinuityRow row;
            DataManager->Discontinuities->GetDiscontinuity(i, row);
            discontinuities.push_back(row.Record);
        }
        widths.resize(DataManager->Widths->GetCount());
        for (std::size_t i = 0; i < widths.size(); ++i)
            DataManager->Widths->GetWidth(i + 1, widths[i]);
        comments.resize(DataManager->Comments->GetCount());
        for (std::size_t i = 0; i < comments.size(); ++i)
            DataManager->Comments->GetComment(i + 1, comments[i]);
    }
    ~LoadedDocument() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    TMxrqManager manager;
    std::vector<tagImageDiscontinuity> discontinuities;
    std::vector<tagImageWidth> widths;
    std::vector<tagImageComment> comments;
};

void BM_DepthWindow(benchmark::State& state)
{
    // Static, so the document is written and loaded once, on the first call, before any timing
    // starts.
    static LoadedDocument document;
    const auto iterate = [&] {
        // The window of 100 to 110 is set again on every call, so each timing includes that
        // setting as a paint would.
        document.manager.SetDepthWindow(100.0, 110.0);
        std::size_t index = 0;
        tagImageDiscontinuity discontinuity;
        while (document.manager.GetNextDiscontinuity(index, discontinuity))
            benchmark::DoNotOptimize(discontinuity);
        tagImageWidth width;
        while (document.manager.GetNextWidth(index, width))
            benchmark::DoNotOptimize(width);
        tagImageComment comment;
        while (document.manager.GetNextComment(index, comment))
            benchmark::DoNotOptimize(comment);
    };
    // The baseline copies every record of the whole document by value, not only those of the
    // window.
    const auto copy = [&] {
        for (tagImageDiscontinuity record : document.discontinuities)
            benchmark::DoNotOptimize(record);
        for (tagImageWidth record : document.widths)
            benchmark::DoNotOptimize(record);
        for (tagImageComment record : document.comments)
            benchmark::DoNotOptimize(record);
    };
    for (auto _ : state)
        iterate();
    // Fastest of 20 alternating rounds of each; the printed goal is a ratio of at most 3.
    const double ratio = FastestRatio(iterate, copy, 20);
    state.counters["ratio"] = ratio;
    std::printf("DepthWindow ratio (iterate / copy from vectors): %.2f (goal <= 3)\n", ratio);
}

BENCHMARK(BM_DepthWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
