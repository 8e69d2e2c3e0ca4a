#include "viewer/document/LineFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/Numbers.h"
#include "viewer/document/Helpers.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// White space as the C library's number readers skip it in the "C" locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }


constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Fu;

// The high bit of every byte of `word` that equals `c`, and no other bit.
std::uint64_t BytesEqual(std::uint64_t word, char c)
{
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
    return ~(((x & kLows) + kLows) | x | kLows);
}

// The offset, within its word, of the first byte that a BytesEqual mask marks.
std::size_t FirstMarkedByte(std::uint64_t mask)
{
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
    else
        return static_cast<std::size_t>(std::countl_zero(mask)) / 8;
}

// The mask without the bit of its first marked byte.
std::uint64_t ClearFirstMarkedByte(std::uint64_t mask)
{
    if constexpr (std::endian::native == std::endian::little)
        return mask & (mask - 1);
    else
        return mask & ~(std::uint64_t(1) << (63 - std::countl_zero(mask)));
}

// Appends the comma-separated fields of one line (no line end inside) as views into it, blanks
// and tabs removed around each; an empty line is one empty field. Commas are found eight bytes
// at a time: fields are short, and a loop per byte mispredicts at every field's end.
void AppendFields(std::string_view line, std::vector<std::string_view>& fields)
{
    const char* const text = line.data();
    const char* first = text;
    const auto addField = [&](const char* end) {
        while (first < end && IsBlank(*first))
            ++first;
        const char* last = end;
        while (last > first && IsBlank(last[-1]))
            --last;
        fields.emplace_back(first, static_cast<std::size_t>(last - first));
        first = end + 1;
    };
    std::size_t at = 0;
    for (; line.size() - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + at, sizeof word);
        std::uint64_t commas = BytesEqual(word, ',');
        for (; commas != 0; commas = ClearFirstMarkedByte(commas))
            addField(text + at + FirstMarkedByte(commas));
    }
    for (; at < line.size(); ++at) {
        if (text[at] == ',')
            addField(text + at);
    }
    addField(text + line.size());
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// atoi of the C library on the field's text: white space, a sign, decimal digits; saturated at
// 64 bits as strtoll does, then cut to 32 bits.
std::int32_t ReadDecimalInt32(std::string_view text)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end && IsSpace(*at))
        ++at;
    const bool negative = at < end && *at == '-';
    if (at < end && (*at == '+' || *at == '-'))
        ++at;
    constexpr std::uint64_t kLimit = std::uint64_t(1) << 63;  // |INT64_MIN|
    std::uint64_t magnitude = 0;
    for (; at < end && IsDigit(*at); ++at) {
        const auto digit = std::uint64_t(*at - '0');
        if (magnitude > (kLimit - digit) / 10) {
            magnitude = kLimit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (!negative && magnitude == kLimit)
        magnitude = kLimit - 1;
    const std::uint64_t value = negative ? 0 - magnitude : magnitude;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// A decimal real number as strtod reads it from the field's text in the "C" locale: white
// space, a sign, digits with an optional decimal point, an optional exponent; 0.0 when there are
// no digits. Only the decimal form: "inf", "nan" and hexadecimal numbers read as 0. Up to 19
// digits and a power of ten up to 22 are converted here in one correctly rounded operation;
// anything else goes to strtod, which rounds the same decimal text correctly too.
double ReadDecimalDouble(std::string_view text)
{
    // Static: a local array would be built again at every call.
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::ptrdiff_t kMaxDigits = 19;
    constexpr std::uint64_t kExactMantissa = std::uint64_t(1) << 53;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end && IsSpace(*at))
        ++at;
    const char* const start = at;
    const bool negative = at < end && *at == '-';
    if (at < end && (*at == '+' || *at == '-'))
        ++at;
    // The digits are counted, and the first kMaxDigits of them gathered, in one pass.
    std::uint64_t mantissa = 0;
    std::ptrdiff_t digits = 0;
    const auto takeDigits = [&] {
        for (; at < end && IsDigit(*at); ++at, ++digits)
            if (digits < kMaxDigits)
                mantissa = mantissa * 10 + std::uint64_t(*at - '0');
    };
    takeDigits();
    std::ptrdiff_t fractionDigits = 0;
    if (at < end && *at == '.') {
        const std::ptrdiff_t wholeDigits = digits;
        ++at;
        takeDigits();
        fractionDigits = digits - wholeDigits;
    }
    if (digits == 0)
        return 0.0;
    int exponent = 0;
    if (at < end && (*at == 'e' || *at == 'E')) {
        const char* run = at + 1;
        const bool negativeExponent = run < end && *run == '-';
        if (run < end && (*run == '+' || *run == '-'))
            ++run;
        if (run < end && IsDigit(*run)) {
            for (; run < end && IsDigit(*run); ++run)
                if (exponent < 100000)
                    exponent = exponent * 10 + (*run - '0');
            if (negativeExponent)
                exponent = -exponent;
            at = run;
        }
    }
    if (digits <= kMaxDigits) {
        exponent -= static_cast<int>(fractionDigits);
        if (mantissa == 0)
            return negative ? -0.0 : 0.0;
        if (mantissa <= kExactMantissa && exponent >= -22 && exponent <= 22) {
            const double value = exponent >= 0 ? double(mantissa) * kPowersOfTen[exponent]
                                               : double(mantissa) / kPowersOfTen[-exponent];
            return negative ? -value : value;
        }
    }
    return platform::ReadLeadingDouble(std::string(start, at).c_str());
}

int WhenceOf(int origin)
{
    return origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
}

}  // namespace

