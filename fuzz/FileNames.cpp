// The comparison of file names on arbitrary bytes: a name a document gives and a name on disk,
// split at the first NUL (the same name twice when there is none). Whatever the bytes, a name
// answers itself, and a name answers another exactly when that one is filed under a key it asks
// for, so that the folder listings' index finds what the comparison accepts.

#include "platform/system/FileNameMatch.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    const std::string_view asked = bytes.substr(0, split);
    const std::string_view entry = split == std::string_view::npos ? asked : bytes.substr(split + 1);
    if (entry.find('\0') != std::string_view::npos)
        return 0;  // no name holds a NUL
    const auto keys = platform::AskedKeys(asked);
    const bool filed = std::ranges::find(keys, platform::EntryKey(entry)) != keys.end();
    if ((platform::NameMatchRank(asked, entry) > 0) != filed)
        std::abort();
    if (platform::NameMatchRank(entry, entry) == 0)
        std::abort();
    return 0;
}
