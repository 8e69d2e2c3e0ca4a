// The line file and the section finder on arbitrary bytes: every line with its typed field
// reads, then section searches between markers, rewinding as the document readers do.
#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

#include "viewer/document/LineFile.h"

namespace {

// An in-memory file that the line file reads through a descriptor.
class MemoryFile {
public:
    MemoryFile(const std::uint8_t* data, std::size_t size)
        : descriptor_(::memfd_create("linefile", MFD_CLOEXEC))
    {
        if (descriptor_ >= 0 && size > 0 && ::write(descriptor_, data, size) != ssize_t(size)) {
            ::close(descriptor_);
            descriptor_ = -1;
        }
        if (descriptor_ >= 0)
            ::lseek(descriptor_, 0, SEEK_SET);
    }
    ~MemoryFile()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    int Descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryFile file(data, size);
    if (file.Descriptor() < 0)
        return 0;
    TVnDataLine lines;
    lines.SetHandle(file.Descriptor());
    char small[9];
    while (lines.ReadLine()) {
        lines.GetString(0);
        lines.GetString(small, -1);
        lines.GetInt(-1);
        lines.GetHex(-1);
        lines.GetDouble(-1);
    }
    lines.SetMarkers("@BEGIN_MOXS_DATA@", "@END_MOXS_DATA@");
    for (const char* head : {"[Header]", "[ImageList]", "End"})
        if (lines.FindSectionFromStart(lines.GetHandle(), head))
            lines.FindSection("End");
    lines.Seek(static_cast<std::int32_t>(size / 2), 0);
    lines.ReadLine();
    lines.Seek(-3, 1);
    lines.ReadLine();
    return 0;
}
