/*
 * Tests three header functions exported by a shared library, bound by name at run time: read,
 * write and create an image header. Each takes a path, a record pointer and a layout number, and
 * returns 1 on success or 0 on failure. The fixture loads the library, binds the three symbols and
 * writes a sample image into a temporary folder before each test; TearDown frees the library.
 * Tests compare layouts, check that failures leave records and files untouched, refuse files that
 * are not regular, read short images, and check fixed-width fields. Other tests cover pixel sizes
 * and the layout conversion functions, which are called directly.
 */
#include "headerlib/Exports.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "headerlib/HeaderLayouts.h"
#include "headerlib/values/HeaderValues.h"
#include "platform/system/Library.h"
#include "tests/headerlib/TestFiles.h"
#include "tests/support/BlockWatchdog.h"
#include "tools/MoxSample.h"

namespace {

// The exports as the program sees them: bound from libKaptio.so beside the test program.
class ExportTest : public ::testing::Test {
protected:
    // The library must load before the symbols are bound, and the sample image is written after;
    // each ASSERT stops the test if its step fails.
    void SetUp() override
    {
        module_ = platform::LoadLibrary("Kaptio.DLL");
        ASSERT_NE(module_, nullptr) << "libKaptio.so is not beside the test program";
        read_ = Bind("vnReadMoxImageHeader");
        write_ = Bind("vnWriteMoxImageHeader");
        create_ = Bind("vnCreateMoxImageHeader");
        ASSERT_TRUE(read_ && write_ && create_);
        mox_ = folder_.File("HOLE.MOX");
        ASSERT_TRUE(samplegen::WriteMoxSample(mox_, sample_));
    }
    void TearDown() override { platform::FreeLibrary(module_); }

    // Casts the found symbol to the shared export signature; SetUp asserts that all three results
    // are non-null.
    MoxImageHeaderExport Bind(const char* name)
    {
        return reinterpret_cast<MoxImageHeaderExport>(platform::FindSymbol(module_, name));
    }

