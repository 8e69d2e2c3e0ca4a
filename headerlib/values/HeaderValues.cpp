/*
 * Maps file extensions to the header library's file type codes, converts depths in metres to
 * integer tags, truncates decimal products with a small upward nudge, and copies code page 932
 * texts into fixed fields. DepthToTag and DepthToTagV1 share ToTag and differ only in scale and
 * unit, which are reciprocals; VersionCode and TagStepOf share TruncateDecimal. Out-of-range
 * results differ by path: tags saturate at the 32-bit limits, while TruncateDecimal gives 0.
 */
#include "headerlib/values/HeaderValues.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/system/AsciiCase.h"
#include "platform/system/CodePage932.h"
#include "platform/system/Numbers.h"

namespace kaptio {
namespace {

struct FileTypeRow {
    const char* extension;
    std::int32_t code;
};

// The first matching row wins; .MXN and .BMP both give 2.
constexpr FileTypeRow kFileTypes[] = {
    {".MOX", 0}, {".HDR", 1}, {".MXN", 2},  {".BMP", 2},  {".MXK", 3},  {".MXE", 4},
    {".TIF", 6}, {".ATR", 7}, {".TPL", 8},  {".PTL", 9},  {".STR", 10}, {".CSV", 11},
    {".AVI", 12}, {".MPG", 13}, {".GIF", 14}, {".PNG", 15}, {".JPG", 16}, {".TXT", 17},
    {".MXL", 18},
};

// Only four characters are compared, so ".moxx" matches ".MOX", and ".MO" fails at its NUL.
bool SameExtension(const char* extension, const char* tableEntry)
{
    for (int i = 0; i < 4; ++i) {
        if (extension[i] == '\0' || platform::UpperAscii(extension[i]) != tableEntry[i])
            return false;
    }
    return true;
}

constexpr double kInt32Max = static_cast<double>(std::numeric_limits<std::int32_t>::max());
constexpr double kInt32Min = static_cast<double>(std::numeric_limits<std::int32_t>::min());

std::int32_t SaturateToInt32(std::int64_t value)
{
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// n = trunc(depth x scale); one more unit away from zero when the remainder shows in the
// eighth decimal.
std::int32_t ToTag(double depth, double scale, double unit)
{
    if (std::isnan(depth))
        return 0;
    const double scaled = depth * scale;
    // Clamped here, before the cast to int64, which would be out of range for huge values.
    if (scaled >= kInt32Max)
        return std::numeric_limits<std::int32_t>::max();
    if (scaled <= kInt32Min)
        return std::numeric_limits<std::int32_t>::min();
    const auto whole = static_cast<std::int64_t>(scaled);
    // Example: depth 1.234567 gives scaled 123456.7 and whole 123456, so the remainder is about
    // 0.000007, which prints as nonzero, and the tag is 123457. A negative depth of -1.234567
    // gives -123457.
    const double remainder = depth - static_cast<double>(whole) * unit;
    const std::string printed = platform::FormatC("%.8f", remainder);
    // A tiny negative remainder prints as "-0.00000000", which also compares equal to 0.0.
    if (platform::ReadLeadingDouble(printed.c_str()) == 0.0)
        return SaturateToInt32(whole);
    return SaturateToInt32(depth >= 0 ? whole + 1 : whole - 1);
}

}  // namespace

std::int32_t GetFileTypeCode(const char* path)
{
    if (path == nullptr)
        return -1;
    const char* dot = std::strrchr(path, '.');
    // Without a dot the path itself is compared, and since every entry starts with '.', the result
    // is -1.
    const char* extension = dot != nullptr ? dot : path;
    for (const FileTypeRow& row : kFileTypes) {
        if (SameExtension(extension, row.extension))
            return row.code;
    }
    return -1;
}

std::int32_t DepthToTag(double depth)
{
    return ToTag(depth, 100000.0, 0.00001);
}

std::int32_t DepthToTagV1(double depth)
{
    return ToTag(depth, 10000.0, 0.0001);
}

std::int32_t TruncateDecimal(double value)
{
    // The nudge is relative to the value: about 330 x 1e-12 lifts a product just under 330 above
    // it before truncation.
    const double nudged = value + value * 1e-12;
    if (!std::isfinite(nudged) || nudged >= kInt32Max + 1.0 || nudged <= kInt32Min - 1.0)
        return 0;
    return static_cast<std::int32_t>(nudged);
}

std::int32_t VersionCode(double version)
{
    return TruncateDecimal(version * 100.0);
}

std::int32_t TagStepOf(std::int32_t span, double encoderPrecision)
{
    return TruncateDecimal(static_cast<double>(span) * encoderPrecision * 100.0);
}

void CopyText(char* target, std::size_t targetSize, const char* source, std::size_t width)
{
    // Example: with width 10, nine ASCII bytes then a double-byte character, the lead byte sits at
    // index 9 and breaks the loop, so nine bytes are copied.
    const std::size_t limit = width < targetSize ? width : targetSize;
    std::size_t length = 0;
    while (length < limit && source[length] != '\0') {
        if (!platform::IsCp932LeadByte(static_cast<unsigned char>(source[length]))) {
            ++length;
        } else if (length + 1 >= limit) {
            break;  // the pair would not fit
        } else if (source[length + 1] == '\0') {
            // Unlike Cp932FitLength, a lead byte followed by the NUL is kept.
            ++length;  // a lone lead byte ends the text as stored
        } else {
            length += 2;
        }
    }
    // memmove, so target and source may overlap.
    std::memmove(target, source, length);
    std::memset(target + length, 0, targetSize - length);
}

}  // namespace kaptio
