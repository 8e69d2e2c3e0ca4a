/*
 * Turns the fixed-size text header at the start of an image file into a tagMoxImageHeader.
 * ParseHeader reads the header into the context's buffer and takes the version from the text at
 * byte 260 or from the model table. It then fills the fields every layout shares before those of
 * the version's own layout, so that version 5 can replace the short Locality and Boring. Number
 * fields go through FieldText, which stops at the field's width or first NUL, and through
 * ReadNumberText, which keeps only a leading decimal number. The line scan finishes a record whose
 * FileType is 0.
 */
#include "headerlib/HeaderParse.h"

#include <cstring>
#include <string>

#include "headerlib/values/HeaderValues.h"
#include "headerlib/LineScan.h"
#include "platform/system/File.h"
#include "platform/system/Numbers.h"

namespace kaptio {
namespace {

struct ModelRow {
    std::int32_t code;
    const char* name;
};

// Rows 1 to 12 of the model table, in the order they are compared; the end row matches only
// an empty name.
constexpr ModelRow kModels[] = {
    {100, "MOX R1  "}, {200, "MOX R2  "}, {300, "MOX 7700"}, {310, "MOX Q   "},
    {320, "MOX-K3A "}, {340, "MOX-QL  "}, {350, "MOX-LN  "}, {330, "MOX-260 "},
    {360, "MOX-K4 N"}, {400, "MOX-K4  "}, {500, "MOXK5   "}, {-1, ""},
};

// Code 400 maps to 3.60, not 4.00, and every other code is divided by 100, so 330 gives 3.30; the
// end row's -1 gives -0.01, which ParseHeader rejects as not positive.
double ModelVersion(std::int32_t code)
{
    return code == 400 ? 3.60 : code / 100.0;
}

// At most `width` bytes of a field, up to its NUL.
std::string FieldText(const char* header, std::size_t offset, std::size_t width)
{
    const char* field = header + offset;
    return std::string(field, strnlen(field, width));
}

// The longest leading decimal number (blanks, sign, digits, point, exponent): no "inf",
// "nan" or hexadecimal forms, which the scanner never writes.
std::string DecimalPrefix(const std::string& text)
{
    // All blanks, a sign or point with no digit, or text that starts with anything else gives an
    // empty result; traced, "  -12.5e3x" gives "-12.5e3", "-.5" gives "-.5" and "." gives nothing.
    std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string::npos)
        return {};
    const std::size_t start = at;
    auto digitsFrom = [&text](std::size_t from) {
        while (from < text.size() && text[from] >= '0' && text[from] <= '9')
            ++from;
        return from;
    };
    if (text[at] == '+' || text[at] == '-')
        ++at;
    const std::size_t integerEnd = digitsFrom(at);
    std::size_t end = integerEnd;
    bool digits = integerEnd > at;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = digitsFrom(end + 1);
        digits = digits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!digits)
        return {};
    // The exponent is kept only when at least one digit follows the e and its sign, so "1e" and
    // "1e+" both stop at "1".
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const std::size_t exponentEnd = digitsFrom(exponent);
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    return text.substr(start, end - start);
}

double ReadReal(const char* header, std::size_t offset, std::size_t width)
{
    return ReadNumberText(FieldText(header, offset, width));
}

std::int32_t ReadInteger(const char* header, std::size_t offset, std::size_t width)
{
    return platform::ReadLeadingInt32(FieldText(header, offset, width).c_str());
}

template <std::size_t Size>
void ReadText(char (&target)[Size], const char* header, std::size_t offset, std::size_t width)
{
    CopyText(target, Size, header + offset, width);
}

std::int32_t ProjectionMode(char letter)
{
    switch (letter) {
    case 'N': return 1;
    case 'E': return 2;
    case 'S': return 3;
    case 'W': return 4;
    default: return 0;
    }
}

std::int32_t FileTypeOfKindLetter(char letter)
{
    switch (letter) {
    case 'I':
    case 'P':
    case 'V': return 1;
    case 'R': return 2;
    default: return 0;
    }
}

void ReadColourOffsets(const char* header, tagMoxImageHeader& record)
{
    // The three offsets are read only when bytes 136-137 hold "CO"; without that mark they are all
    // 0.
    if (header[136] != 'C' || header[137] != 'O') {
        record.OffsetR = record.OffsetG = record.OffsetB = 0;
        return;
    }
    record.OffsetR = ReadInteger(header, 138, 4);
    record.OffsetG = ReadInteger(header, 142, 4);
    record.OffsetB = ReadInteger(header, 146, 4);
}