    void* module_ = nullptr;
    MoxImageHeaderExport read_ = nullptr;
    MoxImageHeaderExport write_ = nullptr;
    MoxImageHeaderExport create_ = nullptr;
    testfiles::TempFolder folder_;
    samplegen::MoxSampleOptions sample_;
    std::string mox_;
};

// Sets every byte of the record, padding included, to one value; the record type must be trivially
// copyable for memset.
template <typename Record>
Record Filled(unsigned char byte)
{
    Record record;
    std::memset(&record, byte, sizeof record);
    return record;
}

// Compares bytewise against the same pattern, so a write anywhere in the record, padding included,
// is caught.
template <typename Record>
bool Untouched(const Record& record, unsigned char byte)
{
    const Record pattern = Filled<Record>(byte);
    return std::memcmp(&record, &pattern, sizeof record) == 0;
}

// The two records start with different fill bytes, so they can only compare equal if each read
// wrote every byte.
TEST_F(ExportTest, LayoutsTwoAndThreeGiveTheSame600Bytes)
{
    auto fields = Filled<tagMoxImageHeader>(0xAB);
    auto raw = Filled<tagMoxImageHeader>(0xCD);
    ASSERT_EQ(read_(mox_.c_str(), &fields, kMoxLayoutFields), 1);
    ASSERT_EQ(read_(mox_.c_str(), &raw, kMoxLayoutRaw), 1);
    EXPECT_EQ(std::memcmp(&fields, &raw, sizeof raw), 0);
    EXPECT_DOUBLE_EQ(fields.Version, 5.0);
    EXPECT_EQ(fields.LineCount, sample_.lineCount);
    EXPECT_EQ(fields.FileType, 0);
}

// The V1 record starts filled, so equal values show that the read set these fields rather than
// leaving the fill.
TEST_F(ExportTest, LayoutOneCarriesTheSameValues)
{
    tagMoxImageHeader fields;
    auto older = Filled<tagMoxImageHeaderV1>(0xAB);
    ASSERT_EQ(read_(mox_.c_str(), &fields, kMoxLayoutFields), 1);
    ASSERT_EQ(read_(mox_.c_str(), &older, kMoxLayoutV1), 1);
    EXPECT_DOUBLE_EQ(older.RecStart, fields.RecStart);
    EXPECT_DOUBLE_EQ(older.RecEnd, fields.RecEnd);
    EXPECT_STREQ(older.Locality, fields.Locality);
    EXPECT_EQ(older.LineCount, fields.LineCount);
    EXPECT_EQ(older.LastTag, fields.LastTag);
    EXPECT_EQ(older.RgbOrder, fields.RgbOrder);
    EXPECT_EQ(older.Flag, 0);
}

// Each failing case must return 0 and leave the 0xAB pattern in place. The short file holds 100
// bytes, fewer than the 512-byte header that create writes.
TEST_F(ExportTest, FailedReadsLeaveTheRecordUntouched)
{
    const std::string missing = folder_.File("MISSING.MOX");
    const std::string broken = folder_.File("BROKEN.MOX");
    testfiles::WriteAll(broken, std::string(100, 'V'));
    const struct {
        const char* what;
        const char* path;
        int layout;
    } cases[] = {
        {"layout 4", mox_.c_str(), 4},       {"layout 0", mox_.c_str(), 0},
        {"missing file", missing.c_str(), 2}, {"short file", broken.c_str(), 3},
        {"null path", nullptr, 2},
    };
    for (const auto& c : cases) {
        auto record = Filled<tagMoxImageHeader>(0xAB);
        EXPECT_EQ(read_(c.path, &record, c.layout), 0) << c.what;
        EXPECT_TRUE(Untouched(record, 0xAB)) << c.what;
    }
    // Null records for read and write and a null path for create are refused as well.
    EXPECT_EQ(read_(mox_.c_str(), nullptr, 2), 0);
    EXPECT_EQ(write_(mox_.c_str(), nullptr, 2), 0);
    tagMoxImageHeader record = DefaultMoxImageHeader();
    EXPECT_EQ(create_(nullptr, &record, 2), 0);
}

// A FIFO, a folder or a device named like an image: every export fails at once (the read of a
// FIFO without a writer, or the write to one without a reader, would otherwise wait for good).
TEST_F(ExportTest, FilesThatAreNotRegularFailAtOnce)
{
    const std::string fifo = folder_.File("FIFO.MOX");
    const std::string folder = folder_.File("FOLDER.MOX");
    const std::string device = folder_.File("DEVICE.MOX");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);
    // Gives the loop 20 seconds, so a call that blocks on the FIFO shows up instead of stalling
    // the run.
    const BlockWatchdog watchdog("header exports on files that are not regular", std::chrono::seconds(20));
    for (const std::string& path : {fifo, folder, device}) {
        auto record = Filled<tagMoxImageHeader>(0xAB);
        EXPECT_EQ(read_(path.c_str(), &record, kMoxLayoutFields), 0) << path;
        EXPECT_TRUE(Untouched(record, 0xAB)) << path;
        tagMoxImageHeader header = samplegen::SampleHeaderRecord(sample_);
        EXPECT_EQ(write_(path.c_str(), &header, kMoxLayoutFields), 0) << path;
        EXPECT_EQ(create_(path.c_str(), &header, kMoxLayoutFields), 0) << path;
    }
}

