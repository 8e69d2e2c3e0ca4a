#pragma once
// The line scan of a .MOX file: from the image lines after the header it finds the last line
// with a valid depth tag and completes the record's depths, line count and first and last tags.

#include <cstdint>

#include "headerlib/HeaderContext.h"

namespace kaptio {

struct LineGeometry {
    std::int64_t lineSize = 0;        // 4-byte tag + pixels
    std::int64_t lastLine = -1;       // index of the last whole line; -1 for none
    std::int64_t lastLineOffset = 0;  // file offset of that line
    std::int64_t firstTag = 0;        // the tags the first and the last line should carry,
    std::int64_t lastTag = 0;         // in the unit of the file's version
};

// The geometry of the record's lines; false when it makes no line (no usable version, pixels
// per line or bytes per pixel). A file without a whole line has the last line -1.
bool GetLineGeometry(const tagHeaderContext& context, LineGeometry& geometry);

// Walks the lines back from the last one to the first whose tag is valid, falling back on the
// expected last tag; true when the depth is not negative, and only then are the record's depths
// and scan fields set. A file without a whole line reads no tag: it gets 0 lines when its
// expected last tag is not negative (a depth below the header's, for versions 1 to 3), and
// fails otherwise (versions 4 and 5, whose expected last tag is then minus one step).
bool ScanLastDepth(tagHeaderContext& context);

}  // namespace kaptio
