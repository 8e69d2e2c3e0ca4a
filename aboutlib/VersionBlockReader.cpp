/*
 * Finds a named section in a 64-bit ELF image and parses its text into a VersionBlock.
 * ReadElfSection works only through a read-at callback, so the same walk serves a file on disk
 * read with pread and an image held in memory. Every offset and size is checked against the image
 * size before it is read. The walk reads the ELF header, resolves an extended section count and
 * name-table index from section zero, loads the header table and name table, and returns the bytes
 * of the first section with a matching name.
 */
#include "aboutlib/VersionBlockReader.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvana {
namespace {

constexpr std::size_t kElfHeaderSize = 64;
constexpr std::size_t kSectionHeaderSize = 64;
constexpr std::uint32_t kSectionWithoutBytes = 8;  // SHT_NOBITS
constexpr std::uint32_t kExtendedIndex = 0xffff;   // SHN_XINDEX
// These caps bound the allocations: 262144 headers of 64 bytes is 16 MiB, and the name table is
// limited to 1 MiB.
constexpr std::uint64_t kMaxSections = 1u << 18;
constexpr std::uint64_t kMaxNameTableBytes = 1u << 20;

// Reads the fixed-width fields of one ELF file in its own byte order.
class FieldReader {
public:
    explicit FieldReader(bool littleEndian) : littleEndian_(littleEndian) {}

    std::uint64_t Read(const unsigned char* bytes, std::size_t width) const
    {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            // Little-endian fields are read from the last byte back. The bytes 01 02 at width 2
            // give 0x0201 little-endian and 0x0102 big-endian.
            const std::size_t index = littleEndian_ ? width - 1 - i : i;
            value = (value << 8) | bytes[index];
        }
        return value;
    }

private:
    bool littleEndian_;
};

struct SectionHeader {
    std::uint32_t name = 0;
    std::uint32_t type = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint32_t link = 0;
};

SectionHeader DecodeSectionHeader(const FieldReader& field, const unsigned char* bytes)
{
    SectionHeader header;
    // These are the ELF64 section header offsets of sh_name, sh_type, sh_offset, sh_size and
    // sh_link.
    header.name = static_cast<std::uint32_t>(field.Read(bytes + 0, 4));
    header.type = static_cast<std::uint32_t>(field.Read(bytes + 4, 4));
    header.offset = field.Read(bytes + 24, 8);
    header.size = field.Read(bytes + 32, 8);
    header.link = static_cast<std::uint32_t>(field.Read(bytes + 40, 4));
    return header;
}

bool FitsInImage(std::uint64_t offset, std::uint64_t size, std::uint64_t imageSize)
{
    // Subtracting instead of adding offset + size avoids unsigned overflow for huge values.
    return offset <= imageSize && size <= imageSize - offset;
}

std::optional<std::string> ReadRange(const ReadAtFunction& readAt, std::uint64_t offset,
                                     std::uint64_t size, std::uint64_t imageSize)
{
    if (!FitsInImage(offset, size, imageSize))
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A zero-sized range yields an empty string without calling the reader.
    if (size > 0 && !readAt(offset, bytes.size(), reinterpret_cast<unsigned char*>(bytes.data())))
        return std::nullopt;
    return bytes;
}

// The NUL-ended name at `offset` of the section name table; nullopt when it runs off the table.
std::optional<std::string_view> NameAt(std::string_view nameTable, std::uint32_t offset)
{
    if (offset >= nameTable.size())
        return std::nullopt;
    const std::string_view rest = nameTable.substr(offset);
    const auto end = rest.find('\0');
    if (end == std::string_view::npos)
        return std::nullopt;
    return rest.substr(0, end);
}

void StoreValue(VersionBlock& block, std::string_view key, std::string_view value)
{
    std::string* target = nullptr;
    if (key == "ProductName")
        target = &block.productName;
    else if (key == "ProductVersion")
        target = &block.productVersion;
    else if (key == "LegalCopyright")
        target = &block.legalCopyright;
    // Only the first value of each of the three keys is kept. Later duplicates and any other keys
    // are dropped.
    if (target != nullptr && target->empty())
        target->assign(value);
}

// Closes the descriptor when it goes.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path)
        : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
    }
    ~ReadOnlyFile()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The size of a regular file; nullopt for anything else (a pipe or device would block).
    std::optional<std::uint64_t> RegularFileSize() const
    {
        struct stat status {};
        if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode))
            return std::nullopt;
        return static_cast<std::uint64_t>(status.st_size);
    }

    bool ReadAt(std::uint64_t offset, std::size_t size, unsigned char* out) const
    {
        while (size > 0) {
            const ssize_t got = ::pread(descriptor_, out, size, static_cast<off_t>(offset));
            // An interrupted read is retried. An error, or end of file before the full size has
            // arrived, fails the whole read.
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            out += got;
            size -= static_cast<std::size_t>(got);
            offset += static_cast<std::uint64_t>(got);
        }
        return true;
    }

private:
    int descriptor_;
};

}  // namespace

