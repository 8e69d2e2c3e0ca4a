#include "headerlib/HeaderWrite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "headerlib/HeaderParse.h"
#include "headerlib/values/HeaderValues.h"
#include "platform/system/Numbers.h"

namespace kaptio {
namespace {

// The header versions whose layout a field belongs to.
enum LayoutVersions : unsigned {
    kOlderLayout = 1,  // versions 1 to 3
    kLayout4 = 2,
    kLayout5 = 4,
    kLayouts4And5 = kLayout4 | kLayout5,
    kEveryLayout = kOlderLayout | kLayout4 | kLayout5,
};

struct FieldBytes {
    std::size_t first;
    std::size_t width;
    unsigned versions;
};

// The bytes that a field of each version writes or reads, with the reserved bytes. Any other
// byte is spare in that version: nothing writes it and no reader looks at it.
constexpr FieldBytes kFieldBytes[] = {
    {0, 8, kEveryLayout},      // Date
    {8, 8, kEveryLayout},      // Time
    {16, 10, kEveryLayout},    // Locality
    {26, 8, kEveryLayout},     // Boring
    {34, 5, kEveryLayout},     // Extra0 (fixed from version 4 on)
    {39, 8, kEveryLayout},     // first depth of versions 1 to 3 (fixed from version 4 on)
    {47, 3, kEveryLayout},     // Span
    {50, 1, kEveryLayout},     // projection letter
    {51, 4, kEveryLayout},     // EncPrec
    {55, 1, kEveryLayout},     // scan letter
    {56, 1, kEveryLayout},     // direction letter
    {57, 10, kEveryLayout},    // OpName
    {67, 1, kEveryLayout},     // kind letter
    {68, 3, kOlderLayout},     // Diameter of versions 1 to 3
    {71, 3, kEveryLayout},     // ProbeDir
    {74, 3, kEveryLayout},     // ProbeInc
    {77, 3, kEveryLayout},     // Extra1
    {80, 3, kEveryLayout},     // Extra2
    {83, 4, kEveryLayout},     // Extra3
    {87, 9, kLayouts4And5},    // first depth
    {96, 9, kLayouts4And5},    // other depth
    {105, 2, kLayouts4And5},   // EntryCount
    {107, 1, kLayouts4And5},   // BytesPerPixel
    {108, 4, kLayouts4And5},   // PixelLine
    {112, 3, kLayouts4And5},   // channel order
    {115, 5, kLayouts4And5},   // MagDec
    {120, 5, kLayouts4And5},   // MagInc
    {128, 8, kEveryLayout},    // model name
    {136, 2, kEveryLayout},    // "CO"
    {138, 4, kEveryLayout},    // OffsetR
    {142, 4, kEveryLayout},    // OffsetG
    {146, 4, kEveryLayout},    // OffsetB
    {150, 6, kLayouts4And5},   // Diameter
    {160, 32, kLayout5},       // long Boring
    {233, 27, kEveryLayout},   // reserved
    {260, 5, kEveryLayout},    // version text
    {272, 96, kLayout5},       // long Locality
    {384, 128, kLayouts4And5}, // Entries
};

bool IsSpareByte(std::size_t offset, unsigned version)
{
    for (const FieldBytes& field : kFieldBytes) {
        if ((field.versions & version) != 0 && offset >= field.first && offset < field.first + field.width)
            return false;
    }
    return true;
}

// Fills a cleared header field by field and remembers whether every value could be written.
class HeaderBuilder {
public:
    HeaderBuilder(char* header, unsigned version) : header_(header), version_(version)
    {
        std::memset(header_, 0, kHeaderSize);
    }

    // Every value written reads back as printed, and no text ran on into a byte that a field
    // reads without a later field having written it again.
    bool Fits() const
    {
        return fits_ && std::ranges::none_of(overrun_, [](bool overrun) { return overrun; });
    }

    void Text(std::size_t offset, std::size_t width, const char* text)
    {
        CopyText(header_ + offset, width, text, width);
        Cover(offset, offset + width);
    }
    void Bytes(std::size_t offset, const void* bytes, std::size_t size)
    {
        std::memcpy(header_ + offset, bytes, size);
        Cover(offset, offset + size);
    }
    void Byte(std::size_t offset, char value)
    {
        header_[offset] = value;
        Cover(offset, offset + 1);
    }

