// Writes sample files: `seeds <dir>` a small file of every variant (the fuzz corpus, linked
// pictures and the program's version block among them), `borehole <dir>` a realistic image
// for the viewer.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <sys/stat.h>

#include "platform/system/File.h"
#include "tools/BoreholeDocument.h"
#include "tools/ClipSample.h"
#include "tools/DocumentSample.h"
#include "viewer/document/MoxTemplate.h"
#include "viewer/document/StandardTemplate.h"
#include "viewer/document/TemplateFile.h"
#include "tools/MoxSample.h"
#include "tools/VersionBlockSample.h"
#include "viewer/window/VersionBlock.h"

namespace {

// Exit code 2 marks a usage error, as against the 1 of a failed write.
int Usage()
{
    std::fprintf(stderr, "usage: mkmoxsample seeds <dir> | borehole <dir>\n");
    return 2;
}

bool MakeDirectory(const std::string& directory)
{
    // An existing path is accepted only if it is a directory. Otherwise one new level is made, so
    // its parent must already exist.
    struct stat status {};
    if (::stat(directory.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode);
    return ::mkdir(directory.c_str(), 0755) == 0;
}

bool WriteReported(const std::string& directory, const samplegen::NamedMoxSample& sample)
{
    std::string path;
    // The path is reported on failure too, since WriteNamedSample sets it before writing.
    if (!samplegen::WriteNamedSample(directory, sample, path)) {
        std::fprintf(stderr, "mkmoxsample: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// Attribute files of both layouts, made from the standard template of each language.
bool WriteAttributeSeeds(const std::string& directory)
{
    bool written = true;
    // Two template language codes, each written in both attribute layouts, give four files.
    for (const std::int32_t language : {9, 17}) {
        TMoxTemplate templ;
        BuildStandardTemplate(templ, language);
        for (const std::size_t size : {kAtrSize30, kAtrSize31}) {
            const std::string path = directory + "/STD" + std::to_string(language) + "_" +
                                     std::to_string(size) + ".ATR";
            const std::string image = BuildAttributeImage(templ, size);
            platform::File file(path, platform::FileAccess::Write, platform::FileDisposition::CreateAlways);
            // An empty image counts as a failure. The path is printed either way and the loop goes
            // on to the rest.
            const bool ok = !image.empty() && file.IsOpen() && file.Write(image.data(), image.size());
            std::printf("%s\n", path.c_str());
            written = ok && written;
        }
    }
    return written;
}

// Linked pictures, small enough that the fuzzer mutates them quickly: odd sizes give BMP rows
// padding and JPEG blocks cut at the edge; 16-bit BMPs, plain, with bit fields and with alpha
// bit fields, reach the scaling of narrow channels.
bool WritePictureSeeds(const std::string& directory)
{
    bool written = true;
    for (const auto& [width, height] : {std::pair{8, 8}, std::pair{13, 5}}) {
        const std::string name = directory + "/picture" + std::to_string(width) + "x" + std::to_string(height);
        const std::vector<std::uint8_t> jpeg = samplegen::MakePictureJpeg(width, height);
        // The BMP is written only after the JPEG is non-empty and written.
        const bool ok = !jpeg.empty() && samplegen::WriteBytes(name + ".JPG", jpeg) &&
                        samplegen::WriteSampleFile(name + ".BMP", samplegen::MakePictureBmp(width, height));
        std::printf("%s.JPG\n%s.BMP\n", name.c_str(), name.c_str());
        written = ok && written;
    }
    for (const auto& [suffix, pixels] : {std::pair{"555", samplegen::BmpPixels::Rgb555},
                                         std::pair{"565", samplegen::BmpPixels::BitFields565},
                                         std::pair{"4444", samplegen::BmpPixels::AlphaBitFields4444},
                                         std::pair{"4444-56", samplegen::BmpPixels::AlphaBitFields4444In56}}) {
        const std::string name = directory + "/picture13x5-" + suffix + ".BMP";
        // The write comes before `&& written`, so an earlier failure never skips a later file.
        written = samplegen::WriteSampleFile(name, samplegen::MakePictureBmp(13, 5, pixels)) && written;
        std::printf("%s\n", name.c_str());
    }
    return written;
}

// The program's own version block in program files of both byte orders and both section
// numberings.
bool WriteVersionBlockSeeds(const std::string& directory)
{
    // The whole array, every byte sizeof counts, goes in as the block.
    const std::string_view block(kProgramVersionBlock, sizeof kProgramVersionBlock);
    const std::pair<const char*, samplegen::VersionImageOptions> variants[] = {
        {"VERSION_LE.ELF", {}},
        {"VERSION_BE.ELF", {.littleEndian = false}},
        {"VERSION_XNUM.ELF", {.extendedNumbering = true}},
    };
    bool written = true;
    for (const auto& [name, options] : variants) {
        const std::string path = directory + "/" + name;
        const bool ok = samplegen::WriteBytes(path, samplegen::MakeVersionBlockImage(block, options));
        std::printf("%s\n", path.c_str());
        written = ok && written;
    }
    return written;
}

// Each writer runs before `written` is tested, so every seed is attempted and the exit code is 1
// if any failed.
int WriteSeeds(const std::string& directory)
{
    bool written = true;
    for (const samplegen::NamedMoxSample& sample : samplegen::SeedSamples())
        written = WriteReported(directory, sample) && written;
    written = samplegen::WriteDocumentSeeds(directory) && written;
    written = WriteAttributeSeeds(directory) && written;
    written = WritePictureSeeds(directory) && written;
    written = WriteVersionBlockSeeds(directory) && written;
    return written ? 0 : 1;
}

int WriteBorehole(const std::string& directory)
{
    const samplegen::NamedMoxSample image = samplegen::BoreholeSample();
    // Built from the same options as the image, so the documents carry the image's own depth
    // range.
    const tagMoxImageHeader header = samplegen::SampleHeaderRecord(image.options);
    // The documents are written only if the image was.
    return WriteReported(directory, image) &&
                   samplegen::WriteBoreholeDocumentFiles(directory, image.fileName, header)
               ? 0
               : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    const std::string command = argv[1];
    const std::string directory = argv[2];
    // The directory is made before the command is checked, so an unknown command still leaves it
    // behind.
    if (!MakeDirectory(directory)) {
        std::fprintf(stderr, "mkmoxsample: cannot use folder %s\n", directory.c_str());
        return 1;
    }
    if (command == "seeds")
        return WriteSeeds(directory);
    if (command == "borehole")
        return WriteBorehole(directory);
    return Usage();
}
