#pragma once
// Small value rules of the header codec: file type codes, depth tags, decimal truncation and
// bounded copies of code page 932 texts.

#include <cstddef>
#include <cstdint>

namespace kaptio {

// The library's file type code of a path, from the first four characters of its extension
// ('.' included, any letter case): .MOX 0, .HDR 1, ... ; -1 for anything else.
std::int32_t GetFileTypeCode(const char* path);

// Depth in metres -> tag in 0.01 mm, rounded away from zero unless the remainder is below
// 0.000000005 m. Depths beyond the 32-bit range saturate; NaN gives 0.
std::int32_t DepthToTag(double depth);
// The same in 0.1 mm (header versions 1.00 and 2.00).
std::int32_t DepthToTagV1(double depth);

// trunc(value + value x 1e-12): a decimal product such as 3.30 x 100 truncates to 330, not 329.
// 0 when the value is not finite or does not fit 32 bits.
std::int32_t TruncateDecimal(double value);
// trunc(version x 100): 320 for version 3.20.
std::int32_t VersionCode(double version);
// trunc(span x precision x 100): the line pitch in 0.01 mm.
std::int32_t TagStepOf(std::int32_t span, double encoderPrecision);

// Copies at most `width` bytes of `source`, stopping at its NUL and never ending inside a
// double-byte character, into `target`; the rest of the `targetSize` bytes become NUL.
void CopyText(char* target, std::size_t targetSize, const char* source, std::size_t width);

}  // namespace kaptio
