/*
 * Checks TDllLinkage's load counting: each successful Load adds one to the count, each Free takes
 * one off until the count is zero, and Free at zero still reports success. GetProc fills its
 * output only while a library is loaded, and writes null for an unknown export.
 * TDllHeader::ReadHeader reads a sample header through the library and leaves the caller's record
 * as it was when a read fails. The Corvana dialog wrappers give 0 when their library cannot be
 * loaded.
 */
#include "viewer/imaging/DllLinkage.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "headerlib/MoxImageHeader.h"
#include "platform/system/Library.h"
#include "tests/headerlib/TestFiles.h"
#include "tools/MoxSample.h"

namespace {

TEST(DllLinkage, LoadsOnceAndFreesOnTheLastFree)
{
    TDllLinkage library("Kaptio.DLL");
    EXPECT_EQ(library.GetCount(), 0);
    ASSERT_TRUE(library.Load());
    // A second Load on a library that is already loaded must succeed too, raising the count to 2.
    ASSERT_TRUE(library.Load());
    EXPECT_EQ(library.GetCount(), 2);
    void* address = nullptr;
    EXPECT_TRUE(library.GetProc(address, "vnReadMoxImageHeader"));
    EXPECT_NE(address, nullptr);
    // After one of the two Frees the library stays loaded, so the lookup that follows must still
    // succeed.
    EXPECT_TRUE(library.Free());
    EXPECT_EQ(library.GetCount(), 1);
    EXPECT_TRUE(library.GetProc(address, "vnWriteMoxImageHeader"));
    EXPECT_TRUE(library.Free());
    EXPECT_EQ(library.GetCount(), 0);
    EXPECT_TRUE(library.Free());  // nothing loaded: still true
    EXPECT_EQ(library.GetCount(), 0);
}

TEST(DllLinkage, MissingLibraryOrFunctionFailsQuietly)
{
    const struct {
        const char* name;
    } missing[] = {{"Missing.DLL"}, {""}};
    for (const auto& m : missing) {
        TDllLinkage library(m.name);
        EXPECT_FALSE(library.Load()) << m.name;
        EXPECT_EQ(library.GetCount(), 0) << m.name;
        // The output starts as a non-null sentinel, so the check below can tell an untouched
        // output from one cleared to null.
        void* address = &library;
        EXPECT_FALSE(library.GetProc(address, "vnReadMoxImageHeader")) << m.name;
        EXPECT_EQ(address, &library) << "the output is not written without a library";
    }
    TDllLinkage kaptio("Kaptio.DLL");
    ASSERT_TRUE(kaptio.Load());
    void* address = &kaptio;
    EXPECT_FALSE(kaptio.GetProc(address, "vnNoSuchExport"));
    // With the library loaded, a failed lookup does write the output and clears it to null, unlike
    // the unloaded case above.
    EXPECT_EQ(address, nullptr);
}

TEST(DllLinkage, DestructorFreesEveryLoad)
{
    auto library = std::make_unique<TDllLinkage>("Kaptio.DLL");
    ASSERT_TRUE(library->Load());
    ASSERT_TRUE(library->Load());
    // Destroying the object while its count is 2 must release both loads; a fresh TDllHeader is
    // then expected to report a count of 0.
    library.reset();
    TDllHeader header;
    EXPECT_EQ(header.GetCount(), 0);
}

TEST(DllHeader, ReadsThroughTheLibraryAndKeepsTheRecordOnFailure)
{
    testfiles::TempFolder folder;
    const std::string path = folder.File("HOLE.MOX");
    samplegen::MoxSampleOptions options;
    options.version = 3.20;
    options.scanDir = -1;
    ASSERT_TRUE(samplegen::WriteMoxSample(path, options));

    tagMoxImageHeader record = DefaultMoxImageHeader();
    ASSERT_TRUE(TDllHeader::ReadHeader(path.c_str(), &record));
    EXPECT_DOUBLE_EQ(record.Version, 3.20);
    EXPECT_EQ(record.ScanDir, -1);
    EXPECT_EQ(record.LineCount, options.lineCount);

    const tagMoxImageHeader kept = record;
    // Neither a missing file nor a null path may change any byte of the record; the memcmp below
    // compares it with the copy taken here.
    EXPECT_FALSE(TDllHeader::ReadHeader(folder.File("NONE.MOX").c_str(), &record));
    EXPECT_FALSE(TDllHeader::ReadHeader(nullptr, &record));
    EXPECT_EQ(std::memcmp(&record, &kept, sizeof record), 0);
}

// Without libCorvana.so beside the program both dialogs show nothing and give 0.
TEST(CorvanaDialogs, GiveZeroWithoutTheLibrary)
{
    // The library is loaded only to learn whether it exists, and it is freed at once.
    void* corvana = platform::LoadLibrary("Corvana.DLL");
    platform::FreeLibrary(corvana);
    if (corvana != nullptr)
        GTEST_SKIP() << "libCorvana.so is present; its dialogs need a window system";
    EXPECT_EQ(ShowAboutDialog("/bin/sorbix32", 9, nullptr, nullptr), 0);
    EXPECT_EQ(ShowLogoDialog(5000, 17, "/bin/sorbix32", nullptr, nullptr), 0);
}

}  // namespace