// An image of versions 1 to 3 that holds its header and no whole line: the scan reads no tag
// and falls back on the tag the last line should carry, one step above the header's first depth
// when scanned down, the header's own depth when scanned up. The header reads with 0 lines.
// Versions 4 and 5 count from the first line, so their fallback is minus one step and the read
// fails, unless the step is 0.
TEST_F(ExportTest, AnImageWithoutAWholeLineReadsByItsFallbackTag)
{
    // kNoRead marks cases where the read must fail and leave the record filled.
    constexpr int kNoRead = -2;
    const struct {
        const char* what;
        double version;
        int scanDir;
        int lines;
        int partialBytes;
        int span;
        double recStart;
        double recEnd;
        int lineCount;  // kNoRead: the read fails
    } cases[] = {
        {"1.00, header only", 1.0, 1, 0, 0, 1, 10.0, 9.999, 0},
        {"2.00, header only", 2.0, 1, 0, 0, 1, 10.0, 9.999, 0},
        {"3.00, header only", 3.0, 1, 0, 0, 1, 10.0, 9.999, 0},
        {"3.20, header only", 3.20, 1, 0, 0, 1, 10.0, 9.999, 0},
        {"3.60 up, header only", 3.60, -1, 0, 0, 1, 10.0, 10.0, 0},
        {"1.00, a partial line", 1.0, 1, 0, 700, 1, 10.0, 9.999, 0},
        {"3.20, a partial line", 3.20, 1, 0, 1083, 2, 10.0, 9.998, 0},
        {"3.20 up, a partial line", 3.20, -1, 0, 1, 1, 10.0, 10.0, 0},
        {"1.00, exactly one line", 1.0, 1, 1, 0, 1, 10.0, 10.0, 1},
        {"3.20, exactly one line", 3.20, 1, 1, 0, 1, 10.0, 10.0, 1},
        {"3.20 up, exactly one line", 3.20, -1, 1, 0, 1, 10.0, 10.0, 1},
        {"4.00, header only", 4.0, 1, 0, 0, 1, 0, 0, kNoRead},
        {"5.00, a partial line", 5.0, 1, 0, 500, 1, 0, 0, kNoRead},
        {"5.00 with no step, header only", 5.0, 1, 0, 0, 0, 10.0, 10.0, 0},
        {"5.00, exactly one line", 5.0, 1, 1, 0, 1, 10.0, 10.0, 1},
    };
    const std::string path = folder_.File("SHORT.MOX");
    // Every case rewrites the same file, so nothing from an earlier case survives into the next
    // one.
    for (const auto& c : cases) {
        samplegen::MoxSampleOptions options;
        options.version = c.version;
        options.scanDir = c.scanDir;
        options.lineCount = c.lines;
        options.partialLineBytes = c.partialBytes;
        options.span = c.span;
        ASSERT_TRUE(samplegen::WriteMoxSample(path, options)) << c.what;
        auto record = Filled<tagMoxImageHeader>(0xAB);
        const int read = read_(path.c_str(), &record, kMoxLayoutFields);
        if (c.lineCount == kNoRead) {
            EXPECT_EQ(read, 0) << c.what;
            EXPECT_TRUE(Untouched(record, 0xAB)) << c.what;
            continue;
        }
        ASSERT_EQ(read, 1) << c.what;
        EXPECT_NEAR(record.Version, c.version, 1e-9) << c.what;
        EXPECT_NEAR(record.RecStart, c.recStart, 1e-9) << c.what;
        EXPECT_NEAR(record.RecEnd, c.recEnd, 1e-9) << c.what;
        EXPECT_EQ(record.LineCount, c.lineCount) << c.what;
        // The tags must match DepthToTag of the expected depths, and ScanPixelLine must equal
        // PixelLine.
        EXPECT_EQ(record.FirstTag, kaptio::DepthToTag(c.recStart)) << c.what;
        EXPECT_EQ(record.LastTag, kaptio::DepthToTag(c.recEnd)) << c.what;
        EXPECT_STREQ(record.Locality, "SITE-A") << c.what;
        EXPECT_EQ(record.ScanPixelLine, record.PixelLine) << c.what;
    }
}

using FieldSetter = void (*)(tagMoxImageHeader&, double);

// offset is the byte position in the header where text is expected after the write.
struct FieldWidthCase {
    const char* what;
    double version;
    int fileType;  // of the record: 1 writes Extra2 and Extra3, 0 the line fields
    FieldSetter set;
    double value;
    std::size_t offset;
    const char* text;  // the header's characters from the offset after the write; nullptr: refused
};

