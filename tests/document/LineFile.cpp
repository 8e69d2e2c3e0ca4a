/*
 * Tests the line reader TDataLine, its subclass TVnDataLine (borrowed handles, writing,
 * marker-bounded section search) and the buffered splitter TDataColumn on files written into a
 * folder made for each test. Most checks write bytes with Write and read them back through Lines,
 * which drives Open, ReadLine, FieldCount and GetString and renders each line as "raw text =>
 * fields joined by |". LinesThroughBuffer renders the same string from TDataColumn::SplitLine with
 * buffers of a few bytes, so both paths must agree at every refill. Other tests compare typed
 * field reads with the platform number readers and cover bounded copies, CR LF output, seeking,
 * and handles that are borrowed, unreadable or not regular files.
 */
#include "viewer/document/LineFile.h"

#include "platform/system/Numbers.h"

#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test gets a folder named from the process id and the test name, so concurrent runs and
// other tests write elsewhere; TearDown removes the folder with everything in it.
class LineFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() /
                  ("linefile-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Writes the bytes unchanged in binary mode. The ofstream is a temporary that is destroyed at
    // the end of the statement, so the file is flushed and closed before any reader opens the
    // returned path.
    std::string Write(const std::string& bytes, const std::string& name = "a.txt")
    {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Reads raw bytes, so the CR LF pairs written by the line file stay visible in comparisons.
    std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Every line of the text: its raw text and fields joined by '|'.
    std::vector<std::string> Lines(const std::string& bytes)
    {
        TDataLine file;
        EXPECT_TRUE(file.Open(Write(bytes)));
        std::vector<std::string> lines;
        // ReadLine returns false both at the end and on a read error; the ReadFailed check after
        // the loop tells the two apart, so a failed read cannot pass as a shorter file.
        while (file.ReadLine()) {
            std::string fields;
            // Joining with '|' shows empty fields as adjacent separators: ",\n" gives two empty
            // fields, rendered as "|".
            for (std::size_t i = 0; i < file.FieldCount(); ++i)
                fields += (i ? "|" : "") + file.GetString(static_cast<int>(i));
            lines.push_back(file.GetLineText() + " => " + fields);
        }
        EXPECT_FALSE(file.ReadFailed());
        return lines;
    }

    // The same through a column reader of the given buffer size, so that every line end,
    // blank and field meets a refill somewhere.
    std::vector<std::string> LinesThroughBuffer(const std::string& bytes, std::uint32_t bufferSize)
    {
        // SplitLine takes the descriptor on every call; this helper opens it and closes it after
        // the last line.
        const int handle = ::open(Write(bytes).c_str(), O_RDONLY);
        EXPECT_GE(handle, 0);
        TDataColumn reader(bufferSize);
        // Capacity must be exactly the requested size, even at 1 byte, or the small sizes would
        // not force the refills this helper exists for.
        EXPECT_EQ(reader.Capacity(), bufferSize);
        std::vector<std::string> lines;
        for (;;) {
            std::vector<std::string_view> fields;
            std::string line;
            TDataColumn::Status status = TDataColumn::Status::Line;
            // status is set to Line before each call; any other value afterwards (end or failure)
            // ends the loop, so only lines reported as lines are kept.
            reader.SplitLine(handle, fields, status, line);
            if (status != TDataColumn::Status::Line)
                break;
            std::string joined;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                joined += i ? "|" : "";
                joined += fields[i];
            }
            lines.push_back(line + " => " + joined);
        }
        ::close(handle);
        return lines;
    }

    fs::path folder_;
};

// The cases fix the splitting rules. Blanks and tabs around a field are trimmed but inner blanks
// kept, a trailing comma gives an empty last field, and CR, LF, CR LF and a NUL byte each end a
// line. An LF right after a line ended by a lone LF is swallowed, so "a\n\nb" gives two lines.
// After CR LF, or as a lone CR, an empty line is kept: "a\r\n\nb" gives a, an empty line, then b.
// An empty file gives no lines.
TEST_F(LineFileTest, SplitsFieldsAndLineEnds)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a, b ,c", {"a, b ,c => a|b|c"}},
        {"  ,x\r\n", {"  ,x => |x"}},
        {"a,\n", {"a, => a|"}},
        {"\r\n", {" => "}},
        {",\n", {", => |"}},
        {"key ,  a b , 3\n", {"key ,  a b , 3 => key|a b|3"}},
        {"a\n\nb", {"a => a", "b => b"}},
        {"a\r\n\r\nb", {"a => a", " => ", "b => b"}},
        {"a\r\n\nb", {"a => a", " => ", "b => b"}},
        {"a\rb\r", {"a => a", "b => b"}},
        {std::string("a,b\0c\n", 6), {"a,b => a|b", "c => c"}},
        {"a\t,\tb\t", {"a\t,\tb\t => a|b"}},
        {"", {}},
        {" x y ,\t\t", {" x y ,\t\t => x y|"}},
        {"a\r\n\n\nb\n\r", {"a => a", " => ", "b => b", " => "}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(c.bytes), c.lines) << "bytes: " << c.bytes;
        // For these short inputs, buffers of 1, 2, 3 and 7 bytes put a refill inside CR LF pairs,
        // inside trimmed blanks and between a field and its comma.
        for (std::uint32_t bufferSize : {1u, 2u, 3u, 7u})
            EXPECT_EQ(LinesThroughBuffer(c.bytes, bufferSize), c.lines)
                << "bytes: " << c.bytes << ", buffer " << bufferSize;
    }
}

