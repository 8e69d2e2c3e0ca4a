#pragma once
// Parsing the 512-byte text header of an image file into the library's record.

#include <cstdint>
#include <string>

#include "headerlib/HeaderContext.h"

namespace kaptio {

// The header version: the text "Vx.xx" at byte 260, else the model name at byte 128 from the
// model table, else 2.0 when byte 50 is 'C', else 1.0. An empty model name gives -0.01.
double GetHeaderVersion(const char* header);

// The number that the characters of a number field read as (0 without one): leading blanks,
// a sign, digits, a decimal point and an exponent, up to the first character that does not fit.
double ReadNumberText(const std::string& text);

// Parses the header of an open file into `record`, which must be cleared and carry its
// FileType; for a .MOX file (FileType 0) the line scan completes it.
bool ParseHeader(tagHeaderContext& context, int file, tagMoxImageHeader& record);

// Opens the file read-only, parses it, closes it.
bool ReadHeaderFile(tagHeaderContext& context, const char* path, tagMoxImageHeader& record);

}  // namespace kaptio
