// The version block reader: ELF section lookup on good and damaged images, the key=value
// parser, and reading from files. The library exports only its two dialogs, so the reader's
// source is compiled into this test.
#include "aboutlib/VersionBlockReader.cpp"

#include "tests/aboutlib/ElfImage.h"
#include "tools/VersionBlockSample.h"
#include "viewer/window/VersionBlock.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using corvana::ParseVersionBlock;
using corvana::ReadVersionBlockOfFile;
using corvana::ReadVersionBlockOfImage;
using corvana::VersionBlock;
using elf_test::ElfImage;
using elf_test::MakeElfImage;

// Lands in this test program's own binary under the section name the reader looks for; used keeps
// it although nothing refers to it, so ReadsTheRunningProgramsOwnBlock can find it through
// /proc/self/exe.
__attribute__((used, section(".moxs_version"))) static const char kOwnBlock[] =
    "ProductName=Reader Test for Linux\0ProductVersion=3.5.7.1\0LegalCopyright=(C) Tests\0";

namespace {

using namespace std::string_literals;

// The s suffix keeps the embedded NULs, so each key=value entry ends in its own terminator as in a
// real block.
const std::string kBlock =
    "ProductName=Moxs Image Viewer for Windows\0ProductVersion=1.0.100.0\0LegalCopyright=Copyright (C) Vorn\0"s;

// damage turns a fresh intact image into the case; readable is whether the reader must still
// return the block.
struct ImageCase {
    const char* label;
    std::function<void(ElfImage&)> damage;
    bool readable;
};

const ImageCase kImageCases[] = {
    {"intact", [](ElfImage&) {}, true},
    {"big-endian", [](ElfImage& image) { image = MakeElfImage(kBlock, false); }, true},
    {"extended section numbering",
     [](ElfImage& image) {
         // Extended numbering: a count of 0 moves the section count into section 0's size, and
         // index 0xffff moves the name table index into section 0's link; both get the true values
         // 3 and 2, so the image stays readable.
         image.Put(elf_test::kShnum, 0, 2);
         image.Put(elf_test::kShstrndx, 0xffff, 2);
         image.PutSection(0, elf_test::kShSize, 3, 8);
         image.PutSection(0, elf_test::kShLink, 2, 4);
     },
     true},
    {"empty file", [](ElfImage& image) { image.bytes.clear(); }, false},
    {"cut inside the ELF header", [](ElfImage& image) { image.bytes.resize(40); }, false},
    {"cut inside the section table", [](ElfImage& image) { image.bytes.resize(image.sectionTable + 100); }, false},
    {"not ELF", [](ElfImage& image) { image.bytes.replace(0, 4, "MOXS"); }, false},
    {"32-bit ELF", [](ElfImage& image) { image.bytes[4] = 1; }, false},
    {"unknown byte order", [](ElfImage& image) { image.bytes[5] = 3; }, false},
    {"no section table", [](ElfImage& image) { image.Put(elf_test::kShoff, 0, 8); }, false},
    {"section table past the end", [](ElfImage& image) { image.Put(elf_test::kShoff, ~0ull - 8, 8); }, false},
    {"odd section entry size", [](ElfImage& image) { image.Put(elf_test::kShentsize, 40, 2); }, false},
    {"name table index past the table", [](ElfImage& image) { image.Put(elf_test::kShstrndx, 7, 2); }, false},
    {"huge extended section count",
     [](ElfImage& image) {
         // Only the count moves to section 0, and it claims 2^40 entries, far beyond the bytes
         // present, so the image must be refused.
         image.Put(elf_test::kShnum, 0, 2);
         image.PutSection(0, elf_test::kShSize, 1ull << 40, 8);
     },
     false},
    {"section name past the name table",
     [](ElfImage& image) { image.PutSection(1, elf_test::kShName, 5000, 4); }, false},
    {"name table past the end", [](ElfImage& image) { image.PutSection(2, elf_test::kShSize, 1ull << 19, 8); },
     false},
    {"block past the end", [](ElfImage& image) { image.PutSection(1, elf_test::kShSize, 4000, 8); }, false},
    {"block offset wraps around", [](ElfImage& image) { image.PutSection(1, elf_test::kShOffset, ~0ull - 4, 8); },
     false},
    {"block without bytes in the file", [](ElfImage& image) { image.PutSection(1, elf_test::kShType, 8, 4); },
     false},
    {"no version section", [](ElfImage& image) { image = MakeElfImage(kBlock, true, ".moxs_other"); }, false},
};

// mkdtemp fills in the six X's of the writable array in place; an empty string reports failure.
std::string TemporaryFolder()
{
    char pattern[] = "/tmp/corvana-test-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    return made != nullptr ? made : "";
}

}  // namespace

TEST(VersionBlockReader, FindsTheBlockOnlyInSoundImages)
{
    // Each case starts from a new intact image, and ASSERT_EQ ends the whole test at the first
    // case that disagrees.
    for (const ImageCase& testCase : kImageCases) {
        SCOPED_TRACE(testCase.label);
        ElfImage image = MakeElfImage(kBlock);
        testCase.damage(image);
        const auto block = ReadVersionBlockOfImage(image.bytes);
        ASSERT_EQ(block.has_value(), testCase.readable);
        if (block) {
            EXPECT_EQ(block->productName, "Moxs Image Viewer for Windows");
            EXPECT_EQ(block->productVersion, "1.0.100.0");
            EXPECT_EQ(block->legalCopyright, "Copyright (C) Vorn");
        }
    }
}