TEST_F(LineFileTest, LinesAndFieldsSpanBufferRefills)
{
    // 1024-byte buffer: a CR LF whose LF is the first byte of the next fill, and a field with
    // inner blanks across the refill.
    const std::string first(1023, 'x');
    // At 1503 bytes the field is longer than the whole buffer. It must come back whole, keeping
    // its two inner blanks and losing the blank before the comma.
    const std::string longField = std::string(1500, 'y') + "  z";
    const auto lines = Lines(first + "\r\n" + "a, " + longField + " ,b\n" + "last");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], first + " => " + first);
    EXPECT_EQ(lines[1], "a, " + longField + " ,b => a|" + longField + "|b");
    EXPECT_EQ(lines[2], "last => last");
}

TEST_F(LineFileTest, FieldCursorAndTypedReads)
{
    TDataLine file;
    ASSERT_TRUE(file.Open(Write("Title, x, 3\n 1aF, 0x10, -2.5e1, 12abc\n")));
    ASSERT_TRUE(file.ReadLine());
    // GetString(0) puts the cursor on field 0, and index -1 then reads the field after the cursor:
    // "x", then 3 as an int. A further -1 past the last field gives 0, and the cursor stays at 2.
    EXPECT_EQ(file.GetString(0), "Title");
    EXPECT_EQ(file.GetString(-1), "x");
    EXPECT_EQ(file.GetInt(-1), 3);
    EXPECT_EQ(file.GetInt(-1), 0);
    EXPECT_EQ(file.GetFieldCursor(), 2);
    char buffer[8] = "keep";
    // Field 5 does not exist, so the copy returns -1 and leaves the buffer as it was.
    EXPECT_EQ(file.GetString(buffer, 5), -1);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_DOUBLE_EQ(file.GetDouble(9), 0.0);

    ASSERT_TRUE(file.ReadLine());
    // " 1aF" reads as hex 1AF = 256 + 160 + 15 = 431. "0x10" gives 0 because the reader stops at
    // the x, and "12abc" gives its leading 12.
    EXPECT_EQ(file.GetHex(0), 431);
    EXPECT_EQ(file.GetHex(1), 0);
    EXPECT_DOUBLE_EQ(file.GetDouble(2), -25.0);
    EXPECT_EQ(file.GetInt(3), 12);
}