    // Printed text, without the NUL that printing appends. A text wider than its field runs on
    // into the bytes after it, as printing does. It is taken when the field's own characters
    // read as the whole text does (the digits cut off do not matter: 10.0 printed as "10.00"
    // in four characters), and the bytes it runs into are spare or written again by a later
    // field (the fields are written in the header's order). A text whose cut would read as
    // another number, or that would run past the header's end, fails the header.
    void Printed(std::size_t offset, std::size_t width, const std::string& text)
    {
        const std::size_t end = offset + text.size();
        if (text.empty() || end > kHeaderSize ||
            (text.size() > width && ReadNumberText(text.substr(0, width)) != ReadNumberText(text))) {
            fits_ = false;
            return;
        }
        std::memcpy(header_ + offset, text.data(), text.size());
        Cover(offset, end);
        for (std::size_t at = offset + width; at < end; ++at)
            overrun_[at] = !IsSpareByte(at, version_);
    }
    void Integer(std::size_t offset, std::size_t width, std::int64_t value)
    {
        Printed(offset, width, platform::FormatC("%0*ld", static_cast<int>(width), static_cast<long>(value)));
    }
    // "+%02ld", or "-%02ld" of the magnitude.
    void SignedInteger(std::size_t offset, std::size_t width, std::int64_t value)
    {
        const long magnitude = static_cast<long>(value < 0 ? -value : value);
        Printed(offset, width, platform::FormatC(value < 0 ? "-%02ld" : "+%02ld", magnitude));
    }
    // "+%08.3lf", or "-%08.3lf" of the magnitude.
    void SignedDepth(std::size_t offset, double value)
    {
        if (Finite(value))
            Printed(offset, 9, platform::FormatC(value < 0 ? "-%08.3lf" : "+%08.3lf", std::fabs(value)));
    }
    // "+%04.1lf", or "-%04.1lf" of the magnitude.
    void SignedAngle(std::size_t offset, double value)
    {
        if (Finite(value))
            Printed(offset, 5, platform::FormatC(value < 0 ? "-%04.1lf" : "+%04.1lf", std::fabs(value)));
    }
    void Depth(std::size_t offset, double value)
    {
        if (Finite(value))
            Printed(offset, 8, platform::FormatC("%08.3lf", value));
    }
    void TwoDecimals(std::size_t offset, double value)
    {
        if (Finite(value))
            Printed(offset, 4, platform::FormatC("%04.2lf", value));
    }
    // "%03ld" of the value truncated toward zero, printed without a conversion that could
    // overflow.
    void Truncated(std::size_t offset, std::size_t width, double value)
    {
        if (Finite(value))
            Printed(offset, width, platform::FormatC("%0*.0f", static_cast<int>(width), std::trunc(value) + 0.0));
    }
    // The value + 48, one digit character; a value outside 0 to 9 would read back as another.
    void Digit(std::size_t offset, std::int32_t value)
    {
        if (value < 0 || value > 9) {
            fits_ = false;
            return;
        }
        Byte(offset, static_cast<char>('0' + value));
    }
    bool Finite(double value)
    {
        if (!std::isfinite(value))
            fits_ = false;
        return fits_;
    }

private:
    // Bytes [first, end) now hold what the field being written put there.
    void Cover(std::size_t first, std::size_t end)
    {
        std::fill(overrun_.begin() + first, overrun_.begin() + end, false);
    }

