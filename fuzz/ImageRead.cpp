// Arbitrary bytes as an image file: the reader opens them through the header library (bound at
// run time from beside this program), then seeks and fills strips at depths taken from the
// input's last bytes, and paints a cylinder from a strip.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <string>

#include "fuzz/ScratchFolder.h"
#include "platform/system/File.h"
#include "platform/system/Library.h"
#include "viewer/imaging/CylinderView.h"
#include "viewer/imaging/DIBitmap.h"
#include "viewer/imaging/MoxImageFile.h"

namespace {

std::int32_t Int32At(const std::uint8_t* bytes)
{
    std::int32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

const std::string& ScratchPath()
{
    static const std::string path = fuzz::ScratchFolder::File("image.MOX");
    return path;
}

}  // namespace

// The fuzzer keeps the coverage counters of every instrumented module it has seen; the header
// library, loaded and freed around each read, must therefore stay mapped for the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    dlopen(platform::LibraryPathFor("Kaptio.DLL").c_str(), RTLD_NOW | RTLD_LOCAL);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        platform::File file(ScratchPath(), platform::FileAccess::Write, platform::FileDisposition::CreateAlways);
        if (!file.IsOpen() || !file.Write(data, size))
            return 0;
    }
    RMoxImageFile reader;
    if (!reader.Open(ScratchPath(), false) || !reader.OpenHandle())
        return 0;

    std::uint8_t tail[16] = {};
    std::memcpy(tail, data + (size > sizeof tail ? size - sizeof tail : 0), std::min(size, sizeof tail));
    const int width = 1 + tail[0] % 400;
    const int height = 1 + tail[1] % 40;
    RDIBitmap strip;
    int result = 0;
    if (!strip.Create(width, height, 24, 96, result))
        return 0;
    const tagMoxImageHeader& header = reader.GetHeader();
    const auto near = [](std::int64_t tag) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(tag, INT32_MIN, INT32_MAX));
    };
    const std::int32_t depths[] = {Int32At(tail + 4),
                                   near(header.FirstTag + std::int64_t{tail[2] % 64} * header.TagStep),
                                   near(header.LastTag - std::int64_t{tail[3] % 64} * header.TagStep)};
    for (std::int32_t depth : depths) {
        reader.ReadDepth(depth, strip);
        reader.SeekTag(depth);
    }
    reader.SeekTagByWalk(Int32At(tail + 8));

    const int viewWidth = tail[12] * 3;
    const int viewHeight = 1 + tail[13] % 50;
    RCylinderView cylinder;
    cylinder.SetSize(viewWidth, viewHeight);
    int targetWidth = 0, targetHeight = 0;
    RCylinderView::GetExtent(viewWidth, viewHeight, false, targetWidth, targetHeight);
    RDIBitmap target;
    if (target.Create(targetWidth, targetHeight, 24, 96, result))
        cylinder.Draw(strip, target, tail[14] % 2 == 1, tail[15] % 400, header.PixelLine,
                      header.ExpandMode);
    return 0;
}