TEST_F(LineFileTest, NumbersReadAsTheCLibraryReadsDecimalText)
{
    // Integers: white space, sign, digits, saturated at 64 bits, then cut to 32 bits.
    const std::pair<const char*, std::int32_t> integers[] = {
        {"42", 42}, {"-17x", -17}, {"+8", 8}, {"\v\f 12", 12}, {"", 0}, {"-", 0}, {"+-3", 0},
        {"x1", 0}, {"2147483648", INT32_MIN}, {"4294967297", 1}, {"-4294967297", -1},
        {"9223372036854775807", -1}, {"9223372036854775808", -1}, {"99999999999999999999", -1},
        {"-9223372036854775808", 0}, {"-99999999999999999999", 0}, {"0x1F", 0}, {"1e3", 1},
    };
    // Reals: only the decimal form; "inf", "nan" and hexadecimal numbers give 0.
    const std::pair<const char*, double> reals[] = {
        {"-2.5e1", -25.0}, {".5", 0.5}, {"5.", 5.0}, {"1e", 1.0}, {"1e+", 1.0}, {"2E-1x", 0.2},
        {"inf", 0.0}, {"-infinity", 0.0}, {"nan", 0.0}, {"0x10", 0.0}, {"0x1p4", 0.0},
        {".", 0.0}, {"-.e1", 0.0}, {"\t 7", 7.0},
    };
    TDataLine line;
    // After Clear, SetString(text, -1) makes text the line's only field, so GetInt(0) parses just
    // that text. Worked cases: 4294967297 is 2^32 + 1 and keeps 1 after the cut to 32 bits;
    // 9223372036854775808 saturates to the 64-bit maximum, whose low 32 bits are all ones, giving
    // -1; the 64-bit minimum keeps 0.
    for (const auto& [text, value] : integers) {
        line.Clear();
        line.SetString(text, -1);
        EXPECT_EQ(line.GetInt(0), value) << text;
    }
    for (const auto& [text, value] : reals) {
        line.Clear();
        line.SetString(text, -1);
        EXPECT_EQ(line.GetDouble(0), value) << text;
    }

    // Every decimal text reads bit for bit as strtod reads it: long mantissas, large and small
    // powers, underflow and overflow included.
    std::vector<std::string> texts = {
        "0",     "-0",    "0.1",   "9007199254740993",  "9007199254740992.5", "1e22", "1e23",
        "1e-22", "1e-23", "123456789012345678901234567890", "0.000000000000000000000012345",
        "4.9e-324", "2.4703282292062328e-324", "1.7976931348623157e308", "1e309", "-1e400",
        "1e-400", "00000000000000000000000001.5", "1234567890123456789", "12345678901234567891",
        "0.3000000000000000444089209850062616169452667236328125",
    };
    // The fixed seed makes the 20000 random texts the same on every run. digits may return an
    // empty run, so "-", ".", "-." and a bare "e" or "e-" with no digits occur too.
    std::mt19937 random(7);
    auto digits = [&](int most) {
        std::string run(std::uniform_int_distribution<int>(0, most)(random), '0');
        for (char& c : run)
            c = static_cast<char>('0' + random() % 10);
        return run;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string text = random() % 2 ? "-" : "";
        text += digits(12);
        if (random() % 2)
            text += "." + digits(14);
        if (random() % 3 == 0)
            text += (random() % 2 ? "e-" : "e") + digits(3);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        line.Clear();
        line.SetString(text, -1);
        const double expected = platform::ReadLeadingDouble(text.c_str());
        const double actual = line.GetDouble(0);
        // memcmp compares the bits, so -0.0 and 0.0, which == treats as equal, must also match
        // strtod's result.
        EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0) << text;
        EXPECT_EQ(line.GetInt(0), platform::ReadLeadingInt32(text.c_str())) << text;
    }
}

// Fields read from a file are parts of the line, not texts of their own: a number stops at the
// field's end, whatever follows it on the line.
TEST_F(LineFileTest, NumbersStopAtTheFieldEnd)
{
    const std::vector<std::string> fields = {
        "1e", "1e+", "-.5", "7.", "12", "-0", "3.25e-2", "\v", "99999999999999999999", "1.5e400",
        "0.000000000000000000000012345", "+4",
    };
    std::string bytes;
    // Each separator variant follows every field on one line ended by CR LF. Whatever the
    // separators glue onto the next field, each field is checked against the platform readers
    // applied to its own GetString text, so a number read from the line buffer must not run past
    // its field.
    for (const char* after : {",", " ,", "\t, 1", ",2", "  ,e5"}) {
        for (const std::string& field : fields)
            bytes += field + after;
        bytes += "\r\n";
    }
    TDataLine file;
    ASSERT_TRUE(file.Open(Write(bytes)));
    int lines = 0;
    while (file.ReadLine()) {
        ++lines;
        for (std::size_t i = 0; i < file.FieldCount(); ++i) {
            const std::string text = file.GetString(static_cast<int>(i));
            const double expected = platform::ReadLeadingDouble(text.c_str());
            const double actual = file.GetDouble(static_cast<int>(i));
            EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0) << text;
            EXPECT_EQ(file.GetInt(static_cast<int>(i)), platform::ReadLeadingInt32(text.c_str())) << text;
        }
    }
    // One line for each of the five separator variants.
    EXPECT_EQ(lines, 5);
}

TEST_F(LineFileTest, BufferCopiesAreBoundedAndKeepWholeCharacters)
{
    TDataLine file;
    // "ab" then a double-byte character 0x82 0xA0.
    ASSERT_TRUE(file.Open(Write("ab\x82\xA0" "cd\n")));
    ASSERT_TRUE(file.ReadLine());
    char small[4];
    // The 4-byte buffer holds three bytes and a terminator. A third byte would be the lead of the
    // two-byte character without its second byte, so only "ab" is copied and 2 is returned.
    EXPECT_EQ(file.GetString(small, 0), 2);
    EXPECT_STREQ(small, "ab");
    char exact[5];
    // Five bytes hold "ab", the whole two-byte character and the terminator, so the copy stops
    // after the field's fourth byte.
    EXPECT_EQ(file.GetString(exact, 0), 4);
    EXPECT_STREQ(exact, "ab\x82\xA0");
}

