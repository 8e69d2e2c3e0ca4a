#pragma once
// One file of a document's image list.

#include <cstdint>
#include <string>

// Entry kinds besides the program's file type codes of linked files (6 picture, 12, 13 movie).
constexpr std::int32_t kEntryScanImage = 0;
constexpr std::int32_t kEntryMxw = 1;
constexpr int kMaxImageEntries = 128;

struct tagImageEntry {
    std::int32_t EntryKind;
    std::int32_t VersionX100;  // header version x 100; 400 when the list gives none
    // Whole, however long: a path cut to a fixed field could name another file.
    std::string Directory;  // ends with its separator
    std::string FileName;
    std::int16_t EntryCode;
    std::int32_t MxnFlag;
    double StartDepth;
    double EndDepth;
    double MxwValue1;
    double MxwValue2;
};
