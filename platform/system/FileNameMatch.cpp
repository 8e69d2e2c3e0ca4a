#include "platform/system/FileNameMatch.h"

#include "platform/system/AsciiCase.h"
#include "platform/system/CodePage932.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace platform {
namespace {

enum class Encoding { Utf8, Cp932, Bytes };

// A name's bytes read as text: UTF-8, or for Encoding::Bytes the name's own bytes.
struct NameReading {
    Encoding encoding;
    std::string text;
};

bool IsAscii(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::optional<std::string> Cp932Text(std::string_view name)
{
    std::string text = Cp932ToUtf8(name);
    if (text.find("\xEF\xBF\xBD") != std::string::npos)  // U+FFFD: a byte that is no character
        return std::nullopt;
    return text;
}

NameReading ReadingOfEntry(std::string_view entry)
{
    if (IsValidUtf8(entry))
        return {Encoding::Utf8, std::string(entry)};
    if (std::optional<std::string> text = Cp932Text(entry))
        return {Encoding::Cp932, std::move(*text)};
    return {Encoding::Bytes, std::string(entry)};
}

std::vector<NameReading> ReadingsOfAsked(std::string_view asked)
{
    if (IsAscii(asked))
        return {{Encoding::Utf8, std::string(asked)}};
    std::vector<NameReading> readings;
    if (std::optional<std::string> text = Cp932Text(asked))
        readings.push_back({Encoding::Cp932, std::move(*text)});
    if (IsValidUtf8(asked))
        readings.push_back({Encoding::Utf8, std::string(asked)});
    if (readings.empty())
        readings.push_back({Encoding::Bytes, std::string(asked)});
    return readings;
}

// Characters that code page 932 converters read differently: the JIS table's reading of a byte
// pair and Microsoft's (the one this system's converter gives), as iconv -f SHIFT_JIS, convmv
// and most unpackers read them.
constexpr struct {
    UChar32 jis;
    UChar32 microsoft;
} kTableReadings[] = {
    {0x301C, 0xFF5E},  // 0x8160 wave dash
    {0x2016, 0x2225},  // 0x8161 double bar
    {0x2212, 0xFF0D},  // 0x817C minus
    {0x00A2, 0xFFE0},  // 0x8191 cent
    {0x00A3, 0xFFE1},  // 0x8192 pound
    {0x00AC, 0xFFE2},  // 0x81CA not
    {0x2014, 0x2015},  // 0x815C dash
};

UChar32 MicrosoftReading(UChar32 character)
{
    for (const auto& reading : kTableReadings)
        if (character == reading.jis)
            return reading.microsoft;
    return character;
}

// Each character of well-formed UTF-8 text replaced by what `map` makes of it.
template <typename Map>
std::string EachCharacter(std::string_view text, Map map)
{
    std::string mapped;
    mapped.reserve(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t at = 0; at < length;) {
        UChar32 character = 0;
        U8_NEXT(bytes, at, length, character);
        std::uint8_t encoded[U8_MAX_LENGTH];
        std::int32_t size = 0;
        U8_APPEND_UNSAFE(encoded, size, map(character < 0 ? 0xFFFD : character));
        mapped.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(size));
    }
    return mapped;
}

std::string Unified(const NameReading& reading)
{
    if (reading.encoding == Encoding::Bytes)
        return reading.text;
    return EachCharacter(ComposedText(reading.text), MicrosoftReading);
}

// Windows upper-cases each character on its own (the simple mapping: no ß to SS).
std::string Key(const NameReading& reading)
{
    if (reading.encoding == Encoding::Bytes) {
        // A leading NUL, which no name holds, keeps these keys apart from those of texts. The
        // second byte of a double-byte character keeps its case.
        std::string key(1, '\0');
        bool trail = false;
        for (const char byte : reading.text) {
            key += trail ? byte : UpperAscii(byte);
            trail = !trail && IsCp932LeadByte(static_cast<unsigned char>(byte));
        }
        return key;
    }
    if (IsAscii(reading.text))
        return UpperAscii(reading.text);
    return EachCharacter(ComposedText(reading.text), [](UChar32 c) { return u_toupper(MicrosoftReading(c)); });
}

}  // namespace

std::string ComposedText(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* composition = icu::Normalizer2::getNFCInstance(status);
    const icu::StringPiece piece(text.data(), static_cast<std::int32_t>(text.size()));
    if (U_FAILURE(status) || composition->isNormalizedUTF8(piece, status) || U_FAILURE(status))
        return std::string(text);
    std::string composed;
    icu::StringByteSink<std::string> sink(&composed);
    composition->normalizeUTF8(0, piece, sink, nullptr, status);
    return U_SUCCESS(status) ? composed : std::string(text);
}

std::string EntryKey(std::string_view entry)
{
    return Key(ReadingOfEntry(entry));
}

std::vector<std::string> AskedKeys(std::string_view asked)
{
    std::vector<std::string> keys;
    for (const NameReading& reading : ReadingsOfAsked(asked)) {
        std::string key = Key(reading);
        if (std::ranges::find(keys, key) == keys.end())
            keys.push_back(std::move(key));
    }
    return keys;
}

int NameMatchRank(std::string_view asked, std::string_view entry)
{
    const NameReading onDisk = ReadingOfEntry(entry);
    const std::string entryKey = Key(onDisk);
    int best = 0;
    for (const NameReading& reading : ReadingsOfAsked(asked)) {
        if (Key(reading) != entryKey)
            continue;
        const int nearness = reading.text == onDisk.text ? 3 : Unified(reading) == Unified(onDisk) ? 2 : 1;
        best = std::max(best, nearness + (reading.encoding == onDisk.encoding ? 3 : 0));
    }
    return best;
}

}  // namespace platform