TEST_F(LineFileTest, WritesJoinedFieldsWithCrLf)
{
    const std::string path = (folder_ / "out.txt").string();
    const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(handle, 0);
    {
        TVnDataLine file;
        file.SetHandle(handle);
        // Clear empties the fields; SetString and SetInt with -1 then append, and WriteLine writes
        // "a, b, 7": fields joined by ", " and ended with CR LF.
        file.Clear();
        file.SetString("a", -1);
        file.SetString("b", -1);
        file.SetInt(7, -1);
        EXPECT_TRUE(file.WriteLine());
        file.Clear();
        // A cleared line writes as a bare CR LF.
        EXPECT_TRUE(file.WriteLine());
        // The key writers take the descriptor as an argument and write "key, value" lines. The
        // expected output shows that "Version" remains as field 0 afterwards.
        EXPECT_TRUE(file.WriteKeyText(handle, "Title", "t"));
        EXPECT_TRUE(file.WriteKeyInt(handle, "Version", -402));
        file.SetString("B", 1);  // replaces field 1 and moves the cursor there: one field joins
        EXPECT_TRUE(file.WriteLine());
        // Every write counts, so five written lines give line number 5.
        EXPECT_EQ(file.GetLineNumber(), 5);
    }
    // The borrowed descriptor is still open after the line file is gone.
    EXPECT_NE(::fcntl(handle, F_GETFD), -1);
    ::close(handle);
    EXPECT_EQ(Read(path), "a, b, 7\r\n\r\nTitle, t\r\nVersion, -402\r\nVersion\r\n");
}

TEST_F(LineFileTest, FailedWriteRaises)
{
    TDataLine file;
    ASSERT_TRUE(file.Open(Write("x")));  // opened for reading only
    // The descriptor was opened read-only, so the write fails and throws an enErrorType by value.
    // The catch below compares it as the integer 6.
    EXPECT_THROW(file.WriteText("no"), enErrorType);
    try {
        file.WriteText("no");
    } catch (enErrorType error) {
        EXPECT_EQ(static_cast<int>(error), 6);
    }
}

TEST_F(LineFileTest, FindsSectionsInsideTheMarkers)
{
    const std::string text =
        "[Header]\n@BEGIN@\n[Header] \n[Other]\nx\n@END@\n[Header]\nafter\n";
    TVnDataLine file;
    ASSERT_TRUE(file.Open(Write(text)));
    file.SetMarkers("@BEGIN@", "@END@");
    // The head before the begin marker does not count; the one with a blank never matches.
    EXPECT_FALSE(file.FindSectionFromStart(file.GetHandle(), "[Header]"));
    // The failed search stops at the end marker line instead of reading the rest of the file.
    EXPECT_EQ(file.GetLineText(), "@END@");
    // FindSectionFromStart starts again from the beginning, so it finds [Other] even though the
    // previous search had passed it. The next ReadLine gives the line after the head.
    EXPECT_TRUE(file.FindSectionFromStart(file.GetHandle(), "[Other]"));
    ASSERT_TRUE(file.ReadLine());
    EXPECT_EQ(file.GetLineText(), "x");
    EXPECT_FALSE(file.FindSectionFromStart(file.GetHandle(), "[Missing]"));

    // With empty markers the whole file counts, so the very first line matches.
    file.SetMarkers("", "");
    EXPECT_TRUE(file.FindSectionFromStart(file.GetHandle(), "[Header]"));
    ASSERT_TRUE(file.ReadLine());
    EXPECT_EQ(file.GetLineText(), "@BEGIN@");
    // FindSection continues from the current line instead of starting over. It passes "[Header] ",
    // which has a blank, and finds the [Header] after the end marker.
    EXPECT_TRUE(file.FindSection("[Header]"));
    ASSERT_TRUE(file.ReadLine());
    EXPECT_EQ(file.GetLineText(), "after");
}

