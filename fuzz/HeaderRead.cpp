// Arbitrary bytes as an image file (.MOX, with its line scan) and as a header-only file
// (.HDR), read through the header library's export.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "headerlib/HeaderLayouts.h"
#include "headerlib/MoxHeaderIO.h"

namespace {

const std::string& Folder()
{
    static const std::string folder = [] {
        std::string pattern = "/tmp/fuzz-header-XXXXXX";
        return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string("/tmp");
    }();
    return folder;
}

void ReadAs(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    kaptio::TMoxHeaderIO codec;
    tagMoxImageHeader record;
    if (codec.ReadHeader(path.c_str(), record)) {
        tagMoxImageHeaderV1 older;
        kaptio::ToLayout1(record, older);
        tagMoxImageHeader caller;
        kaptio::ToLayout2(record, caller);
        codec.CreateHeader((Folder() + "/out.MOX").c_str(), caller);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadAs(Folder() + "/in.MOX", data, size);
    ReadAs(Folder() + "/in.HDR", data, size);
    return 0;
}
