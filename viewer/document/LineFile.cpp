#include "viewer/document/LineFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/Numbers.h"
#include "viewer/document/Helpers.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\0' || c == '\r' || c == '\n'; }

void TrimTrailingBlanks(std::string& text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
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

int WhenceOf(int origin)
{
    return origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
}

}  // namespace

TDataColumn::TDataColumn(std::uint32_t bufferSize)
{
    // A smaller buffer is better than none when memory is short.
    for (std::uint32_t size = bufferSize; size > 1; size /= 2) {
        Buffer = new (std::nothrow) char[std::size_t(size) + 1];
        if (Buffer != nullptr) {
            BufferSize = static_cast<std::int32_t>(size);
            break;
        }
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

std::string TDataColumn::SplitLine(int handle, std::vector<std::string>& fields, Status& status)
{
    if (ValidBytes == 0 || Cursor >= BufferEnd) {
        const FillResult filled = Fill(handle);
        if (filled != FillResult::Filled) {
            status = filled == FillResult::Error ? Status::ReadError : Status::End;
            return {};
        }
    }
    status = Status::Line;
    std::string line;
    std::string field;
    char* lineStart = Cursor;
    char* fieldStart = Cursor;
    bool atFieldStart = true;
    for (;;) {
        if (Cursor >= BufferEnd) {
            line.append(lineStart, BufferEnd);
            if (!atFieldStart)
                field.append(fieldStart, BufferEnd);
            const FillResult filled = Fill(handle);
            if (filled != FillResult::Filled) {
                if (filled == FillResult::Error) {
                    status = Status::ReadError;
                    return {};
                }
                TrimTrailingBlanks(field);
                fields.push_back(std::move(field));
                return line;
            }
            lineStart = fieldStart = Cursor;
        }
        const char byte = *Cursor;
        const bool lineEnd = IsLineEnd(byte);
        if (lineEnd)
            *Cursor = '\0';
        if (lineEnd || byte == ',') {
            if (!atFieldStart)
                field.append(fieldStart, Cursor);
            TrimTrailingBlanks(field);
            fields.push_back(std::move(field));
            field.clear();
            atFieldStart = true;
        } else if (!IsBlank(byte)) {
            atFieldStart = false;
        }
        ++Cursor;
        if (atFieldStart)
            fieldStart = Cursor;
        if (lineEnd) {
            line.append(lineStart, Cursor - 1);
            // A LF right after the line end belongs to it, also across a refill.
            if (Cursor >= BufferEnd && Fill(handle) != FillResult::Filled)
                return line;
            if (*Cursor == '\n')
                ++Cursor;
            return line;
        }
    }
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
    LineText = ColumnReader->SplitLine(Handle, Fields, status);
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
    FieldCursor = 0;
}

const std::string* TDataLine::FieldAt(int index)
{
    const int position = FieldIndex(index);
    if (position >= static_cast<int>(Fields.size()))
        return nullptr;
    FieldCursor = position;
    return &Fields[static_cast<std::size_t>(position)];
}

std::string TDataLine::GetString(int index)
{
    const std::string* field = FieldAt(index);
    return field != nullptr ? *field : std::string();
}

std::int32_t TDataLine::GetString(char* buffer, std::size_t size, int index)
{
    const std::string* field = FieldAt(index);
    if (field == nullptr || size == 0)
        return -1;
    return static_cast<std::int32_t>(CopyTextBounded(buffer, size, *field));
}

std::int32_t TDataLine::GetInt(int index)
{
    const std::string* field = FieldAt(index);
    return field != nullptr ? platform::ReadLeadingInt32(field->c_str()) : 0;
}

std::int32_t TDataLine::GetHex(int index)
{
    const std::string* field = FieldAt(index);
    if (field == nullptr)
        return 0;
    const char* text = field->c_str();
    while (*text == ' ')
        ++text;
    std::uint32_t value = 0;
    for (int digit; (digit = HexDigit(*text)) >= 0; ++text)
        value = value * 16 + static_cast<std::uint32_t>(digit);
    return static_cast<std::int32_t>(value);
}

double TDataLine::GetDouble(int index)
{
    const std::string* field = FieldAt(index);
    return field != nullptr ? platform::ReadLeadingDouble(field->c_str()) : 0.0;
}

void TDataLine::SetString(const std::string& text, int index)
{
    const int position = FieldIndex(index);
    if (position < static_cast<int>(Fields.size())) {
        Fields[static_cast<std::size_t>(position)] = text;
        FieldCursor = position;
        return;
    }
    Fields.push_back(text);
    ++FieldCursor;
}

void TDataLine::SetInt(std::int32_t value, int index)
{
    SetString(platform::FormatC("%d", value), index);
}

bool TDataLine::WriteLine()
{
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
