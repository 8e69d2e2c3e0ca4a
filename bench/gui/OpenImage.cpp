// Opening an image in the main window through to its first paint: a 4 GB image (lines only near
// its start and its end, the rest a file hole) against a 4 MB one. Also prints the resident
// memory while the large one is shown.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "FastestRatio.h"
#include "GuiBenchmark.h"

#include <fstream>
#include <string>

#include "platform/ui/Canvas.h"
#include "tools/ImageSample.h"
#include "tools/MoxSample.h"
#include "tools/TempFolder.h"
#include "viewer/window/FormControls.h"
#include "viewer/window/Main.h"

namespace {

// Bytes of one image line: 4 plus 360 samples of 3 bytes, 1084 in all.
constexpr int kLineBytes = 4 + 360 * 3;
constexpr int kEdgeLines = 2000;

struct Images {
    Images()
    {
        samplegen::MoxSampleOptions options;
        // 4 MiB of lines: 4,194,304 / 1084 gives 3869 lines for the small image.
        options.lineCount = (4 << 20) / kLineBytes;
        small = folder.File("SMALL.MOX");
        large = folder.File("LARGE.MOX");
        // 4 GiB is built in 64 bits because 4 << 30 overflows an int; divided by 1084 it gives
        // about 3,962,146 lines, which fits an int.
        const int largeLines = static_cast<int>((std::int64_t{4} << 30) / kLineBytes);
        // The large image writes 2000 lines at each end and leaves the lines between as a hole.
        // `made` stays false if the folder or either file fails.
        made = folder.IsMade() && samplegen::WriteMoxSample(small, options) &&
               samplegen::WriteMoxWithHole(large, options, kEdgeLines, largeLines - 2 * kEdgeLines, kEdgeLines);
    }
    samplegen::TempFolder folder;
    std::string small;
    std::string large;
    bool made = false;
};

double ResidentMegabytes()
{
    // Reads the Linux status file word by word until the "VmRSS:" key, whose value is in
    // kilobytes. It returns 0 when the file or the key is missing.
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
    }
    return 0;
}

void BM_OpenLargeImageAgainstSmall(benchmark::State& state)
{
    // Static, so the two images are written once per process and not again for each run.
    static Images images;
    if (!images.made) {
        state.SkipWithError("the sample images could not be written (a file system without holes?)");
        return;
    }
    samplegen::TempFolder program;
    // Points Qt's configuration folder into a temporary folder, so the window's settings are read
    // and written there.
    qputenv("XDG_CONFIG_HOME", (program.File("config")).c_str());
    TMainFormStartup startup;
    startup.Arguments = {program.File("sorbix32")};
    startup.ProgramDirectory = program.File("");
    TMainForm form(startup);
    form.Image->resize(600, 900);
    platform::Bitmap surface(600, 900, platform::colors::Silver);
    // Each closure keeps its own copy of the path and shares the form and the surface by
    // reference.
    const auto openAndPaint = [&](const std::string& path) {
        return [&form, &surface, path] {
            form.OpenImageFile(path);
            form.ImagePaint(surface.GetCanvas());
        };
    };
    const auto large = openAndPaint(images.large);
    const auto small = openAndPaint(images.small);
    for (auto _ : state)
        large();
    // Compares opening and painting the large image with the small one over 30 tries.
    state.counters["ratio_to_small"] = FastestRatio(large, small, 30);
    // Opens the large image again, so the memory is read while it is the image shown.
    large();
    state.counters["resident_MB"] = ResidentMegabytes();
}

BENCHMARK(BM_OpenLargeImageAgainstSmall)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    return guibench::RunOffscreen<QApplication>(argc, argv);
}
