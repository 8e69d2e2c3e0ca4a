// Loading the view's bitmaps from a generated image and reading strips with their colours.
#include "viewer/window/model/ImageStrips.h"
#include "viewer/window/model/StripCylinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/SampleImageTest.h"
#include "tools/ImageSample.h"
#include "tools/MoxSample.h"
#include "viewer/imaging/KnMonitorA.h"
#include "viewer/imaging/MoxImageFile.h"

namespace {

// RowIsBackground compares each pixel with this colour byte by byte, in blue, green, red order.
constexpr platform::Color kBackground{10, 200, 30};

// One row of the StripRows table: the window's zoom step and pixel mode, the projection height,
// the header's span and line pitch (EncPrec), and the row count expected.
struct RowsCase {
    int zoomStep;
    int pixelMode;
    int projectionHeight;
    int span;
    double encPrec;
    int rows;
};

class StripRowsTable : public testing::TestWithParam<RowsCase> {};

TEST_P(StripRowsTable, FollowZoomModeAndPitch)
{
    const RowsCase c = GetParam();
    tagMoxImageHeader header = DefaultMoxImageHeader();
    header.Span = c.span;
    header.EncPrec = c.encPrec;
    TStripChoices choices;
    choices.ZoomStep = c.zoomStep;
    choices.PixelMode = c.pixelMode;
    EXPECT_EQ(StripRows(choices, c.projectionHeight, header), c.rows);
}

// At zoom step 1 in mode 0, with span 1 and pitch 0.5, 600 screen rows give 600 strip rows. A
// pitch of 1.0 halves this to 300, zoom 0 halves it, zoom 2 doubles it to 1200, and zoom 3 gives
// 3000. In pixel mode 1 a pitch of 1.0 keeps 600 at zoom 1, and an odd 601 at zoom 0 gives 300.
INSTANTIATE_TEST_SUITE_P(
    ZoomSteps, StripRowsTable,
    testing::Values(RowsCase{1, 0, 600, 1, 0.5, 600}, RowsCase{1, 0, 600, 1, 1.0, 300},
                    RowsCase{0, 0, 600, 1, 0.5, 300}, RowsCase{2, 0, 600, 1, 0.5, 1200},
                    RowsCase{3, 0, 600, 1, 0.5, 3000}, RowsCase{9, 0, 600, 2, 0.5, 300},
                    RowsCase{1, 1, 600, 1, 1.0, 600}, RowsCase{0, 1, 601, 1, 1.0, 300},
                    RowsCase{3, 1, 600, 1, 1.0, 3000},
                    // A pitch of 0 or less counts as 0.5 mm; a strip has at least one row.
                    RowsCase{1, 0, 600, 0, 1.0, 600}, RowsCase{1, 0, 600, 1, -2.0, 600},
                    RowsCase{1, 0, 0, 1, 0.5, 1}, RowsCase{0, 1, 1, 1, 0.5, 1}));

// ChannelOffset adds the brightness to a header offset and clamps the sum to -99..99: 50 + 60
// gives 99, and -80 - 40 gives -99. INT32_MAX still ends at 99.
TEST(StripColours, OffsetsAddBrightnessAndStopAt99)
{
    EXPECT_EQ(ChannelOffset(50, 60), 99);
    EXPECT_EQ(ChannelOffset(-80, -40), -99);
    EXPECT_EQ(ChannelOffset(10, -5), 5);
    EXPECT_EQ(ChannelOffset(INT32_MAX, 99), 99);
}

// The tag is the depth times 100000: 12.7 m gives 1270000 and 2.51 m gives 251000. A depth above
// the image's top gives the top's tag, and 1e12 stops at INT32_MAX.
TEST(StripDepth, TagOfTheTopRowStartsNoHigherThanTheImage)
{
    EXPECT_EQ(StripDepthTag(12.7, 10.0), 1270000);
    EXPECT_EQ(StripDepthTag(2.51, 1.0), 251000);
    EXPECT_EQ(StripDepthTag(5.0, 10.0), 1000000);
    EXPECT_EQ(StripDepthTag(1e12, 0.0), INT32_MAX);
}

// A generated image with its reader, the bitmaps and the window's choices.
class StripsFixture : public SampleImageTest {
protected:
    // A 64-line sample is written and the view is set to 360 x 40, with a projection as tall as
    // the view; tests that change options write the sample again before loading.
    void SetUp() override
    {
        options.lineCount = 64;
        ASSERT_NO_FATAL_FAILURE(WriteSample("STRIP.MOX"));
        layout.ImageWidth = 360;
        layout.ViewHeight = 40;
        layout.ProjectionHeight = 40;
        colours.Background = kBackground;
    }