void ReadCommonFields(const char* header, tagMoxImageHeader& record)
{
    ReadText(record.Date, header, 0, 8);
    ReadText(record.Time, header, 8, 8);
    ReadText(record.Locality, header, 16, 10);
    ReadText(record.Boring, header, 26, 8);
    record.Span = ReadInteger(header, 47, 3);
    record.ExpandMode = ProjectionMode(header[50]);
    record.EncPrec = ReadReal(header, 51, 4);
    // Any letter other than 'U' means scanning down (1), and only 'G' sets DirCtrlMode.
    record.ScanDir = header[55] == 'U' ? -1 : 1;
    record.DirCtrlMode = header[56] == 'G' ? 1 : 0;
    ReadText(record.OpName, header, 57, 10);
    // Only the marker -1 lets the kind letter at byte 67 choose FileType ('I', 'P' and 'V' give 1,
    // 'R' gives 2, anything else 0); a FileType the caller set is kept.
    if (record.FileType == -1)
        record.FileType = FileTypeOfKindLetter(header[67]);
    record.ProbeDir = ReadInteger(header, 71, 3);
    record.ProbeInc = ReadInteger(header, 74, 3);
    record.Extra1 = ReadInteger(header, 77, 3);
    record.Extra2 = ReadInteger(header, 80, 3);
    record.Extra3 = ReadInteger(header, 83, 4);
    ReadColourOffsets(header, record);
    // TagStep is computed last because it is derived from Span and EncPrec, which are read above.
    record.TagStep = TagStepOf(record.Span, record.EncPrec);
}

// Bytes 34-38 hold digit values; adding '0' turns them into the characters of a number.
double ReadExtra0(const char* header)
{
    std::string text(5, '\0');
    for (std::size_t i = 0; i < 5; ++i) {
        const auto byte = static_cast<unsigned char>(header[34 + i]);
        // Byte 37 (i == 3) is copied as it stands and every other byte gets '0' added, so the
        // bytes 0, 1, 2, '.', 5 become "012.5" and read as 12.5; the text is cut at its first NUL
        // before parsing.
        text[i] = i == 3 ? static_cast<char>(byte) : static_cast<char>(byte + '0');
    }
    return ReadNumberText(text.substr(0, text.find('\0')));
}

void ReadFieldsV1(const char* header, tagMoxImageHeader& record)
{
    record.Extra0 = ReadExtra0(header);
    const double firstDepth = ReadReal(header, 39, 8);
    (record.ScanDir == -1 ? record.RecEnd : record.RecStart) = firstDepth;
    record.Diameter = ReadReal(header, 68, 3);
    // These layouts carry no pixel format, so every older file is taken as 360 pixels of 3 bytes
    // each, with no entries.
    record.PixelLine = 360;
    record.BytesPerPixel = 3;
    record.RgbOrder = 0;
    record.EntryCount = 0;
    record.MagDec = 0.0;
    record.MagInc = 0.0;
    record.Reserved = 0;
}

constexpr std::int32_t kEntrySlots = 32;
constexpr std::size_t kEntryWidth = 4;

// Each used entry is a text of up to three characters; one that fills its four bytes without
// a NUL is cut to three.
void ReadEntries(const char* header, tagMoxImageHeader& record)
{
    // A count outside 0 to 32 reads no entry.
    if (record.EntryCount > kEntrySlots || record.EntryCount < 0)
        record.EntryCount = 0;
    // Clearing the array first leaves every slot that is not read as empty NUL text.
    std::memset(record.Entries, 0, sizeof record.Entries);
    for (std::int32_t i = 0; i < record.EntryCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * kEntryWidth;
        // Entry i sits at byte 384 + 4i, so entry 2 copies at most three bytes starting at 392.
        CopyText(record.Entries + at, kEntryWidth, header + 384 + at, kEntryWidth - 1);
    }
}