TEST(VersionBlockReader, EveryShortenedImageIsRefused)
{
    const ElfImage image = MakeElfImage(kBlock);
    // The section header table ends the image, so every prefix shorter than the whole, sizes 0
    // through size - 1, loses part of it and must be refused.
    for (std::size_t size = 0; size < image.bytes.size(); ++size)
        EXPECT_FALSE(ReadVersionBlockOfImage(std::string_view(image.bytes).substr(0, size))) << size;
}

TEST(VersionBlockParser, ReadsKnownKeysOfEitherSeparator)
{
    struct Case {
        const char* label;
        std::string block;
        VersionBlock expected;
    };
    const Case cases[] = {
        {"NUL separated", "ProductName=A for B\0ProductVersion=1.2.3.4\0LegalCopyright=(C) X\0"s,
         {"A for B", "1.2.3.4", "(C) X"}},
        {"line separated", "ProductName=A\nProductVersion=1.2.3.4\nLegalCopyright=(C) X", {"A", "1.2.3.4", "(C) X"}},
        {"CR LF separated", "ProductName=A\r\nLegalCopyright=(C) X\r\n", {"A", "", "(C) X"}},
        {"missing keys", "ProductName=Only", {"Only", "", ""}},
        {"unknown keys and loose text", "Comments=x\nno equals here\n=\nProductVersion=2.70.4.0", {"", "2.70.4.0", ""}},
        {"value holding '='", "LegalCopyright=a=b", {"", "", "a=b"}},
        {"first of a repeated key", "ProductName=First\nProductName=Second", {"First", "", ""}},
        {"keys are case-sensitive", "productname=lower", {"", "", ""}},
        {"empty block", "", {"", "", ""}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        const VersionBlock block = ParseVersionBlock(testCase.block);
        EXPECT_EQ(block.productName, testCase.expected.productName);
        EXPECT_EQ(block.productVersion, testCase.expected.productVersion);
        EXPECT_EQ(block.legalCopyright, testCase.expected.legalCopyright);
    }
}

TEST(VersionBlockFile, ReadsRegularFilesOnly)
{
    const std::string folder = TemporaryFolder();
    ASSERT_FALSE(folder.empty());
    // One of each kind: an intact ELF image, a text file that is no ELF, and a FIFO; the folder
    // itself and a missing path are tried too.
    const std::string good = folder + "/good", text = folder + "/text", pipe = folder + "/pipe";
    std::ofstream(good, std::ios::binary) << MakeElfImage(kBlock).bytes;
    std::ofstream(text) << "ProductName=Not a program\n";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    const auto block = ReadVersionBlockOfFile(good);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->productName, "Moxs Image Viewer for Windows");
    // text holds a well-formed key=value line, yet without an ELF header it yields nothing: only a
    // block found in an ELF section is parsed.
    EXPECT_FALSE(ReadVersionBlockOfFile(text));
    EXPECT_FALSE(ReadVersionBlockOfFile(pipe));  // must not wait for a writer
    EXPECT_FALSE(ReadVersionBlockOfFile(folder));
    EXPECT_FALSE(ReadVersionBlockOfFile(folder + "/missing"));
    EXPECT_FALSE(ReadVersionBlockOfFile(""));

    // unlink comes first, since rmdir removes only an empty folder.
    for (const std::string& path : {good, text, pipe})
        ::unlink(path.c_str());
    ::rmdir(folder.c_str());
}

TEST(VersionBlockFile, ReadsTheRunningProgramsOwnBlock)
{
    // /proc/self/exe names the running test binary, so the block read is kOwnBlock above rather
    // than kBlock.
    const auto block = ReadVersionBlockOfFile("/proc/self/exe");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->productName, "Reader Test for Linux");
    EXPECT_EQ(block->productVersion, "3.5.7.1");
    EXPECT_EQ(block->legalCopyright, "(C) Tests");
}

// The fuzz seeds: the program's own block in the sample generator's program files.
TEST(VersionBlockReader, ReadsTheProgramsBlockFromTheSampleProgramFiles)
{
    const std::string_view programBlock(kProgramVersionBlock, sizeof kProgramVersionBlock);
    // All four combinations of byte order and section numbering must give the same three fields.
    for (const bool littleEndian : {true, false}) {
        for (const bool extendedNumbering : {false, true}) {
            SCOPED_TRACE(testing::Message() << "little-endian " << littleEndian << ", extended " << extendedNumbering);
            const std::vector<std::uint8_t> file = samplegen::MakeVersionBlockImage(
                programBlock, {.littleEndian = littleEndian, .extendedNumbering = extendedNumbering});
            // The sample bytes are a vector of uint8_t; the view reinterprets them as chars
            // without copying.
            const auto block =
                ReadVersionBlockOfImage(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
            ASSERT_TRUE(block);
            EXPECT_EQ(block->productName, "Moxs Image Viewer for Windows");
            EXPECT_EQ(block->productVersion, "1.0.100.0");
            EXPECT_EQ(block->legalCopyright, "Copyright (C) Vorn. All rights reserved.");
        }
    }
}