// Eight bytes at a time while none of them ends a line (a word has a zero byte when
// (w - 0x01..) & ~w & 0x80.. is not 0).
const char* FindLineEnd(const char* from, const char* end)
{
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    auto hasZeroByte = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighs; };
    for (; end - from >= 8; from += 8) {
        std::uint64_t word;
        std::memcpy(&word, from, sizeof word);
        if (hasZeroByte(word) | hasZeroByte(word ^ (kOnes * '\r')) | hasZeroByte(word ^ (kOnes * '\n')))
            break;
    }
    for (; from < end; ++from) {
        const auto c = static_cast<unsigned char>(*from);
        if (c <= '\r' && (c == '\0' || c == '\r' || c == '\n'))
            break;
    }
    return from;
}

TDataColumn::TDataColumn(std::uint32_t bufferSize)
{
    // A smaller buffer is better than none when memory is short: halve while the half is
    // greater than 1.
    for (std::uint32_t size = bufferSize;; size /= 2) {
        Buffer = new (std::nothrow) char[std::size_t(size) + 1];
        if (Buffer != nullptr) {
            BufferSize = static_cast<std::int32_t>(size);
            break;
        }
        if (size / 2 <= 1)
            break;
    }
    Cursor = BufferEnd = Buffer;
}

TDataColumn::~TDataColumn() { delete[] Buffer; }

TDataColumn::FillResult TDataColumn::Fill(int handle)
{
    ValidBytes = 0;
    Cursor = BufferEnd = Buffer;
    if (Buffer == nullptr)
        return FillResult::End;
    const off_t position = ::lseek(handle, 0, SEEK_CUR);
    BufferPos = position < 0 ? 0 : static_cast<std::uint32_t>(position);
    ssize_t got;
    do
        got = ::read(handle, Buffer, static_cast<std::size_t>(BufferSize));
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return FillResult::Error;
    if (got == 0)
        return FillResult::End;
    ValidBytes = static_cast<std::int32_t>(got);
    BufferEnd = Buffer + got;
    *BufferEnd = '\0';
    return FillResult::Filled;
}

void TDataColumn::SplitLine(int handle, std::vector<std::string_view>& fields, Status& status,
                            std::string& line)
{
    line.clear();
    if (ValidBytes == 0 || Cursor >= BufferEnd) {
        const FillResult filled = Fill(handle);
        if (filled != FillResult::Filled) {
            status = filled == FillResult::Error ? Status::ReadError : Status::End;
            return;
        }
    }
    status = Status::Line;
    for (;;) {
        char* const lineEnd = Cursor + (FindLineEnd(Cursor, BufferEnd) - Cursor);
        line.append(Cursor, lineEnd);
        if (lineEnd < BufferEnd) {
            *lineEnd = '\0';
            Cursor = lineEnd + 1;
            break;
        }
        // The line goes on in the next fill, or ends with the file.
        const FillResult filled = Fill(handle);
        if (filled == FillResult::Error) {
            status = Status::ReadError;
            line.clear();
            return;
        }
        if (filled == FillResult::End) {
            AppendFields(line, fields);
            return;
        }
    }
    AppendFields(line, fields);
    // A LF right after the line end belongs to it, also across a refill.
    if (Cursor >= BufferEnd && Fill(handle) != FillResult::Filled)
        return;
    if (*Cursor == '\n')
        ++Cursor;
}