// A value printed wider than its field runs on into the bytes after it. The write takes it when
// it reads back as the value: the characters cut off by the field's width do not change the
// number, and they land on bytes that no field of the header's version uses or that a later
// field writes again. A value that would read back as another, or that would overwrite a field
// written before it or one that this kind of file leaves unwritten, is refused and nothing is
// written.
TEST_F(ExportTest, AValueWiderThanItsFieldIsWrittenWhenItReadsBackTheSame)
{
    const FieldSetter diameter = [](tagMoxImageHeader& r, double v) { r.Diameter = v; };
    const FieldSetter extra3 = [](tagMoxImageHeader& r, double v) { r.Extra3 = static_cast<std::int32_t>(v); };
    const FieldSetter magDec = [](tagMoxImageHeader& r, double v) { r.MagDec = v; };
    const FieldSetter magInc = [](tagMoxImageHeader& r, double v) { r.MagInc = v; };
    const FieldSetter offsetR = [](tagMoxImageHeader& r, double v) { r.OffsetR = static_cast<std::int32_t>(v); };
    const FieldSetter offsetB = [](tagMoxImageHeader& r, double v) { r.OffsetB = static_cast<std::int32_t>(v); };
    const FieldSetter bytesPerPixel = [](tagMoxImageHeader& r, double v) {
        r.BytesPerPixel = static_cast<std::int32_t>(v);
    };
    const FieldSetter span = [](tagMoxImageHeader& r, double v) { r.Span = static_cast<std::int32_t>(v); };
    const FieldSetter encPrec = [](tagMoxImageHeader& r, double v) { r.EncPrec = v; };
    const FieldSetter pixelLine = [](tagMoxImageHeader& r, double v) { r.PixelLine = static_cast<std::int32_t>(v); };
    const FieldSetter entryCount = [](tagMoxImageHeader& r, double v) {
        r.EntryCount = static_cast<std::int32_t>(v);
    };
    const FieldSetter recStart = [](tagMoxImageHeader& r, double v) { r.RecStart = v; };
    const FieldSetter recEnd = [](tagMoxImageHeader& r, double v) { r.RecEnd = v; };
    const FieldSetter probeDir = [](tagMoxImageHeader& r, double v) { r.ProbeDir = static_cast<std::int32_t>(v); };
    const FieldSetter probeInc = [](tagMoxImageHeader& r, double v) { r.ProbeInc = static_cast<std::int32_t>(v); };
    const FieldSetter extra1 = [](tagMoxImageHeader& r, double v) { r.Extra1 = static_cast<std::int32_t>(v); };
    const FieldSetter extra2 = [](tagMoxImageHeader& r, double v) { r.Extra2 = static_cast<std::int32_t>(v); };

    // For example, Diameter 1000 writes seven characters from offset 150. That runs into bytes
    // 156-159, which are spare from version 4 on, while at offset 68 in version 3 the same value
    // is refused.
    const FieldWidthCase cases[] = {
        // the extra zero lands on the scan letter (and the direction letter), written after it
        {"EncPrec 10.0, version 1", 1.0, 0, encPrec, 10.0, 51, "10.0"},
        {"EncPrec 12.5, version 3", 3.20, 0, encPrec, 12.5, 51, "12.5"},
        {"EncPrec 10.0, version 4", 4.0, 0, encPrec, 10.0, 51, "10.0"},
        {"EncPrec 12.5, version 5", 5.0, 0, encPrec, 12.5, 51, "12.5"},
        {"EncPrec 100.0 over both letters, version 4", 4.0, 0, encPrec, 100.0, 51, "100."},
        {"EncPrec 12.55 would read 12.5, version 3", 3.20, 0, encPrec, 12.55, 51, nullptr},
        {"EncPrec 12.55 would read 12.5, version 5", 5.0, 0, encPrec, 12.55, 51, nullptr},
        // declination runs to 180 degrees either way; its extra zero lands on MagInc
        {"MagDec 100.0, version 4", 4.0, 0, magDec, 100.0, 115, "+100."},
        {"MagDec -100.0, version 5", 5.0, 0, magDec, -100.0, 115, "-100."},
        {"MagDec -180.0 of a header-only file, version 4", 4.0, 1, magDec, -180.0, 115, "-180."},
        {"MagDec 180.0, version 5", 5.0, 0, magDec, 180.0, 115, "+180."},
        {"MagDec 100.5 would read 100, version 4", 4.0, 0, magDec, 100.5, 115, nullptr},
        // depths of 10,000 m: the extra zero lands on the next depth, EntryCount or Span
        {"first depth 10,000 m, version 4", 4.0, 0, recStart, 10000.0, 87, "+10000.00"},
        {"other depth 10,000 m, version 4", 4.0, 0, recEnd, 10000.0, 96, "+10000.00"},
        {"other depth -10,000 m, version 5", 5.0, 0, recEnd, -10000.0, 96, "-10000.00"},
        {"first depth 100,000 m, version 5", 5.0, 0, recStart, 100000.0, 87, "+100000.0"},
        {"depth 10,000 m, version 3", 3.20, 0, recStart, 10000.0, 39, "10000.00"},
        {"depth 10,000 m, version 1", 1.0, 0, recStart, 10000.0, 39, "10000.00"},
        {"depth 12,345.678 m would read 12,345.67, version 4", 4.0, 0, recStart, 12345.678, 87, nullptr},
        {"depth 10,000 m onto the Span a header-only file leaves, version 3", 3.20, 1, recStart, 10000.0, 39,
         nullptr},
        // into bytes 156-159, spare from version 4 on
        {"Diameter 1000 mm, version 4", 4.0, 0, diameter, 1000.0, 150, "1000.00"},
        {"Diameter 1000 mm, version 5", 5.0, 0, diameter, 1000.0, 150, "1000.00"},
        {"Diameter 1000.25 mm would read 1000.2, version 4", 4.0, 0, diameter, 1000.25, 150, nullptr},
        {"Diameter 1,000,000 mm would read 100,000, version 5", 5.0, 0, diameter, 1000000.0, 150, nullptr},
        {"Diameter 10,000,000 mm, version 4", 4.0, 0, diameter, 10000000.0, 150, nullptr},
        {"Diameter 1000 mm would read 100, version 3", 3.20, 0, diameter, 1000.0, 68, nullptr},
        // into bytes 87-127, spare before version 4, the depths (written before) from version 4 on
        {"Extra3 10, version 3", 3.20, 1, extra3, 10.0, 83, "10.00"},
        {"Extra3 99, version 1", 1.0, 1, extra3, 99.0, 83, "99.00"},
        {"Extra3 -5, version 2", 2.0, 1, extra3, -5.0, 83, "-5.00"},
        {"Extra3 10000 would read 1000, version 3", 3.20, 1, extra3, 10000.0, 83, nullptr},
        {"Extra3 10 onto the first depth, version 4", 4.0, 1, extra3, 10.0, 83, nullptr},
        {"Extra3 -5 onto the first depth, version 5", 5.0, 1, extra3, -5.0, 83, nullptr},
        // into bytes 125-127, spare in every version
        {"MagInc -100, version 4", 4.0, 0, magInc, -100.0, 120, "-100.0"},
        {"MagInc 100.5 would read 100, version 5", 5.0, 0, magInc, 100.5, 120, nullptr},
        {"MagInc 10000 would read 1000, version 5", 5.0, 0, magInc, 10000.0, 120, nullptr},
        // a colour offset owns four bytes
        {"OffsetR 100 fills its field", 4.0, 0, offsetR, 100.0, 138, "+100"},
        {"OffsetR 1000 would read 100", 3.20, 0, offsetR, 1000.0, 138, nullptr},
        {"OffsetB 1000 would read 100, version 3", 3.20, 0, offsetB, 1000.0, 146, nullptr},
        {"OffsetB -1000 onto the Diameter, version 4", 4.0, 0, offsetB, -1000.0, 146, nullptr},
        // one digit character
        {"BytesPerPixel 9, version 4", 4.0, 0, bytesPerPixel, 9.0, 107, "9"},
        {"BytesPerPixel 10 is no digit, version 4", 4.0, 0, bytesPerPixel, 10.0, 107, nullptr},
        {"BytesPerPixel -1 is no digit, version 5", 5.0, 0, bytesPerPixel, -1.0, 107, nullptr},
        // integers whose cut would read as another number
        {"Span 1000", 4.0, 0, span, 1000.0, 47, nullptr},
        {"negative Span", 3.20, 0, span, -100.0, 47, nullptr},
        {"PixelLine 10000", 5.0, 0, pixelLine, 10000.0, 108, nullptr},
        {"EntryCount 100", 4.0, 0, entryCount, 100.0, 105, nullptr},
        {"ProbeDir 1000", 4.0, 0, probeDir, 1000.0, 71, nullptr},
        {"ProbeInc -100", 3.20, 0, probeInc, -100.0, 74, nullptr},
        {"Extra1 1000", 5.0, 0, extra1, 1000.0, 77, nullptr},
        {"Extra2 1000", 3.20, 1, extra2, 1000.0, 80, nullptr},
    };
    // Every file is named .HDR, so that reading it back runs no line scan; what the writer fills
    // follows the record's FileType. The bytes after the header must stay as they were.
    const std::string tail(88, 'x');
    const std::string reference = folder_.File("REF.HDR");
    const std::string target = folder_.File("WIDE.HDR");
    for (const FieldWidthCase& c : cases) {
        // Setting each field under test to a known value puts them all in the reference bytes, so
        // an overwrite of any of them shows as a mismatch.
        tagMoxImageHeader base = samplegen::SampleHeaderRecord(sample_);
        base.Version = c.version;
        base.FileType = c.fileType;
        base.Diameter = 76.0;
        base.Extra2 = 42;
        base.Extra3 = 7;
        base.MagInc = 49.0;
        base.OffsetR = 12, base.OffsetG = -3, base.OffsetB = 5;
        // The reference is rebuilt each case because Version and FileType change which fields the
        // writer fills.
        testfiles::WriteAll(reference, std::string(512, 'h') + tail);
        ASSERT_EQ(write_(reference.c_str(), &base, kMoxLayoutFields), 1) << c.what;
        tagMoxImageHeader referenceBack;
        ASSERT_EQ(read_(reference.c_str(), &referenceBack, kMoxLayoutFields), 1) << c.what;

        tagMoxImageHeader record = base;
        c.set(record, c.value);
        const std::string before = std::string(512, 'h') + tail;
        testfiles::WriteAll(target, before);
        const int written = write_(target.c_str(), &record, kMoxLayoutFields);
        if (c.text == nullptr) {
            EXPECT_EQ(written, 0) << c.what;
            EXPECT_EQ(testfiles::ReadAll(target), before) << c.what;
            continue;
        }
        ASSERT_EQ(written, 1) << c.what;
        std::string expected = testfiles::ReadAll(reference);
        expected.replace(c.offset, std::strlen(c.text), c.text);
        EXPECT_EQ(testfiles::ReadAll(target), expected) << c.what;

        tagMoxImageHeader back;
        ASSERT_EQ(read_(target.c_str(), &back, kMoxLayoutFields), 1) << c.what;
        c.set(referenceBack, c.value);
        // The read derives TagStep from Span and EncPrec, so the expected record recomputes it
        // after a case changes either one.
        referenceBack.TagStep = kaptio::TagStepOf(referenceBack.Span, referenceBack.EncPrec);
        EXPECT_EQ(std::memcmp(&back, &referenceBack, sizeof back), 0) << c.what;
    }
}

