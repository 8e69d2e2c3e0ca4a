/*
 * Maps file-name endings and template column tags to integer codes by searching fixed tables, and
 * walks code page 932 text by lead bytes so that bounded copies never split a double-byte
 * character. The date and time parsers share one digit-run reader, which clamps each run to 32
 * bits before the parsers narrow it to 16-bit fields. CopyTextBounded gets its length from
 * BoundedTextLength. None of the functions keeps state.
 */
#include "viewer/document/Helpers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "platform/system/AsciiCase.h"
#include "platform/system/CodePage932.h"
#include "platform/system/Numbers.h"
#include "platform/system/PathLookup.h"

namespace {

struct NamedCode {
    std::string_view name;
    int code;
};

// Each entry is compared with the last four characters upper-cased, so "HTML" without a dot
// matches "page.html" and gives 21, as ".HTM" does. Codes can repeat: ".MXN" and ".BMP" both give
// 2. The first match in table order wins.
constexpr std::array<NamedCode, 25> kFileTypes{{
    {".MOX", 0}, {".MXK", 3}, {".MXE", 4}, {".MXN", 2}, {".HDR", 1}, {".ATR", 7}, {".STR", 10},
    {".CSV", 11}, {".TPL", 8}, {".BMP", 2}, {".TIF", 6}, {".PTL", 9}, {".AVI", 12}, {".MPG", 13},
    {".GIF", 14}, {".PNG", 15}, {".JPG", 16}, {".TXT", 17}, {".MXL", 18}, {".DSD", 19},
    {".DRD", 20}, {".HTM", 21}, {"HTML", 21}, {".XML", 22}, {".DTD", 23},
}};

// Matched exactly and case-sensitively, so "rec_depth" gives -1.
constexpr std::array<NamedCode, 8> kColumnKinds{{
    {"REC_DEPTH", 1}, {"ADJ_DEPTH", 2}, {"REC_STR_DIP", 5}, {"REC_DIR_DIP", 6},
    {"REC_STR_RIGHT", 7}, {"REC_WIDTH", 8}, {"WRT_COMMENT", 12}, {"ELEVATION", 13},
}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Three runs of digits, each ended by one other character (or the text's end). A run is read
// as atol would read it from a buffer of 255 bytes: its first 254 digits, saturated at 32 bits.
std::array<std::int32_t, 3> ReadThreeNumbers(std::string_view text)
{
    constexpr std::size_t kRunLimit = 254;
    std::array<std::int32_t, 3> numbers{};
    std::size_t position = 0;
    // Each slot takes one run and skips one character after it. "2024/5/17" gives 2024, 5 and 17.
    // In "12//5" the second run is empty and the third run is 5.
    for (std::int32_t& number : numbers) {
        const std::size_t start = position;
        while (position < text.size() && IsDigit(text[position]))
            ++position;
        const std::string run(text.substr(start, std::min(position - start, kRunLimit)));
        const std::int64_t value = platform::ReadLeadingInteger(run.c_str());
        number = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()));
        if (position < text.size())
            ++position;
    }
    return numbers;
}

}  // namespace

int FileTypeFromExtension(std::string_view fileName)
{
    if (fileName.size() < 4)
        return -1;
    // Only the last four bytes count: "a.mox" becomes ".MOX" and gives 0. Names shorter than four
    // bytes are turned away above, because size() - 4 would wrap.
    const std::string last = platform::UpperAscii(fileName.substr(fileName.size() - 4));
    for (const NamedCode& type : kFileTypes)
        if (last == type.name)
            return type.code;
    return -1;
}

int ColumnKindFromTag(std::string_view tag)
{
    for (const NamedCode& kind : kColumnKinds)
        if (tag == kind.name)
            return kind.code;
    return -1;
}

std::string ExtractDirectory(std::string_view path)
{
    const std::size_t separator = path.rfind('/');
    // Keeping separator + 1 keeps the trailing '/': "/data/a.mox" gives "/data/".
    return separator == std::string_view::npos ? std::string() : std::string(path.substr(0, separator + 1));
}

int CheckFileExists(std::string_view path) { return platform::CheckFileExists(path) ? 1 : 0; }

int IsLeadByte(unsigned char byte) { return platform::IsCp932LeadByte(byte) ? 1 : 0; }

bool IsCutInsideChar(std::string_view text, std::size_t count)
{
    std::size_t position = 0;
    while (position < count && position < text.size())
        position += IsLeadByte(static_cast<unsigned char>(text[position])) ? 2 : 1;
    return position > count;
}

std::size_t BoundedTextLength(std::string_view text, std::size_t limit)
{
    return platform::Cp932FitLength(text, limit);
}

std::size_t CopyTextBounded(char* field, std::size_t size, std::string_view text)
{
    if (size == 0)
        return 0;
    // find returns npos when the text has no NUL, and min then keeps the whole text; otherwise the
    // text is cut before its first NUL.
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    // size - 1 leaves room for the NUL written below. A size of 0 returned earlier, because size -
    // 1 would wrap.
    const std::size_t length = BoundedTextLength(text, size - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
    return length;
}

SystemTime ParseDate(std::string_view text)
{
    const auto numbers = ReadThreeNumbers(text);
    SystemTime date;
    std::int32_t year = numbers[0];
    if (year < 100)
        year += year >= 70 ? 1900 : 2000;
    date.Year = static_cast<std::uint16_t>(year);
    date.Month = static_cast<std::uint16_t>(numbers[1]);
    date.Day = static_cast<std::uint16_t>(numbers[2]);
    return date;
}

SystemTime ParseTime(std::string_view text)
{
    const auto numbers = ReadThreeNumbers(text);
    SystemTime time;
    time.Hour = static_cast<std::uint16_t>(numbers[0]);
    time.Minute = static_cast<std::uint16_t>(numbers[1]);
    time.Second = static_cast<std::uint16_t>(numbers[2]);
    return time;
}
