// Opening an image whose document names 127 files of a folder of 50,000, against one plain
// listing of that folder. The opening finds the document beside the image and loads it in one
// lookup session, as the viewer's opening does.
//
// Worst configuration: no name is found by its bytes, so every lookup needs the folder's
// listing. The image stands in UTF-8 while its document kept code page 932, and the 50,000
// files kept their code page 932 names (each is converted to be compared) while the document
// names them with another case of their extension.
//
// Goal: at most 0.3 s on a local disk, where one listing of the folder takes about 15 ms: a
// ratio of 20. A lookup that lists the folder for each name it does not find by its bytes
// makes the ratio about the number of entries.

#include "FastestRatio.h"
#include "headerlib/MoxImageHeader.h"
#include "platform/system/PathLookup.h"
#include "tools/DocumentSample.h"
#include "viewer/document/DataManager.h"
#include "viewer/document/MxrqManager.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kFiles = 50000;
constexpr int kEntries = 127;
// Fastest of this many alternating rounds of each, so that a busy machine is seen by both.
constexpr int kRounds = 10;

const std::string kPhotos = "\x8e\xca\x90\x5e";  // 写真, in code page 932

std::string PictureName(int number)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%05d", number);
    return kPhotos + digits;
}

struct CrowdedFolder {
    CrowdedFolder()
    {
        folder = std::filesystem::temp_directory_path() / ("bench-lookup-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(folder / (PictureName(i) + ".TIF"));
        image = (folder / "ボーリング.MOX").string();
        std::ofstream(image) << "x";
        samplegen::DocumentSampleOptions options;
        options.pictureFileName = PictureName(0) + ".tif";
        std::string text = samplegen::MakeDocumentSample(options);
        std::string pictures;
        // The sample's own entries and these make the 127.
        for (int i = 1; i <= kEntries - 3; ++i)
            pictures += "Img, %MXEDIR%\\" + PictureName(i * (kFiles / kEntries)) + ".tif\r\n";
        const std::string list = "[ImageList]\r\n";
        text.insert(text.find(list) + list.size(), pictures);
        samplegen::WriteSampleFile((folder / "\x83\x7b\x81\x5b\x83\x8a\x83\x93\x83\x4f.MXE").string(), text);
    }
    ~CrowdedFolder() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::string image;
};

const CrowdedFolder& Folder()
{
    static const CrowdedFolder folder;
    return folder;
}

void OpenOnce(const std::string& image)
{
    TMxrqManager manager(nullptr);
    tagMoxImageHeader header = DefaultMoxImageHeader();
    header.RecStart = 10.0;
    header.RecEnd = 30.0;
    manager.SetImage(image, header);
    const platform::LookupSession oneListingPerFolder;
    const std::optional<TImageDocument> document = DocumentBesideImage(image);
    if (!document || !manager.LoadDocument(document->Path) || manager.GetImageEntry(0, nullptr) != kEntries)
        std::abort();
    benchmark::DoNotOptimize(DataManager->GetImageCount());
}

void ListOnce(const std::filesystem::path& folder)
{
    DIR* listing = ::opendir(folder.c_str());
    std::size_t names = 0;
    while (const dirent* entry = ::readdir(listing))
        names += entry->d_name[0] != '\0';
    ::closedir(listing);
    benchmark::DoNotOptimize(names);
}

void BM_OpenImageInACrowdedFolder(benchmark::State& state)
{
    const CrowdedFolder& crowded = Folder();
    const auto open = [&] { OpenOnce(crowded.image); };
    const auto list = [&] { ListOnce(crowded.folder); };
    for (auto _ : state)
        open();
    const FastestPair fastest = FastestTimes(open, list, kRounds);
    state.counters["ratio"] = fastest.Ratio();
    std::printf("FolderLookup ratio (opening / one listing of the folder): %.1f (goal <= 20), opening %.0f ms\n",
                fastest.Ratio(), fastest.call * 1000);
}

BENCHMARK(BM_OpenImageInACrowdedFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
