// Arbitrary bytes as an image file (.MOX, with its line scan) and as a header-only file
// (.HDR), read through the header codec; and as a caller's record, written as a header, so that
// values of any width reach the writer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/ScratchFolder.h"
#include "headerlib/HeaderLayouts.h"
#include "headerlib/MoxHeaderIO.h"

namespace {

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
        static const std::string output = fuzz::ScratchFolder::File("out.MOX");
        codec.CreateHeader(output.c_str(), caller);
    }
}

void WriteAsRecord(const std::uint8_t* data, std::size_t size)
{
    tagMoxImageHeader caller;
    if (size < sizeof caller)
        return;
    std::memcpy(&caller, data, sizeof caller);
    tagMoxImageHeader record = DefaultMoxImageHeader();
    kaptio::FromLayout2(record, caller);
    kaptio::TMoxHeaderIO codec;
    static const std::string output = fuzz::ScratchFolder::File("record.HDR");
    codec.CreateHeader(output.c_str(), record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string image = fuzz::ScratchFolder::File("in.MOX");
    static const std::string header = fuzz::ScratchFolder::File("in.HDR");
    ReadAs(image, data, size);
    ReadAs(header, data, size);
    WriteAsRecord(data, size);
    return 0;
}