std::int32_t TDataColumn::Seek(int handle, std::int32_t distance, int origin)
{
    if (ValidBytes == 0) {
        if (origin < 0 || origin > 2)
            return -1;
        const off_t moved = ::lseek(handle, distance, WhenceOf(origin));
        if (moved < 0)
            return -1;
        BufferPos = static_cast<std::uint32_t>(moved);
        return static_cast<std::int32_t>(moved);
    }
    const std::int64_t position = std::int64_t(BufferPos) + (Cursor - Buffer);
    std::int64_t target;
    switch (origin) {
    case 0:
        if (distance < 0)
            return static_cast<std::int32_t>(position);
        target = distance;
        break;
    case 1:
        target = position + distance;
        break;
    case 2: {
        const off_t moved = ::lseek(handle, distance, SEEK_END);
        if (moved < 0)
            return -1;
        Fill(handle);
        return static_cast<std::int32_t>(moved);
    }
    default:
        return static_cast<std::int32_t>(position);
    }
    if (target >= BufferPos && target < std::int64_t(BufferPos) + ValidBytes) {
        Cursor = Buffer + (target - BufferPos);
        return static_cast<std::int32_t>(target);
    }
    if (target < 0 || ::lseek(handle, static_cast<off_t>(target), SEEK_SET) < 0)
        return -1;
    Fill(handle);
    return static_cast<std::int32_t>(target);
}

TDataLine::TDataLine() { Clear(); }

TDataLine::~TDataLine()
{
    Clear();
    Close();
}

bool TDataLine::Open(const std::string& path)
{
    Close();
    PathName = path;
    // Non-blocking so that a FIFO cannot hang the open; only regular files are read.
    const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info;
    if (handle >= 0 && (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(handle);
    } else if (handle >= 0) {
        ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK);
        Handle = handle;
        OwnsHandle = true;
        LineNumber = 0;
        ColumnReader = std::make_unique<TDataColumn>(1024);
        return true;
    }
    if (ErrorList != nullptr)
        ErrorList->Flag = 1;
    return false;
}

bool TDataLine::Close()
{
    bool closed = true;
    if (Handle != kNoFileHandle && OwnsHandle)
        closed = ::close(Handle) == 0;
    Handle = kNoFileHandle;
    OwnsHandle = false;
    ColumnReader.reset();
    return closed;
}

int TDataLine::SetHandle(int handle)
{
    if (handle == Handle)
        return handle;
    // An owned descriptor that is replaced would otherwise leak.
    if (OwnsHandle && Handle != kNoFileHandle)
        ::close(Handle);
    Handle = handle;
    OwnsHandle = false;
    if (handle == kNoFileHandle)
        ColumnReader.reset();
    else
        ColumnReader = std::make_unique<TDataColumn>(1024);
    return handle;
}

std::int32_t TDataLine::Seek(std::int32_t distance, int origin)
{
    if (ColumnReader)
        return ColumnReader->Seek(Handle, distance, origin);
    if (Handle == kNoFileHandle || origin < 0 || origin > 2)
        return -1;
    const off_t moved = ::lseek(Handle, distance, WhenceOf(origin));
    return moved < 0 ? -1 : static_cast<std::int32_t>(moved);
}

bool TDataLine::ReadLine()
{
    Clear();
    LastReadFailed = false;
    if (!ColumnReader)
        return false;
    TDataColumn::Status status = TDataColumn::Status::End;
    ColumnReader->SplitLine(Handle, Fields, status, LineText);
    if (status != TDataColumn::Status::Line) {
        LastReadFailed = status == TDataColumn::Status::ReadError;
        return false;
    }
    ++LineNumber;
    return true;
}