std::optional<std::string> ReadElfSection(const ReadAtFunction& readAt, std::uint64_t imageSize,
                                          std::string_view sectionName)
{
    std::array<unsigned char, kElfHeaderSize> elf{};
    if (imageSize < elf.size() || !readAt(0, elf.size(), elf.data()))
        return std::nullopt;
    // Byte 4 equal to 2 marks a 64-bit file; byte 5 must be 1 for little-endian or 2 for
    // big-endian.
    const bool isElf64 = elf[0] == 0x7f && elf[1] == 'E' && elf[2] == 'L' && elf[3] == 'F' && elf[4] == 2;
    if (!isElf64 || (elf[5] != 1 && elf[5] != 2))
        return std::nullopt;
    const FieldReader field(elf[5] == 1);
    // These are e_shoff, e_shentsize, e_shnum and e_shstrndx from the 64-bit ELF header.
    const std::uint64_t tableOffset = field.Read(&elf[40], 8);
    const std::uint64_t entrySize = field.Read(&elf[58], 2);
    std::uint64_t count = field.Read(&elf[60], 2);
    std::uint32_t nameTableIndex = static_cast<std::uint32_t>(field.Read(&elf[62], 2));
    if (tableOffset == 0 || entrySize != kSectionHeaderSize)
        return std::nullopt;

    // Large files keep the real count and name table index in the first section header.
    std::array<unsigned char, kSectionHeaderSize> first{};
    if (!FitsInImage(tableOffset, first.size(), imageSize) || !readAt(tableOffset, first.size(), first.data()))
        return std::nullopt;
    const SectionHeader zeroth = DecodeSectionHeader(field, first.data());
    // A count of 0 means the real count is in section zero's size, and index 0xffff means the
    // name-table index is in its link.
    if (count == 0)
        count = zeroth.size;
    if (nameTableIndex == kExtendedIndex)
        nameTableIndex = zeroth.link;
    // Keeping the name-table index below the count makes header() stay inside the table read
    // below, and the cap keeps count * 64 from overflowing.
    if (count == 0 || count > kMaxSections || nameTableIndex >= count)
        return std::nullopt;

    const auto table = ReadRange(readAt, tableOffset, count * kSectionHeaderSize, imageSize);
    if (!table)
        return std::nullopt;
    const auto header = [&](std::uint64_t index) {
        return DecodeSectionHeader(field, reinterpret_cast<const unsigned char*>(table->data()) +
                                              index * kSectionHeaderSize);
    };
    const SectionHeader names = header(nameTableIndex);
    if (names.type == kSectionWithoutBytes || names.size > kMaxNameTableBytes)
        return std::nullopt;
    const auto nameTable = ReadRange(readAt, names.offset, names.size, imageSize);
    if (!nameTable)
        return std::nullopt;

    // Section 0 is the null section and is skipped. The first section whose name matches decides
    // the result.
    for (std::uint64_t index = 1; index < count; ++index) {
        const SectionHeader section = header(index);
        // A name offset that runs off the table gives nullopt, which never equals a name, so such
        // sections are passed over.
        if (NameAt(*nameTable, section.name) != sectionName)
            continue;
        // A match without file bytes, or one larger than the limit, ends the search with nullopt
        // rather than looking further.
        if (section.type == kSectionWithoutBytes || section.size > kMaxSectionBytes)
            return std::nullopt;
        return ReadRange(readAt, section.offset, section.size, imageSize);
    }
    return std::nullopt;
}

VersionBlock ParseVersionBlock(std::string_view block)
{
    VersionBlock result;
    while (!block.empty()) {
        // The two-byte view is needed because a plain "\0\n" literal would stop at its NUL.
        // Entries end at either NUL or newline.
        const auto end = block.find_first_of(std::string_view("\0\n", 2));
        std::string_view entry = block.substr(0, end);
        // A last entry without a separator takes the rest of the block.
        block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);
        // A trailing carriage return is dropped, so CRLF lines parse the same as LF lines.
        if (!entry.empty() && entry.back() == '\r')
            entry.remove_suffix(1);
        // The split is at the first '=', so values may contain '='. Lines without one are skipped,
        // and keys are not trimmed.
        const auto equals = entry.find('=');
        if (equals != std::string_view::npos)
            StoreValue(result, entry.substr(0, equals), entry.substr(equals + 1));
    }
    return result;
}

std::optional<VersionBlock> ReadVersionBlockOfImage(std::string_view image)
{
    // Each read from the in-memory image is bounds-checked, so a corrupt header cannot read past
    // the view.
    const ReadAtFunction readAt = [image](std::uint64_t offset, std::size_t size, unsigned char* out) {
        if (!FitsInImage(offset, size, image.size()))
            return false;
        std::memcpy(out, image.data() + offset, size);
        return true;
    };
    const auto section = ReadElfSection(readAt, image.size(), kVersionSectionName);
    if (!section)
        return std::nullopt;
    return ParseVersionBlock(*section);
}

std::optional<VersionBlock> ReadVersionBlockOfFile(const std::string& path)
{
    const ReadOnlyFile file(path);
    const auto size = file.RegularFileSize();
    // A path that cannot be opened, or that is not a regular file, gives nullopt before any ELF
    // parsing.
    if (!size)
        return std::nullopt;
    const ReadAtFunction readAt = [&file](std::uint64_t offset, std::size_t count, unsigned char* out) {
        return file.ReadAt(offset, count, out);
    };
    const auto section = ReadElfSection(readAt, *size, kVersionSectionName);
    if (!section)
        return std::nullopt;
    return ParseVersionBlock(*section);
}

}  // namespace corvana
