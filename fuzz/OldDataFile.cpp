// The older data file reader on arbitrary bytes.

#include "viewer/document/MoxDataOld.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RMoxDataOLD reader;
    int code = 0;
    // The bytes are loaded straight from memory with no scratch file.
    if (reader.LoadBytes(std::string_view(reinterpret_cast<const char*>(data), size), &code)) {
        tagMxkAttribute row;
        // Rows are read from index 0 upward until GetAttribute first returns false.
        for (int i = 0; reader.GetAttribute(row, i); ++i) {
        }
    }
    return 0;
}