    // 1 means the strip was loaded; 0 comes back when the file cannot be opened or the strip is
    // refused. The path and header come from SampleImageTest.
    int Load(double depth) { return LoadImageStrip(strips, file, path, choices, layout, header, colours, depth); }

    // The strip row line `line` should give, blue, green, red, before any offset.
    std::vector<std::uint8_t> LineRow(int line) const
    {
        const std::vector<std::uint8_t> bytes = samplegen::SampleLineBytes(options, line);
        std::vector<std::uint8_t> row;
        for (int x = 0; x < options.pixelLine; ++x) {
            // A line's pixels start after its first 4 bytes, three bytes each; they are written
            // out reversed to match the strip's blue, green, red rows.
            const std::uint8_t* pixel = bytes.data() + 4 + 3 * x;
            row.insert(row.end(), {pixel[2], pixel[1], pixel[0]});
        }
        return row;
    }

    std::vector<std::uint8_t> StripRow(int row)
    {
        const std::uint8_t* bytes = strips.Strip()->ScanLine(row);
        // A row is read as three bytes for each pixel of the width.
        return {bytes, bytes + 3 * strips.Strip()->Width()};
    }

    bool RowIsBackground(int row)
    {
        const std::vector<std::uint8_t> bytes = StripRow(row);
        for (std::size_t i = 0; i < bytes.size(); i += 3)
            if (bytes[i] != kBackground.blue || bytes[i + 1] != kBackground.green || bytes[i + 2] != kBackground.red)
                return false;
        return true;
    }

    // The colour a pixel of the strip shows, through the palette of an 8-bit one.
    static platform::Color ShownColour(RDIBitmap& bitmap, int x, int row)
    {
        platform::Color colour;
        const std::uint8_t* line = bitmap.ScanLine(row);
        // An 8-bit strip holds palette indices, so the colour is looked up; other strips hold
        // blue, green, red bytes.
        if (bitmap.BitsPerPixel() == 8)
            PaletteColour(line[x], colour.red, colour.green, colour.blue);
        else
            colour = {line[3 * x + 2], line[3 * x + 1], line[3 * x]};
        return colour;
    }

    double LineDepth(int line) const { return samplegen::SampleLineDepth(options, line); }

