// The template file reader on arbitrary bytes, and the writer on what it read.
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "viewer/document/Language.h"
#include "viewer/document/MoxTemplate.h"
#include "viewer/document/TemplateFile.h"

namespace {

// Returns a memory-backed descriptor that holds the bytes and is rewound to the start, or -1 when
// it cannot be made or the write is short.
int MemoryFile(const std::uint8_t* data, std::size_t size)
{
    const int descriptor = ::memfd_create("template", MFD_CLOEXEC);
    if (descriptor < 0)
        return -1;
    // An empty input skips the write and gives an empty file.
    if (size > 0 && ::write(descriptor, data, size) != ssize_t(size)) {
        ::close(descriptor);
        return -1;
    }
    ::lseek(descriptor, 0, SEEK_SET);
    return descriptor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int input = MemoryFile(data, size);
    if (input < 0)
        return 0;
    TVnLanguage language;
    const std::int32_t english = kLanguageEnglish;
    // English is set on the language before the template file is built with it.
    language.SetLanguage(&english);
    TMoxTemplateFile file(language);
    TMoxTemplate templ;
    // Only a read that returns 1 is written back out; the written bytes are rewound and read again
    // into a separate template, so the reader also sees the writer's output.
    if (file.Read(input, templ) == 1) {
        const int output = ::memfd_create("written", MFD_CLOEXEC);
        if (output >= 0) {
            file.Write(output, templ);
            ::lseek(output, 0, SEEK_SET);
            TMoxTemplate back;
            file.Read(output, back);
            ::close(output);
        }
    }
    ::close(input);
    return 0;
}
