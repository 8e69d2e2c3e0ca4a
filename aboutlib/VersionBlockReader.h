#pragma once
// The program's version block: a section named ".moxs_version" in the program file, holding
// "Key=Value" texts separated by NUL or line-feed bytes (code page 932). The keys read here are
// ProductName, ProductVersion (four numbers, "1.0.100.0") and LegalCopyright. The reader takes
// the program file as outside input: every offset and size is checked against the file.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvana {

inline constexpr std::string_view kVersionSectionName = ".moxs_version";

// Largest section this reader accepts; a version block is a few hundred bytes.
inline constexpr std::size_t kMaxSectionBytes = 64 * 1024;

struct VersionBlock {
    std::string productName;
    std::string productVersion;
    std::string legalCopyright;
};

// Copies `size` bytes at `offset` into `out`; false when the source holds fewer.
using ReadAtFunction = std::function<bool(std::uint64_t offset, std::size_t size, unsigned char* out)>;

// The bytes of the named section of an ELF64 image of `imageSize` bytes; nullopt when the image
// is no ELF64 file, is damaged, has no such section or the section has no bytes in the file.
std::optional<std::string> ReadElfSection(const ReadAtFunction& readAt, std::uint64_t imageSize,
                                          std::string_view sectionName);

// The known keys of a block; missing keys stay empty, unknown ones are skipped.
VersionBlock ParseVersionBlock(std::string_view block);

// The version block of an ELF image held in memory, or of the regular file at `path`.
std::optional<VersionBlock> ReadVersionBlockOfImage(std::string_view image);
std::optional<VersionBlock> ReadVersionBlockOfFile(const std::string& path);

}  // namespace corvana
