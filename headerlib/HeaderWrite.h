#pragma once
// Building the 512-byte text header of a record's version and writing it at the file's start.
// A value printed wider than its field is written when it reads back the same: its cut-off
// characters do not change its number, and they land on spare bytes or on bytes that a later
// field writes again. One that would change a field fails the write, and nothing is written.

#include "headerlib/HeaderContext.h"
#include "platform/system/File.h"

namespace kaptio {

// The header bytes of a version 1 to 3 record (model "MOX-K3A "); false when a value would
// not read back as written, or is not a finite number.
bool BuildHeaderV1(const tagMoxImageHeader& record, char* header);
// The header bytes of a version 4 or 5 record (model "MOX-K4  ", the version as text).
bool BuildHeaderV4(const tagMoxImageHeader& record, char* header);
bool BuildHeaderV5(const tagMoxImageHeader& record, char* header);

// Writes the header of trunc(Version) 1 to 5 over the first 512 bytes of the open file;
// another version writes nothing and fails.
bool WriteHeaderToHandle(tagHeaderContext& context, int file, tagMoxImageHeader& record);

// Opens the file for writing with the disposition given and writes the header; an existing
// file keeps everything after its first 512 bytes.
bool WriteHeaderFile(tagHeaderContext& context, const char* path, tagMoxImageHeader& record,
                     platform::FileDisposition disposition);

}  // namespace kaptio