// Versions 4 and 5 give their pixel size as one digit; a line is that many bytes a pixel after its
// tag, whatever the size, so the header reads with its lines counted and its depths scanned.
TEST_F(ExportTest, ImagesOfEveryPixelSizeReadTheirHeaders)
{
    using samplegen::MoxPixelFormat;
    const struct {
        double version;
        int scanDir;
        MoxPixelFormat format;
        int bytesPerPixel;
    } cases[] = {
        {4.0, 1, MoxPixelFormat::Grey, 1},  {5.0, -1, MoxPixelFormat::Other, 2}, {4.0, 1, MoxPixelFormat::Rgb, 3},
        {4.0, -1, MoxPixelFormat::Other, 4}, {5.0, 1, MoxPixelFormat::Other, 5}, {4.0, 1, MoxPixelFormat::Other, 6},
        {5.0, -1, MoxPixelFormat::Other, 7}, {4.0, 1, MoxPixelFormat::Other, 8}, {5.0, 1, MoxPixelFormat::Other, 9},
    };
    const std::string path = folder_.File("PIXELS.MOX");
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.bytesPerPixel) + " bytes a pixel, version " +
                                 std::to_string(c.version) + (c.scanDir == -1 ? " up" : " down");
        samplegen::MoxSampleOptions options;
        options.version = c.version;
        options.scanDir = c.scanDir;
        options.pixelFormat = c.format;
        options.otherBytesPerPixel = c.bytesPerPixel;
        options.pixelLine = 90;
        options.lineCount = 12;
        options.trailingEmptyLines = 2;
        options.partialLineBytes = 50;
        ASSERT_TRUE(samplegen::WriteMoxSample(path, options)) << what;
        auto record = Filled<tagMoxImageHeader>(0xAB);
        ASSERT_EQ(read_(path.c_str(), &record, kMoxLayoutFields), 1) << what;
        EXPECT_EQ(record.BytesPerPixel, c.bytesPerPixel) << what;
        EXPECT_EQ(record.PixelLine, 90) << what;
        EXPECT_EQ(record.ScanPixelLine, 90) << what;
        // Of 12 lines written, the 2 trailing empty lines are not counted, and the 50-byte partial
        // line adds no line.
        EXPECT_EQ(record.LineCount, 10) << what;
        const double first = samplegen::SampleLineDepth(options, 0);
        const double last = samplegen::SampleLineDepth(options, 9);
        // Scanned up, the first line's depth becomes RecEnd and the last line's becomes RecStart.
        EXPECT_NEAR(c.scanDir == -1 ? record.RecEnd : record.RecStart, first, 1e-9) << what;
        EXPECT_NEAR(c.scanDir == -1 ? record.RecStart : record.RecEnd, last, 1e-9) << what;
        // Each line is a 4-byte tag plus 90 pixels; at 3 bytes a pixel that is 512 + 12 × 274 + 50
        // = 3850 bytes.
        EXPECT_EQ(record.FileSize, 512 + 12 * (4 + 90 * c.bytesPerPixel) + 50) << what;
    }
}