void ReadFieldsV4(const char* header, tagMoxImageHeader& record)
{
    const double firstDepth = ReadReal(header, 87, 9);
    const double otherDepth = ReadReal(header, 96, 9);
    // The first depth field belongs to the file's first line, which is the bottom when scanning
    // up, so the two depths swap into RecStart and RecEnd.
    record.RecStart = record.ScanDir == -1 ? otherDepth : firstDepth;
    record.RecEnd = record.ScanDir == -1 ? firstDepth : otherDepth;
    record.EntryCount = ReadInteger(header, 105, 2);
    record.BytesPerPixel = ReadInteger(header, 107, 1);
    record.PixelLine = ReadInteger(header, 108, 4);
    record.RgbOrder = header[112] == 'R' ? 1 : 0;
    record.MagDec = ReadReal(header, 115, 5);
    record.MagInc = ReadReal(header, 120, 5);
    record.Diameter = ReadReal(header, 150, 6);
    ReadEntries(header, record);
}

void ReadFieldsV5(const char* header, tagMoxImageHeader& record)
{
    // The long texts replace the short ones read by ReadCommonFields only when their first byte is
    // not NUL.
    if (header[272] != '\0')
        ReadText(record.Locality, header, 272, 96);
    if (header[160] != '\0')
        ReadText(record.Boring, header, 160, 32);
    ReadFieldsV4(header, record);
}

void ReadVersionFields(const char* header, tagMoxImageHeader& record)
{
    // The hundreds of the version code choose the layout; codes outside 100-599 read no version
    // fields.
    switch (VersionCode(record.Version) / 100) {
    case 1:
    case 2:
    case 3: ReadFieldsV1(header, record); break;
    case 4: ReadFieldsV4(header, record); break;
    case 5: ReadFieldsV5(header, record); break;
    default: break;
    }
}

void SetFileSize(int file, tagMoxImageHeader& record)
{
    const std::int64_t size = platform::SizeOf(file);
    record.FileSize64 = size;
    // FileSize keeps the size only while it fits a 32-bit signed value: 3 GiB or a negative size
    // gives -1, while FileSize64 always holds the size.
    record.FileSize = (size >= 0 && size < (std::int64_t{1} << 31)) ? static_cast<std::int32_t>(size) : -1;
}

}  // namespace

double ReadNumberText(const std::string& text)
{
    const std::string number = DecimalPrefix(text);
    // An empty prefix gives 0.0 without calling the platform reader.
    return number.empty() ? 0.0 : platform::ReadLeadingDouble(number.c_str());
}

double GetHeaderVersion(const char* header)
{
    // A version text such as "V4.00" has its 'V' replaced by '0', so "04.00" reads as 4.0.
    if (header[260] == 'V') {
        std::string text = FieldText(header, 260, 5);
        text[0] = '0';
        return ReadNumberText(text);
    }
    const std::string model = FieldText(header, 128, 8);
    // The names compare exactly up to the first NUL in eight bytes; an empty name matches the end
    // row and gives -0.01, and any other unknown name falls through to the byte-50 test.
    for (const ModelRow& row : kModels) {
        if (model == row.name)
            return ModelVersion(row.code);
    }
    return header[50] == 'C' ? 2.0 : 1.0;
}

bool ParseHeader(tagHeaderContext& context, int file, tagMoxImageHeader& record)
{
    context.File = file;
    context.Record = &record;
    char* header = context.Header.data();
    // The file size is set even when the read fails, but Version is set only after a full read.
    const bool headerRead = platform::SeekTo(file, 0) && platform::ReadExact(file, header, kHeaderSize);
    if (headerRead)
        record.Version = GetHeaderVersion(header);
    else
        context.Error = kErrorRead;
    SetFileSize(file, record);
    if (!headerRead)
        return false;
    // The negated test rejects a NaN version as well as 0 and -0.01.
    if (!(record.Version > 0)) {
        context.Error = kErrorBadVersion;
        return false;
    }
    // The common fields go first so that the version's fields can overwrite them, as version 5
    // does with Locality and Boring.
    ReadCommonFields(header, record);
    ReadVersionFields(header, record);
    // Only FileType 0 needs the line scan; any other type is complete from the header alone.
    if (record.FileType != 0)
        return true;
    const bool scanned = ScanLastDepth(context);
    context.Error = kErrorScan;
    return scanned;
}

bool ReadHeaderFile(tagHeaderContext& context, const char* path, tagMoxImageHeader& record)
{
    platform::File file(path, platform::FileAccess::Read, platform::FileDisposition::OpenExisting);
    // An unopened file fails with kErrorOpen before the record is touched.
    if (!file.IsOpen()) {
        context.Error = kErrorOpen;
        return false;
    }
    return ParseHeader(context, file.Descriptor(), record);
}

}  // namespace kaptio