TEST_F(LineFileTest, SeeksInsideAndOutsideTheBuffer)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line" + std::to_string(i) + "\n";
    TDataLine file;
    ASSERT_TRUE(file.Open(Write(text)));
    ASSERT_TRUE(file.ReadLine());
    // Origin 0 counts from the start. "line0\n" is 6 bytes, so offset 6 is the start of line1; it
    // lies in the data already buffered by the first ReadLine.
    EXPECT_EQ(file.Seek(6, 0), 6);  // inside the buffer
    ASSERT_TRUE(file.ReadLine());
    EXPECT_EQ(file.GetLineText(), "line1");
    const auto offset = static_cast<std::int32_t>(text.find("line250"));
    // line0 to line9 take 60 bytes, line10 to line99 take 630 and line100 to line249 take 1200, so
    // the offset is 1890, past the buffered data.
    EXPECT_EQ(file.Seek(offset, 0), offset);  // beyond the buffer
    ASSERT_TRUE(file.ReadLine());
    EXPECT_EQ(file.GetLineText(), "line250");
    // Origin 2 counts from the end. "line299\n" is 8 bytes, so -8 lands on its first byte, and
    // after that line ReadLine reports the end.
    EXPECT_EQ(file.Seek(-8, 2), static_cast<std::int32_t>(text.size()) - 8);
    ASSERT_TRUE(file.ReadLine());
    EXPECT_EQ(file.GetLineText(), "line299");
    EXPECT_FALSE(file.ReadLine());
}

TEST_F(LineFileTest, ReadErrorIsToldApartFromTheEnd)
{
    // A folder opens for reading, but reading it fails.
    const int handle = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(handle, 0);
    TVnDataLine file;
    file.SetHandle(handle);
    EXPECT_FALSE(file.ReadLine());
    EXPECT_TRUE(file.ReadFailed());
    // The section search fails as well and the failure flag stays set, so a caller can tell a read
    // error from a missing section.
    EXPECT_FALSE(file.FindSection("[Header]"));
    EXPECT_TRUE(file.ReadFailed());
    // The handle is detached before the test closes the descriptor itself.
    file.SetHandle(kNoFileHandle);
    ::close(handle);

    TDataLine ended;
    ASSERT_TRUE(ended.Open(Write("only")));
    // A last line without a line end is still returned; the false that follows is the end, and
    // ReadFailed stays false.
    EXPECT_TRUE(ended.ReadLine());
    EXPECT_FALSE(ended.ReadLine());
    EXPECT_FALSE(ended.ReadFailed());
}

TEST_F(LineFileTest, OpenRefusesWhatIsNotARegularFile)
{
    TDataLineErrors errors;
    TDataLine file;
    // Failures are reported into the attached list; a missing file sets Flag to 1.
    file.AttachErrorList(&errors);
    EXPECT_FALSE(file.Open((folder_ / "missing.txt").string()));
    EXPECT_EQ(errors.Flag, 1);
    // A folder is refused even though it exists.
    EXPECT_FALSE(file.Open(folder_.string()));
    const std::string fifo = (folder_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(file.Open(fifo));  // and does not hang
    // After the fifo is refused, the reader holds no handle.
    EXPECT_EQ(file.GetHandle(), kNoFileHandle);
}

TEST_F(LineFileTest, SetHandleStartsANewBufferAndNeverClosesBorrowedDescriptors)
{
    const std::string first = Write("one\ntwo\n", "1.txt");
    const std::string second = Write("uno\ndos\n", "2.txt");
    const int a = ::open(first.c_str(), O_RDONLY);
    const int b = ::open(second.c_str(), O_RDONLY);
    {
        TVnDataLine file;
        file.SetHandle(a);
        ASSERT_TRUE(file.ReadLine());
        EXPECT_EQ(file.GetLineText(), "one");
        // SetHandle starts a new buffer, so "two", which was buffered from a, is dropped.
        file.SetHandle(b);
        ASSERT_TRUE(file.ReadLine());
        EXPECT_EQ(file.GetLineText(), "uno");  // not "two" from the old buffer
        file.SetMarkers("", "");
        // Close on a borrowed handle returns true and only detaches it. The fcntl checks after the
        // block show that neither Close nor the destructor closed a or b.
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(file.GetHandle(), kNoFileHandle);
    }
    EXPECT_NE(::fcntl(a, F_GETFD), -1);
    EXPECT_NE(::fcntl(b, F_GETFD), -1);
    ::close(a);
    ::close(b);
}

TEST_F(LineFileTest, UnseekableBorrowedHandleIsDetachedNotClosed)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    TVnDataLine file;
    file.SetHandle(pipeEnds[0]);
    // A pipe cannot be rewound, so a search from the start fails. The reader detaches the handle,
    // and the pipe end stays open.
    EXPECT_FALSE(file.FindSectionFromStart(file.GetHandle(), "[Header]"));
    EXPECT_EQ(file.GetHandle(), kNoFileHandle);
    EXPECT_NE(::fcntl(pipeEnds[0], F_GETFD), -1);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

}  // namespace