// Write needs an existing file and must not create one; create writes a header-only file of
// exactly 512 bytes.
TEST_F(ExportTest, WriteNeedsAnExistingFileAndCreateMakesAHeaderOnlyFile)
{
    tagMoxImageHeader record = samplegen::SampleHeaderRecord(sample_);
    const std::string fresh = folder_.File("NEW.MOX");
    EXPECT_EQ(write_(fresh.c_str(), &record, kMoxLayoutFields), 0);
    EXPECT_FALSE(testfiles::ReadAll(fresh).size() > 0 || ::access(fresh.c_str(), F_OK) == 0);
    EXPECT_EQ(create_(fresh.c_str(), &record, kMoxLayoutFields), 1);
    EXPECT_EQ(testfiles::ReadAll(fresh).size(), 512u);
    EXPECT_EQ(testfiles::ReadAll(fresh).substr(260, 5), "V5.00");
}

// Only the first 512 bytes may change; OpName fills 8 bytes from offset 57, padded with NUL after
// CHANGED.
TEST_F(ExportTest, WriteChangesOnlyTheHeaderOfAnImageFile)
{
    const std::string before = testfiles::ReadAll(mox_);
    tagMoxImageHeader record;
    ASSERT_EQ(read_(mox_.c_str(), &record, kMoxLayoutFields), 1);
    std::strcpy(record.OpName, "CHANGED");
    ASSERT_EQ(write_(mox_.c_str(), &record, kMoxLayoutFields), 1);
    const std::string after = testfiles::ReadAll(mox_);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(512), before.substr(512));
    EXPECT_EQ(after.substr(57, 8), std::string("CHANGED\0", 8));
}

