/*
 * Builds a small ELF64 file in memory. The section list is turned into a name string table;
 * ImageWriter then reserves the ELF header, appends each section's bytes at an 8-byte boundary and
 * ends with the section header table. The header fields are filled last, once every offset is
 * known. Put writes each field in the chosen byte order and grows the buffer as needed, and the
 * identification bytes are copied in after Take.
 */
#include "tools/VersionBlockSample.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>

namespace samplegen {
namespace {

constexpr std::size_t kElfHeaderSize = 64;
constexpr std::size_t kSectionHeaderSize = 64;
constexpr std::uint32_t kProgramBits = 1;
constexpr std::uint32_t kStringTable = 3;
constexpr std::uint32_t kNoBits = 8;
constexpr std::uint64_t kWritable = 1, kAllocated = 2, kExecutable = 4;
constexpr std::uint16_t kExtendedIndex = 0xffff;

struct Section {
    std::string_view name;
    std::uint32_t type = 0;
    std::uint64_t flags = 0;
    std::string_view bytes;
    std::uint64_t size = 0;  // of a section without bytes in the file
};

class ImageWriter {
public:
    explicit ImageWriter(bool littleEndian) : littleEndian_(littleEndian) {}

    // Extend never shrinks the buffer, so Put can fill the header space after later data has been
    // appended.
    void Extend(std::size_t size) { bytes_.resize(std::max(bytes_.size(), size)); }
    void Put(std::size_t offset, std::uint64_t value, std::size_t width)
    {
        Extend(offset + width);
        for (std::size_t i = 0; i < width; ++i)
            bytes_[littleEndian_ ? offset + i : offset + width - 1 - i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    void Append(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
    // Pads with zeros up to the next multiple of `to`.
    void Align(std::size_t to) { bytes_.resize((bytes_.size() + to - 1) / to * to); }
    std::size_t Size() const { return bytes_.size(); }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    bool littleEndian_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::vector<std::uint8_t> MakeVersionBlockImage(std::string_view block, const VersionImageOptions& options)
{
    // A few instructions' worth of code: push rbp; mov rbp, rsp; xor eax, eax; pop rbp; ret.
    constexpr std::string_view kCode("\x55\x48\x89\xe5\x31\xc0\x5d\xc3", 8);
    std::vector<Section> sections = {
        {"", 0, 0, {}, 0},
        {".text", kProgramBits, kAllocated | kExecutable, kCode, 0},
        {".moxs_version", kProgramBits, kAllocated, block, 0},
        {".bss", kNoBits, kAllocated | kWritable, {}, 64},
        {".shstrtab", kStringTable, 0, {}, 0},
    };
    // The table starts with a NUL so offset 0 names the null section: ".text" lands at 1,
    // ".moxs_version" at 7, ".bss" at 21 and ".shstrtab" at 26.
    std::string names(1, '\0');
    std::vector<std::uint32_t> nameOffsets;
    for (const Section& section : sections) {
        nameOffsets.push_back(section.name.empty() ? 0 : static_cast<std::uint32_t>(names.size()));
        if (!section.name.empty())
            names.append(section.name).push_back('\0');
    }
    const std::size_t nameTable = sections.size() - 1;
    // The table's view points into `names`, which must stay unchanged until the image is built.
    sections[nameTable].bytes = names;

    ImageWriter image(options.littleEndian);
    image.Extend(kElfHeaderSize);  // the ELF header, filled in below
    std::vector<std::uint64_t> offsets(sections.size(), 0);
    for (std::size_t i = 1; i < sections.size(); ++i) {
        // .bss appends no bytes, so its offset equals the name table's.
        image.Align(8);
        offsets[i] = image.Size();
        image.Append(sections[i].bytes);
    }
    image.Align(8);
    const std::size_t table = image.Size();
    image.Extend(table + sections.size() * kSectionHeaderSize);
    const auto count = static_cast<std::uint16_t>(sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const std::size_t at = table + i * kSectionHeaderSize;
        const Section& section = sections[i];
        image.Put(at + 0, nameOffsets[i], 4);
        image.Put(at + 4, section.type, 4);
        image.Put(at + 8, section.flags, 8);
        image.Put(at + 24, offsets[i], 8);
        // A NOBITS section reports its size field instead of file bytes; the null section reports
        // 0.
        image.Put(at + 32, section.type == kNoBits ? section.size : section.bytes.size(), 8);
        // Alignment is 0 for the null section, 1 for the string table and 8 for the rest.
        image.Put(at + 48, i == 0 ? 0 : (section.type == kStringTable ? 1 : 8), 8);
    }
    if (options.extendedNumbering) {
        // Extended numbering keeps the section count in the null section's size field and the name
        // table index in its link field.
        image.Put(table + 32, count, 8);
        image.Put(table + 40, nameTable, 4);
    }
    image.Put(16, 2, 2);                 // an executable
    image.Put(18, 62, 2);                // for x86-64
    image.Put(20, 1, 4);                 // ELF version
    image.Put(24, offsets[1], 8);        // entry: the code
    image.Put(40, table, 8);
    image.Put(52, kElfHeaderSize, 2);
    image.Put(58, kSectionHeaderSize, 2);
    image.Put(60, options.extendedNumbering ? 0 : count, 2);
    // With extended numbering the section count is 0 and 0xffff sends readers to the first section
    // header for the name table index.
    image.Put(62, options.extendedNumbering ? kExtendedIndex : nameTable, 2);
    std::vector<std::uint8_t> bytes = image.Take();
    // 64-bit class, byte order (1 little, 2 big) and ELF version 1.
    const std::uint8_t ident[] = {0x7f, 'E', 'L', 'F', 2, static_cast<std::uint8_t>(options.littleEndian ? 1 : 2), 1};
    std::copy(std::begin(ident), std::end(ident), bytes.begin());
    return bytes;
}

}  // namespace samplegen
