/*
 * Builds ELF64 byte images in memory with MakeElfImage; tests then damage single fields through
 * Put and PutSection, which write in the byte order set by littleEndian, matching the header's
 * encoding byte.
 */
#pragma once
// Small ELF64 files made in memory for the version block tests: a null section, the block's
// section and the section name table, then the section header table.

#include <cstddef>
#include <cstdint>
#include <string>

namespace elf_test {

// Offsets in the ELF64 file header of e_shoff, e_shentsize, e_shnum and e_shstrndx; the next line
// gives offsets inside one 64-byte section header.
inline constexpr std::size_t kShoff = 40, kShentsize = 58, kShnum = 60, kShstrndx = 62;
inline constexpr std::size_t kShName = 0, kShType = 4, kShOffset = 24, kShSize = 32, kShLink = 40;

struct ElfImage {
    std::string bytes;
    std::size_t sectionTable = 0;
    bool littleEndian = true;

    // Writes the low width bytes, lowest first in a little-endian image and last in a big-endian
    // one: Put(60, 3, 2) gives bytes 60 and 61 the values 3, 0 or 0, 3.
    void Put(std::size_t offset, std::uint64_t value, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t index = littleEndian ? offset + i : offset + width - 1 - i;
            bytes[index] = static_cast<char>((value >> (8 * i)) & 0xff);
        }
    }
    // A field of section header `section`.
    void PutSection(std::size_t section, std::size_t field, std::uint64_t value, std::size_t width)
    {
        Put(sectionTable + section * 64 + field, value, width);
    }
};

inline ElfImage MakeElfImage(const std::string& block, bool littleEndian = true,
                             const std::string& sectionName = ".moxs_version")
{
    ElfImage image;
    image.littleEndian = littleEndian;
    const std::string names = std::string("\0", 1) + sectionName + std::string("\0.shstrtab\0", 11);
    const std::size_t blockOffset = 64;
    const std::size_t namesOffset = blockOffset + block.size();
    // Rounded up to 8: a 10-byte block puts the names at 74, 25 bytes long with the default name,
    // so the table starts at 104.
    image.sectionTable = (namesOffset + names.size() + 7) / 8 * 8;
    image.bytes.assign(image.sectionTable + 3 * 64, '\0');
    image.bytes.replace(0, 4, "\x7f" "ELF");
    image.bytes[4] = 2;
    image.bytes[5] = littleEndian ? 1 : 2;
    image.bytes[6] = 1;
    image.bytes.replace(blockOffset, block.size(), block);
    image.bytes.replace(namesOffset, names.size(), names);
    image.Put(kShoff, image.sectionTable, 8);
    image.Put(kShentsize, 64, 2);
    image.Put(kShnum, 3, 2);
    image.Put(kShstrndx, 2, 2);
    // Section 0 stays zero as the null section; type 1 marks the block, type 3 the name table.
    image.PutSection(1, kShName, 1, 4);
    image.PutSection(1, kShType, 1, 4);
    image.PutSection(1, kShOffset, blockOffset, 8);
    image.PutSection(1, kShSize, block.size(), 8);
    image.PutSection(2, kShName, 1 + sectionName.size() + 1, 4);
    image.PutSection(2, kShType, 3, 4);
    image.PutSection(2, kShOffset, namesOffset, 8);
    image.PutSection(2, kShSize, names.size(), 8);
    return image;
}

}  // namespace elf_test