// Versions 0 and 6 are refused: write leaves the image as it was, and create makes the file but
// writes nothing to it. Layout 4 is refused too.
TEST_F(ExportTest, AnUnwritableVersionWritesNothing)
{
    const std::string created = folder_.File("EMPTY.MOX");
    for (double version : {0.0, 6.0}) {
        tagMoxImageHeader record = samplegen::SampleHeaderRecord(sample_);
        record.Version = version;
        const std::string before = testfiles::ReadAll(mox_);
        EXPECT_EQ(write_(mox_.c_str(), &record, kMoxLayoutRaw), 0) << version;
        EXPECT_EQ(testfiles::ReadAll(mox_), before) << version;
        EXPECT_EQ(create_(created.c_str(), &record, kMoxLayoutRaw), 0) << version;
        EXPECT_EQ(::access(created.c_str(), F_OK), 0) << version;  // created, and left empty
        EXPECT_EQ(testfiles::ReadAll(created).size(), 0u) << version;
    }
    tagMoxImageHeader record = samplegen::SampleHeaderRecord(sample_);
    EXPECT_EQ(write_(mox_.c_str(), &record, 4), 0);
}

// Create with layout 1 takes its values from the V1 record; two fixed spots of the created header
// are checked.
TEST_F(ExportTest, LayoutOneWritesFromItsOwnFields)
{
    tagMoxImageHeaderV1 older;
    ASSERT_EQ(read_(mox_.c_str(), &older, kMoxLayoutV1), 1);
    older.Version = 3.20;
    const std::string path = folder_.File("OLD.HDR");
    ASSERT_EQ(create_(path.c_str(), &older, kMoxLayoutV1), 1);
    const std::string bytes = testfiles::ReadAll(path);
    EXPECT_EQ(bytes.substr(34, 5), std::string("+\0\0.\0", 5));  // Extra0 is 0.0
    EXPECT_EQ(bytes.substr(128, 8), "MOX-K3A ");
}

