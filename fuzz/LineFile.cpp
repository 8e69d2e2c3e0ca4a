// The line file and the section finder on arbitrary bytes: every line with its typed field
// reads (numbers checked against the C library), the same lines through a tiny buffer, then
// section searches between markers, rewinding as the document readers do.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <vector>
#include <unistd.h>

#include "platform/system/Numbers.h"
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

// True when strtod would read the text in its decimal form (not "inf", "nan" or hexadecimal).
bool IsDecimalForStrtod(const std::string& text)
{
    std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string::npos)
        return false;
    if (text[at] == '+' || text[at] == '-')
        ++at;
    if (at >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.'))
        return false;
    return !(text[at] == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X'));
}

// Numbers of a field read as the C library reads them.
void CheckNumbers(TDataLine& lines, int index, const std::string& field)
{
    if (lines.GetInt(index) != platform::ReadLeadingInt32(field.c_str()))
        std::abort();
    if (IsDecimalForStrtod(field)) {
        const double mine = lines.GetDouble(index);
        const double library = platform::ReadLeadingDouble(field.c_str());
        if (std::memcmp(&mine, &library, sizeof mine) != 0)
            std::abort();
    }
}

// The lines and fields of the descriptor through a column reader of `bufferSize` bytes.
std::vector<std::string> SplitAll(int descriptor, std::uint32_t bufferSize)
{
    ::lseek(descriptor, 0, SEEK_SET);
    TDataColumn reader(bufferSize);
    std::vector<std::string> all;
    for (;;) {
        std::string line;
        std::vector<std::string_view> fields;
        TDataColumn::Status status = TDataColumn::Status::Line;
        reader.SplitLine(descriptor, fields, status, line);
        if (status != TDataColumn::Status::Line)
            return all;
        all.insert(all.end(), fields.begin(), fields.end());
        all.push_back(line);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryFile file(data, size);
    if (file.Descriptor() < 0)
        return 0;
    // Refills at other places never change what a line or field holds.
    if (size < 4096 && SplitAll(file.Descriptor(), 3) != SplitAll(file.Descriptor(), 1024))
        std::abort();
    ::lseek(file.Descriptor(), 0, SEEK_SET);
    TVnDataLine lines;
    lines.SetHandle(file.Descriptor());
    char small[9];
    while (lines.ReadLine()) {
        for (std::size_t i = 0; i < lines.FieldCount(); ++i)
            CheckNumbers(lines, static_cast<int>(i), lines.GetString(static_cast<int>(i)));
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
