#pragma once
// Small helpers of the document model: file type codes, template column kinds, paths, code
// page 932 byte tests and bounded copies, and date and time texts.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The program's file type code from the last four characters of a name (any case); -1 for
// anything else and for names shorter than four characters.
int FileTypeFromExtension(std::string_view fileName);

// Column kinds of template column tags.
constexpr int kColumnRecDepth = 1;
constexpr int kColumnAdjDepth = 2;
constexpr int kColumnWidth = 8;
constexpr int kColumnComment = 12;
constexpr int kColumnElevation = 13;
// The kind of a tag (REC_DEPTH 1, ADJ_DEPTH 2, REC_STR_DIP 5, REC_DIR_DIP 6, REC_STR_RIGHT 7,
// REC_WIDTH 8, WRT_COMMENT 12, ELEVATION 13), compared exactly; -1 for any other tag.
int ColumnKindFromTag(std::string_view tag);

// The folder of a path of this system (a document's own path), ending with its '/'; empty for a
// bare name. Only '/' separates here: a '\' may be the second byte of a double-byte character.
std::string ExtractDirectory(std::string_view path);

// 1 when the file exists (found as the path lookup finds names), else 0.
int CheckFileExists(std::string_view path);

// 1 for the code page 932 lead bytes 0x81..0x9F and 0xE0..0xFC, else 0.
int IsLeadByte(unsigned char byte);
// True when cutting the text after `count` bytes would split a double-byte character. The walk
// stops at the text's end.
bool IsCutInsideChar(std::string_view text, std::size_t count);
// The longest prefix of at most `limit` bytes that does not split a double-byte character.
std::size_t BoundedTextLength(std::string_view text, std::size_t limit);
// Copies the text (up to its first NUL) into a field of `size` bytes: at most size - 1 bytes,
// never half a double-byte character, then a NUL. Returns the bytes copied.
std::size_t CopyTextBounded(char* field, std::size_t size, std::string_view text);
template <std::size_t N>
std::size_t CopyTextBounded(char (&field)[N], std::string_view text)
{
    return CopyTextBounded(field, N, text);
}
// A text field of a record read from a file, up to its first NUL and never past its end.
template <std::size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, ::strnlen(field, N));
}

// The Win32 date and time record; fields the parsers do not set stay 0.
struct SystemTime {
    std::uint16_t Year = 0;
    std::uint16_t Month = 0;
    std::uint16_t DayOfWeek = 0;
    std::uint16_t Day = 0;
    std::uint16_t Hour = 0;
    std::uint16_t Minute = 0;
    std::uint16_t Second = 0;
    std::uint16_t Milliseconds = 0;
};

// Three runs of digits, each ended by one other character: year, month, day. A year below 100
// becomes 19xx from 70 on, else 20xx.
SystemTime ParseDate(std::string_view text);
// Three runs of digits: hour, minute, second.
SystemTime ParseTime(std::string_view text);
