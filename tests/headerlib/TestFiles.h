#pragma once
// Small helpers shared by the header tests: a temporary folder, a header made of byte pieces,
// raw file access, and a fixture that reads bytes through the codec.

#include "headerlib/MoxHeaderIO.h"
#include "tools/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace testfiles {

using samplegen::TempFolder;

// 512 NUL bytes with texts put at offsets.
inline std::string HeaderOf(const std::vector<std::pair<std::size_t, std::string>>& pieces)
{
    std::string header(512, '\0');
    for (const auto& [offset, text] : pieces)
        header.replace(offset, text.size(), text);
    return header;
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string BigEndian(std::int32_t tag)
{
    const auto value = static_cast<std::uint32_t>(tag);
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// Writes bytes to a file of the given name and reads its header through the codec, keeping the
// codec's error code.
class CodecReadTest : public ::testing::Test {
protected:
    bool ReadBytes(const std::string& bytes, const std::string& name, tagMoxImageHeader& record)
    {
        const std::string path = folder_.File(name);
        WriteAll(path, bytes);
        kaptio::TMoxHeaderIO codec;
        const bool read = codec.ReadHeader(path.c_str(), record);
        error_ = codec.GetError();
        return read;
    }
    TempFolder folder_;
    int error_ = 0;
};

}  // namespace testfiles