void TDataLine::Clear()
{
    LineText.clear();
    Fields.clear();
    OwnedFieldTexts.clear();
    FieldCursor = 0;
}

std::string TDataLine::GetString(int index)
{
    const std::string_view* field = FieldAt(index);
    return field != nullptr ? std::string(*field) : std::string();
}

std::int32_t TDataLine::GetString(char* buffer, std::size_t size, int index)
{
    const std::string_view* field = FieldAt(index);
    if (field == nullptr || size == 0)
        return -1;
    return static_cast<std::int32_t>(CopyTextBounded(buffer, size, *field));
}

std::int32_t TDataLine::GetInt(int index)
{
    const std::string_view* field = FieldAt(index);
    return field != nullptr ? ReadDecimalInt32(*field) : 0;
}

std::int32_t TDataLine::GetHex(int index)
{
    const std::string_view* field = FieldAt(index);
    if (field == nullptr)
        return 0;
    std::size_t at = 0;
    while (at < field->size() && (*field)[at] == ' ')
        ++at;
    std::uint32_t value = 0;
    for (int digit; at < field->size() && (digit = HexDigit((*field)[at])) >= 0; ++at)
        value = value * 16 + static_cast<std::uint32_t>(digit);
    return static_cast<std::int32_t>(value);
}

double TDataLine::GetDouble(int index)
{
    const std::string_view* field = FieldAt(index);
    return field != nullptr ? ReadDecimalDouble(*field) : 0.0;
}

void TDataLine::SetString(const std::string& text, int index)
{
    const std::string_view owned = OwnedFieldTexts.emplace_back(text);
    const int position = FieldIndex(index);
    if (position < static_cast<int>(Fields.size())) {
        Fields[static_cast<std::size_t>(position)] = owned;
        FieldCursor = position;
        return;
    }
    Fields.push_back(owned);
    ++FieldCursor;
}

void TDataLine::OwnFields()
{
    const std::less<const char*> before;
    const char* const text = LineText.data();
    for (std::string_view& field : Fields) {
        if (!before(field.data(), text) && !before(text + LineText.size(), field.data()))
            field = OwnedFieldTexts.emplace_back(field);
    }
}

void TDataLine::SetInt(std::int32_t value, int index)
{
    SetString(platform::FormatC("%d", value), index);
}

bool TDataLine::WriteLine()
{
    OwnFields();
    LineText.clear();
    const std::size_t joined = std::min<std::size_t>(
        FieldCursor > 0 ? static_cast<std::size_t>(FieldCursor) : 0, Fields.size());
    for (std::size_t i = 0; i < joined; ++i) {
        if (i > 0)
            LineText += ", ";
        LineText += Fields[i];
    }
    return WriteText(LineText);
}

bool TDataLine::WriteText(const std::string& text)
{
    const std::string line = text + "\r\n";
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t put = ::write(Handle, line.data() + written, line.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            throw enErrorType::WriteFailed;
        written += static_cast<std::size_t>(put);
    }
    ++LineNumber;
    return true;
}

void TVnDataLine::SetMarkers(const std::string& beginMarker, const std::string& endMarker)
{
    BeginMarker = beginMarker;
    EndMarker = endMarker;
}

bool TVnDataLine::FindSection(const std::string& head)
{
    while (ReadLine()) {
        if (LineText == head)
            return true;
        if (!EndMarker.empty() && LineText == EndMarker)
            return false;
    }
    return false;
}

bool TVnDataLine::FindSectionFromStart(int, const std::string& head)
{
    if (Seek(0, 0) < 0) {
        Close();
        return false;
    }
    if (!BeginMarker.empty()) {
        do {
            if (!ReadLine())
                return false;
        } while (LineText != BeginMarker);
    }
    return FindSection(head);
}

bool TVnDataLine::WriteKeyText(int, const std::string& key, const std::string& text)
{
    Clear();
    SetString(key, -1);
    SetString(text, -1);
    return WriteLine();
}

bool TVnDataLine::WriteKeyInt(int, const std::string& key, std::int32_t value)
{
    Clear();
    SetString(key, -1);
    SetInt(value, -1);
    return WriteLine();
}
