// The program version block reader on arbitrary bytes taken as a program file. The reader's
// source is compiled in, since it lives in the about library, which needs Qt.
#include "aboutlib/VersionBlockReader.cpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view image(reinterpret_cast<const char*>(data), size);
    if (const auto block = corvana::ReadVersionBlockOfImage(image))
        corvana::ParseVersionBlock(block->productName + '\n' + block->legalCopyright);
    return 0;
}
