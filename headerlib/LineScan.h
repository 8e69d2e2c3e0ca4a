#pragma once
// The line scan of a .MOX file: from the image lines after the header it finds the last line
// with a valid depth tag and completes the record's depths, line count and first and last tags.

#include <cstdint>

#include "headerlib/HeaderContext.h"

namespace kaptio {

struct LineGeometry {
    std::int64_t lineSize = 0;        // 4-byte tag + pixels
    std::int64_t lastLine = -1;       // index of the last whole line
    std::int64_t lastLineOffset = 0;  // file offset of that line
    std::int64_t firstTag = 0;        // the tags the first and the last line should carry,
    std::int64_t lastTag = 0;         // in the unit of the file's version
};

// The geometry of the record's lines; false when it makes no line (no usable version, pixels
// per line or bytes per pixel, or not one whole line in the file).
bool GetLineGeometry(const tagHeaderContext& context, LineGeometry& geometry);

// Walks the lines back from the last one to the first whose tag is valid; true when a
// non-negative depth was found, and only then are the record's depths and scan fields set.
bool ScanLastDepth(tagHeaderContext& context);

}  // namespace kaptio
