// The attribute file reader on arbitrary bytes (sizes other than 704 and 752 are refused), and
// the writer on what it read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "viewer/document/MoxTemplate.h"
#include "viewer/document/TemplateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view image(reinterpret_cast<const char*>(data), size);
    TMoxTemplate templ;
    if (ReadAttributeImage(image, templ) == 1) {
        TMoxTemplate back;
        ReadAttributeImage(BuildAttributeImage(templ, kAtrSize30), back);
        ReadAttributeImage(BuildAttributeImage(templ, kAtrSize31), back);
    }
    return 0;
}