    RMoxImageFile file;
    TImageStrips strips;
    TStripChoices choices;
    TViewLayout layout;
    TStripColours colours;
};

TEST_F(StripsFixture, LoadSizesTheBitmapsAndReadsTheLinesFromTheDepth)
{
    ASSERT_EQ(Load(LineDepth(20)), 1);
    ASSERT_TRUE(strips.HasProjection());
    EXPECT_EQ(strips.Strip()->Width(), 360);
    EXPECT_EQ(strips.Strip()->Height(), 40);
    int width = 0;
    int height = 0;
    // The projection takes the size that CylinderExtent gives for the 360 x 40 strip with the flag
    // false.
    CylinderExtent(360, 40, false, width, height);
    EXPECT_EQ(strips.Projection()->Width(), width);
    EXPECT_EQ(strips.Projection()->Height(), height);
    ASSERT_NE(strips.Spare(), nullptr);
    // The spare bitmap is made, but it has no pixels until it is used.
    EXPECT_FALSE(strips.Spare()->HasPixels());
    for (int row : {0, 1, 39})
        EXPECT_EQ(StripRow(row), LineRow(20 + row)) << row;
    EXPECT_EQ(strips.ReadDepth(), LineDepth(20));
}

TEST_F(StripsFixture, DepthAboveTheImageReadsFromItsTop)
{
    // A depth one metre above RecStart reads from the first line.
    ASSERT_EQ(Load(header.RecStart - 1.0), 1);
    EXPECT_EQ(StripRow(0), LineRow(0));
}

TEST_F(StripsFixture, RowsPastTheLastLineTakeTheBackground)
{
    ASSERT_EQ(Load(LineDepth(50)), 1);
    EXPECT_EQ(StripRow(13), LineRow(63));
    EXPECT_TRUE(RowIsBackground(14));
    EXPECT_TRUE(RowIsBackground(39));
}

// A window that starts a whole line or more past the last line holds no line of the image; one
// that starts within the last line's step still shows it.
TEST_F(StripsFixture, WindowWhollyPastTheLastLineIsAllBackground)
{
    for (const int line : {64, 70, 200}) {
        ASSERT_EQ(Load(LineDepth(line)), 1) << line;
        for (int row : {0, 1, 39})
            EXPECT_TRUE(RowIsBackground(row)) << line << " row " << row;
    }
    ASSERT_EQ(Load(LineDepth(63) + 0.0004), 1);
    EXPECT_EQ(StripRow(0), LineRow(63));
    EXPECT_TRUE(RowIsBackground(1));
}

// Grey lines are not read; their strip shows the view's background exactly, as any row without a
// line does, not the nearest colour of an 8-bit palette.
TEST_F(StripsFixture, GreyImageShowsTheBackgroundColour)
{
    options.pixelFormat = samplegen::MoxPixelFormat::Grey;
    ASSERT_NO_FATAL_FAILURE(WriteSample("GREY.MOX"));
    for (const int viewMode : {0, 1}) {
        choices.ViewMode = viewMode;
        // Both the flat view (0) and view mode 1, which has a projection, are checked.
        ASSERT_EQ(Load(LineDepth(10)), 1);
        ASSERT_TRUE(strips.HasProjection());
        for (int row : {0, 39})
            EXPECT_EQ(ShownColour(*strips.Strip(), 180, row), kBackground) << viewMode << " row " << row;
        EXPECT_EQ(strips.Projection()->BitsPerPixel(), strips.Strip()->BitsPerPixel());
    }
}

TEST_F(StripsFixture, OffsetsAreTheHeadersPlusBrightnessClamped)
{
    header.OffsetR = 50;
    header.OffsetG = -80;
    colours.Brightness = 60;  // red +99 (not 110), green -20, blue +60
    ASSERT_EQ(Load(LineDepth(0)), 1);
    const std::vector<std::uint8_t> plain = LineRow(0);
    const std::vector<std::uint8_t> shown = StripRow(0);
    for (std::size_t i = 0; i < plain.size(); i += 3) {
        // Rows are blue, green, red. Blue gets +60, green gets -80 + 60 = -20, and red gets 50 +
        // 60 clamped to 99; each byte then stays within 0..255.
        EXPECT_EQ(shown[i], std::min(255, plain[i] + 60));
        EXPECT_EQ(shown[i + 1], std::max(0, plain[i + 1] - 20));
        EXPECT_EQ(shown[i + 2], std::min(255, plain[i + 2] + 99));
    }
}

TEST_F(StripsFixture, MonitorCorrectionOnlyWithASetting)
{
    TKnMonitorA monitor;
    monitor.SetGamma(1.8);
    colours.Monitor = &monitor;
    // The monitor is attached but MonitorSet is still 0, so the first load shows the line without
    // correction.
    ASSERT_EQ(Load(LineDepth(0)), 1);
    EXPECT_EQ(StripRow(0), LineRow(0));

    colours.MonitorSet = 1;
    // With MonitorSet 1, a new read, without a new load, passes blue and red through the monitor's
    // tables; green is not checked.
    ReadStripAt(strips, file, header, colours, LineDepth(0));
    const std::vector<std::uint8_t> plain = LineRow(0);
    const std::vector<std::uint8_t> shown = StripRow(0);
    for (std::size_t i = 0; i < plain.size(); i += 3) {
        EXPECT_EQ(shown[i], monitor.BlueEntry(plain[i]));
        EXPECT_EQ(shown[i + 2], monitor.RedEntry(plain[i + 2]));
    }
}

TEST_F(StripsFixture, ReadThatFindsNoLineLeavesTheBackgroundAndAddsNothing)
{
    const std::string emptyPath = folder.File("EMPTY.MOX");
    // The file's line tags are all -1, so no line matches a depth.
    ASSERT_TRUE(samplegen::WriteMoxWithTags(emptyPath, options, std::vector<std::int32_t>(8, -1)));
    path = emptyPath;
    colours.Brightness = 50;
    ASSERT_EQ(Load(options.topDepth), 1);
    for (int row : {0, 20, 39})
        EXPECT_TRUE(RowIsBackground(row)) << row;
    // Reading again keeps the background: no offsets pile up on old pixels.
    ReadStripAt(strips, file, header, colours, options.topDepth);
    EXPECT_TRUE(RowIsBackground(0));
}

TEST_F(StripsFixture, ReadWithoutAUsableFileLeavesTheStrip)
{
    ASSERT_EQ(Load(LineDepth(5)), 1);
    file.Close();
    ReadStripAt(strips, file, header, colours, LineDepth(30));
    EXPECT_EQ(StripRow(0), LineRow(5));
    EXPECT_EQ(strips.ReadDepth(), LineDepth(5));
}

TEST_F(StripsFixture, AbsurdGeometryMakesNoStripAndNoHugeAllocation)
{
    options.encPrec = 0.01;  // 1/5 at 0.01 mm a line: 150000 rows for 600 screen rows
    ASSERT_TRUE(samplegen::WriteMoxSample(path, options));
    choices.ZoomStep = 3;
    layout.ProjectionHeight = layout.ViewHeight = 600;
    // Load gives 0, yet the file stays open.
    EXPECT_EQ(Load(options.topDepth), 0);
    EXPECT_TRUE(file.IsOpen());  // the header was fine; only the strip was refused
    EXPECT_FALSE(strips.HasPicture());
    EXPECT_FALSE(strips.HasProjection());
    // Nothing to read into: a read does nothing.
    ReadStripAt(strips, file, header, colours, options.topDepth);
    EXPECT_FALSE(strips.HasPicture());
}

TEST_F(StripsFixture, ReaderThatCannotOpenFailsAndCloseReleasesEverything)
{
    ASSERT_EQ(Load(LineDepth(0)), 1);
    path = folder.File("MISSING.MOX");
    // A failed open leaves no strip from the earlier load.
    EXPECT_EQ(Load(LineDepth(0)), 0);
    EXPECT_EQ(strips.Strip(), nullptr);
    path = folder.File("STRIP.MOX");
    ASSERT_EQ(Load(LineDepth(0)), 1);
    // CloseImage closes the file and drops all three bitmaps.
    CloseImage(strips, file);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(strips.Strip(), nullptr);
    EXPECT_EQ(strips.Projection(), nullptr);
    EXPECT_EQ(strips.Spare(), nullptr);
}

TEST_F(StripsFixture, ThreeDViewsSizeTheCylinder)
{
    choices.ViewMode = 1;
    ASSERT_EQ(Load(LineDepth(0)), 1);
    // In view mode 1 the cylinder takes the view's height of 40 and gets a positive axis.
    EXPECT_EQ(strips.Cylinder().ViewHeight(), 40);
    EXPECT_GT(strips.Cylinder().AxisA(), 0);
}

}  // namespace