// ToLayout1 widens the integer Extra3 to a double and copies Flag and Locality as they are.
TEST(Layouts, ConvertExtra3AndFlagBetweenTheLayouts)
{
    tagMoxImageHeader record = DefaultMoxImageHeader();
    record.Extra3 = 7;
    record.Flag = 200;
    std::strcpy(record.Locality, "LOC");
    tagMoxImageHeaderV1 older;
    kaptio::ToLayout1(record, older);
    EXPECT_DOUBLE_EQ(older.Extra3, 7.0);
    EXPECT_EQ(older.Flag, 200);
    EXPECT_STREQ(older.Locality, "LOC");

    older.Extra3 = 7.9;
    older.Flag = 5;
    tagMoxImageHeader back = DefaultMoxImageHeader();
    back.Extra0 = 1.5;
    back.FileSize64 = 99;
    // FromLayout1 truncates Extra3 toward zero (7.9 to 7, -7.9 to -7) and turns Flag 5 into 1.
    // Fields absent from layout 1 keep the target's previous values.
    kaptio::FromLayout1(back, older);
    EXPECT_EQ(back.Extra3, 7);
    EXPECT_EQ(back.Flag, 1);
    EXPECT_DOUBLE_EQ(back.Extra0, 1.5);  // layout 1 has no Extra0 or FileSize64
    EXPECT_EQ(back.FileSize64, 99);

    older.Extra3 = -7.9;
    kaptio::FromLayout1(back, older);
    EXPECT_EQ(back.Extra3, -7);
}

// With no NUL in any text, each copy stops at its array bound and still ends in a NUL, so strlen
// gives 8, 128 and 10.
TEST(Layouts, TextsAreBoundedByTheirArrays)
{
    tagMoxImageHeader caller;
    std::memset(&caller, 'x', sizeof caller);  // no NUL in any text
    tagMoxImageHeader record = DefaultMoxImageHeader();
    kaptio::FromLayout2(record, caller);
    EXPECT_EQ(std::strlen(record.Date), 8u);
    EXPECT_EQ(std::strlen(record.Locality), 128u);
    EXPECT_EQ(std::strlen(record.OpName), 10u);

    tagMoxImageHeader out;
    kaptio::ToLayout2(record, out);
    EXPECT_EQ(std::strlen(out.Boring), 128u);
}

}  // namespace
