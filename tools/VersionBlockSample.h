#pragma once
// Program files that carry a version block, for the version block reader's fuzz seeds: small
// ELF64 files laid out as the linker lays out a program's sections, without the program.

#include <cstdint>
#include <string_view>
#include <vector>

namespace samplegen {

struct VersionImageOptions {
    bool littleEndian = true;
    // The section count and the name table's index kept in the first section header, as large
    // files keep them.
    bool extendedNumbering = false;
};

// An ELF64 file whose section ".moxs_version" holds `block`, beside code, zeroed data and the
// section name table; the sections come first, the section header table last.
std::vector<std::uint8_t> MakeVersionBlockImage(std::string_view block, const VersionImageOptions& options = {});

}  // namespace samplegen
