#pragma once
// Text line files of the document model: lines of comma-separated fields, surrounding blanks and
// tabs removed, read through a small buffer on a POSIX descriptor. CR LF, a lone CR, a lone LF
// and a NUL each end a line; LF LF counts as one line end. Writers join fields with ", " and end
// lines with CR LF. Text is code page 932 bytes; none of the separators occurs inside a
// double-byte character.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// No descriptor attached.
constexpr int kNoFileHandle = -1;

// The first byte that ends a line (NUL, CR or LF) in [from, end), or end.
const char* FindLineEnd(const char* from, const char* end);

// Thrown by value. WriteFailed: a line could not be written whole.
enum class enErrorType : std::uint8_t { None = 0, WriteFailed = 6 };

struct tagDataLineError {
    std::int32_t LineNumber = 0;
    std::int32_t FieldCount = 0;
    std::uint8_t Code = 0;
    std::uint8_t Kind = 0;
};

// An optional error list that an owner may attach to a line file; Open sets its flag when the
// file cannot be opened.
struct TDataLineErrors {
    std::vector<tagDataLineError> Entries;
    std::uint8_t Flag = 0;
};

// Buffered reader that hands out the next line of a descriptor, split into fields.
class TDataColumn {
public:
    enum class Status { Line = 1, End = 2, ReadError = 3 };

    explicit TDataColumn(std::uint32_t bufferSize = 1024);
    virtual ~TDataColumn();
    TDataColumn(const TDataColumn&) = delete;
    TDataColumn& operator=(const TDataColumn&) = delete;

    // The raw text of the next line (line end excluded) into `line`; its fields are appended to
    // `fields` as views into `line`, valid while `line` is unchanged. At the end of the file, or
    // on a read error, `line` is empty and `fields` untouched.
    void SplitLine(int handle, std::vector<std::string_view>& fields, Status& status, std::string& line);
    // Moves the logical read position (origin 0 begin, 1 current, 2 end); -1 when the file
    // cannot be positioned.
    std::int32_t Seek(int handle, std::int32_t distance, int origin);

    std::uint32_t Capacity() const { return static_cast<std::uint32_t>(BufferSize); }

private:
    enum class FillResult { Filled, End, Error };
    FillResult Fill(int handle);

    std::uint32_t BufferPos = 0;
    char* Buffer = nullptr;
    std::int32_t BufferSize = 0;
    std::int32_t ValidBytes = 0;
    char* Cursor = nullptr;
    char* BufferEnd = nullptr;
};

// A line file: reads and writes whole lines and gives typed access to the fields of the
// current line through a field cursor. An index below 0 names the field after the cursor.
class TDataLine {
public:
    TDataLine();
    virtual ~TDataLine();
    TDataLine(const TDataLine&) = delete;
    TDataLine& operator=(const TDataLine&) = delete;

    // Opens a regular file for reading; the line file owns the descriptor.
    bool Open(const std::string& path);
    // Closes an owned descriptor, detaches a borrowed one. False when close reported an error;
    // the descriptor is detached in any case (close releases it even then).
    bool Close();
    int GetHandle() const { return Handle; }
    // Attaches a descriptor opened elsewhere (borrowed: never closed by this object), or
    // detaches with kNoFileHandle. A different descriptor starts with an empty buffer.
    int SetHandle(int handle);
    std::int32_t Seek(std::int32_t distance, int origin);

    // False at the end of the file and on a read error; ReadFailed tells the two apart.
    bool ReadLine();
    bool ReadFailed() const { return LastReadFailed; }
    const std::string& GetLineText() const { return LineText; }
    std::int32_t GetLineNumber() const { return LineNumber; }
    std::size_t FieldCount() const { return Fields.size(); }
    std::int32_t GetFieldCursor() const { return FieldCursor; }
    void Clear();

    // Missing fields read as "", 0, 0.0; the buffer forms then return -1 and leave the buffer.
    std::string GetString(int index);
    // Copies at most size - 1 bytes and a NUL, never splitting a double-byte character.
    std::int32_t GetString(char* buffer, std::size_t size, int index);
    template <std::size_t N>
    std::int32_t GetString(char (&buffer)[N], int index)
    {
        return GetString(buffer, N, index);
    }
    // atoi of the C library.
    std::int32_t GetInt(int index);
    // Blanks, then hexadecimal digits (no sign, no prefix), 32 bits wrapping.
    std::int32_t GetHex(int index);
    // strtod of the C library on the decimal form only: "inf", "nan" and hexadecimal read as 0.
    double GetDouble(int index);

    void SetString(const std::string& text, int index);
    void SetInt(std::int32_t value, int index);

    // Joins the first FieldCursor fields with ", " and writes them as one line.
    bool WriteLine();
    // Writes the text and CR LF; raises enErrorType::WriteFailed when that fails.
    bool WriteText(const std::string& text);

    void AttachErrorList(TDataLineErrors* errors) { ErrorList = errors; }

protected:
    int Handle = kNoFileHandle;
    bool OwnsHandle = false;
    std::string PathName;
    std::int32_t LineNumber = 0;
    // Views into LineText as read, or into OwnedFieldTexts where set.
    std::vector<std::string_view> Fields;
    std::deque<std::string> OwnedFieldTexts;
    std::int32_t FieldCursor = 0;
    TDataLineErrors* ErrorList = nullptr;
    std::unique_ptr<TDataColumn> ColumnReader;
    std::string LineText;
    bool LastReadFailed = false;

private:
    // The position a field operation with `index` works on.
    int FieldIndex(int index) const { return index < 0 ? FieldCursor + 1 : index; }
    const std::string_view* FieldAt(int index)
    {
        const int position = FieldIndex(index);
        if (position >= static_cast<int>(Fields.size()))
            return nullptr;
        FieldCursor = position;
        return &Fields[static_cast<std::size_t>(position)];
    }
    // Moves the fields that view LineText into owned texts, before LineText changes.
    void OwnFields();
};

// A line file that knows the region of the file between a begin and an end marker line and
// finds section head lines inside it. Lines are compared whole and case-sensitively.
class TVnDataLine : public TDataLine {
public:
    TVnDataLine() = default;
    ~TVnDataLine() override = default;

    void SetMarkers(const std::string& beginMarker, const std::string& endMarker);
    // Reads on until a line equals the head (true; the head line is consumed). False at the end
    // marker, at the end of the file and on a read error (see ReadFailed).
    virtual bool FindSection(const std::string& head);
    // Rewinds the attached file, skips to the begin marker line, then FindSection. A file that
    // cannot be positioned is closed (detached when borrowed) and gives false.
    virtual bool FindSectionFromStart(int handle, const std::string& head);
    bool WriteKeyText(int handle, const std::string& key, const std::string& text);
    bool WriteKeyInt(int handle, const std::string& key, std::int32_t value);

protected:
    std::string BeginMarker;
    std::string EndMarker;
};