    char* header_;
    unsigned version_;
    bool fits_ = true;
    // Bytes of fields that a wider text ran into and no field has written since.
    std::array<bool, kHeaderSize> overrun_{};
};

char ProjectionLetter(std::int32_t expandMode)
{
    static constexpr char kLetters[] = {'A', 'N', 'E', 'S', 'W'};
    return expandMode >= 0 && expandMode <= 4 ? kLetters[expandMode] : 'A';
}

char KindLetter(const tagMoxImageHeader& record)
{
    if (record.FileType != 1)
        return 'R';
    const std::int32_t v = VersionCode(record.Version);
    if (v >= 500 && record.Extra2 == 0 && record.Extra3 == 0)
        return 'I';
    return v == 340 ? 'P' : 'V';
}

// The depth of the file's first line: the bottom when scanned up.
double FirstLineDepth(const tagMoxImageHeader& record)
{
    return record.ScanDir == -1 ? record.RecEnd : record.RecStart;
}

double OtherDepth(const tagMoxImageHeader& record)
{
    return record.ScanDir == -1 ? record.RecStart : record.RecEnd;
}

void PutCommonFields(HeaderBuilder& header, const tagMoxImageHeader& record)
{
    header.Text(0, 8, record.Date);
    header.Text(8, 8, record.Time);
    if (record.FileType != 1) {
        header.Integer(47, 3, record.Span);
        header.Byte(50, ProjectionLetter(record.ExpandMode));
        header.TwoDecimals(51, record.EncPrec);
        header.Byte(55, record.ScanDir == -1 ? 'U' : 'D');
    }
    header.Byte(56, record.DirCtrlMode == 1 ? 'G' : 'M');
    header.Text(57, 10, record.OpName);
    header.Byte(67, KindLetter(record));
    header.Integer(71, 3, record.ProbeDir);
    header.SignedInteger(74, 3, record.ProbeInc);
    header.Integer(77, 3, record.Extra1);
    if (record.FileType == 1) {
        header.Integer(80, 3, record.Extra2);
        header.TwoDecimals(83, static_cast<double>(record.Extra3));
    }
    if (record.OffsetR != 0 || record.OffsetG != 0 || record.OffsetB != 0) {
        header.Bytes(136, "CO", 2);
        header.SignedInteger(138, 4, record.OffsetR);
        header.SignedInteger(142, 4, record.OffsetG);
        header.SignedInteger(146, 4, record.OffsetB);
    }
}

// Bytes 34-38: a sign, then trunc(|Extra0| x 10) mod 1000 as digit values around a '.'.
void PutExtra0(HeaderBuilder& header, double extra0)
{
    if (!header.Finite(extra0))
        return;
    header.Byte(34, extra0 >= 0 ? '+' : '-');
    const double magnitude = std::fabs(extra0);
    double scaled = std::trunc(magnitude * 10.0);
    if (!std::isfinite(scaled))  // so large that it is whole: its tenths end in (it mod 100) x 10
        scaled = std::fmod(magnitude, 100.0) * 10.0;
    const auto tenths = static_cast<int>(std::fmod(scaled, 1000.0));
    header.Byte(35, static_cast<char>(tenths / 100));
    header.Byte(36, static_cast<char>(tenths / 10 % 10));
    header.Byte(37, '.');
    header.Byte(38, static_cast<char>(tenths % 10));
}

bool BuildHeaderV4Body(const tagMoxImageHeader& record, HeaderBuilder& header)
{
    static constexpr char kNoExtra0[] = {'+', 0, 0, '.', 0};
    header.Bytes(34, kNoExtra0, sizeof kNoExtra0);
    header.Bytes(39, "0000.000", 8);
    header.SignedDepth(87, FirstLineDepth(record));
    header.SignedDepth(96, OtherDepth(record));
    header.Integer(105, 2, record.EntryCount);
    if (record.FileType != 1) {
        header.Digit(107, record.BytesPerPixel);
        header.Integer(108, 4, record.PixelLine);
    }
    if (record.FileType == 0)
        header.Bytes(112, record.RgbOrder == 1 ? "RGB" : "BGR", 3);
    header.SignedAngle(115, record.MagDec);
    header.SignedAngle(120, record.MagInc);
    header.Bytes(128, "MOX-K4  ", 8);
    if (header.Finite(record.Diameter))
        header.Printed(150, 6, platform::FormatC("%06.2lf", record.Diameter));
    if (header.Finite(record.Version))
        header.Printed(260, 5, platform::FormatC("V%04.2lf", record.Version));
    header.Bytes(384, record.Entries, sizeof record.Entries);
    PutCommonFields(header, record);
    return header.Fits();
}

bool WriteHeaderBytes(tagHeaderContext& context, int file)
{
    if (platform::SeekTo(file, 0) && platform::WriteAll(file, context.Header.data(), kHeaderSize))
        return true;
    context.Error = kErrorWrite;
    return false;
}

}  // namespace

bool BuildHeaderV1(const tagMoxImageHeader& record, char* bytes)
{
    HeaderBuilder header(bytes, kOlderLayout);
    header.Text(16, 10, record.Locality);
    header.Text(26, 8, record.Boring);
    PutExtra0(header, record.Extra0);
    header.Depth(39, FirstLineDepth(record));
    header.Truncated(68, 3, record.Diameter);
    header.Bytes(128, "MOX-K3A ", 8);
    PutCommonFields(header, record);
    return header.Fits();
}

bool BuildHeaderV4(const tagMoxImageHeader& record, char* bytes)
{
    HeaderBuilder header(bytes, kLayout4);
    header.Text(16, 10, record.Locality);
    header.Text(26, 8, record.Boring);
    return BuildHeaderV4Body(record, header);
}

bool BuildHeaderV5(const tagMoxImageHeader& record, char* bytes)
{
    HeaderBuilder header(bytes, kLayout5);
    header.Text(272, 96, record.Locality);
    header.Text(160, 32, record.Boring);
    return BuildHeaderV4Body(record, header);
}

bool WriteHeaderToHandle(tagHeaderContext& context, int file, tagMoxImageHeader& record)
{
    context.File = file;
    context.Record = &record;
    char* header = context.Header.data();
    bool built = false;
    switch (VersionCode(record.Version) / 100) {
    case 1:
    case 2:
    case 3: built = BuildHeaderV1(record, header); break;
    case 4: built = BuildHeaderV4(record, header); break;
    case 5: built = BuildHeaderV5(record, header); break;
    default: break;
    }
    if (!built) {
        context.Error = kErrorUnwritable;
        return false;
    }
    return WriteHeaderBytes(context, file);
}

bool WriteHeaderFile(tagHeaderContext& context, const char* path, tagMoxImageHeader& record,
                     platform::FileDisposition disposition)
{
    platform::File file(path, platform::FileAccess::Write, disposition);
    if (!file.IsOpen()) {
        context.Error = kErrorOpen;
        return false;
    }
    return WriteHeaderToHandle(context, file.Descriptor(), record);
}

}  // namespace kaptio
