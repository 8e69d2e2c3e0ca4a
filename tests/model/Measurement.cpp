// The pointer reading, the measuring clicks and the point file.
#include "viewer/window/model/Measurement.h"

#include "viewer/window/model/DepthNavigation.h"
#include "viewer/window/model/ViewLayout.h"

#include "platform/system/File.h"
#include "platform/system/FileReplace.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/FileSizeLimit.h"
#include "tools/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Contents(const std::string& path)
{
    std::string text;
    // Reads at most 1 << 20 bytes, which is plenty for the point files written here.
    platform::ReadWholeFile(path, text, 1 << 20);
    return text;
}

TPointerGeometry FlatView(int projectionMode)
{
    // A picture 720 pixels wide from x 65 and 500 tall from y 20. A 0.1 m step covers 50 pixels,
    // so the view spans 1 m below the current 12.0 m.
    TPointerGeometry geometry;
    geometry.ImageLeft = 65;
    geometry.ImageWidth = 720;
    geometry.TopMargin = 20;
    geometry.ViewHeight = 500;
    geometry.DepthStep = 0.1;
    geometry.PixelsPerStep = 50;
    geometry.CurrentDepth = 12.0;
    geometry.ProjectionMode = projectionMode;
    return geometry;
}

// The projection mode, the pointer's pixel offset from the picture's left edge, and the expected
// whole angle.
struct AngleCase {
    int mode;
    int dx;
    int angle;
};

TEST(PointerReading, AngleByProjectionMode)
{
    // Across 720 pixels mode 0 covers -180..180 at 0.5 degree a pixel; the other modes go 0.25
    // degree a pixel. Mode 1 covers -90..90, mode 2 covers 0..180, mode 4 covers -180..0, and mode
    // 3 starts at 90 and wraps: 540 gives 90 + 135 = 225, which becomes -135.
    const AngleCase cases[] = {
        {0, 0, -180},   {0, 360, 0},   {0, 720, 180},  {0, 1, -179},  // 0.5 degree truncated toward zero
        {1, 0, -90},    {1, 360, 0},   {1, 720, 90},
        {2, 0, 0},      {2, 720, 180},
        {3, 540, -135},  // 225 wraps to -135
        {3, 0, 90},     {3, 719, -91},  // 269.75 truncated to 269, then wrapped
        {4, 0, -180},   {4, 360, -90},  {4, 720, 0},
    };
    for (const AngleCase& c : cases)
        EXPECT_EQ(PointerAngle(c.mode, c.dx, 720), c.angle) << "mode " << c.mode << " dx " << c.dx;
}

TEST(PointerReading, DepthAndTextInsideThePictureWithItsEdges)
{
    const TPointerGeometry geometry = FlatView(0);
    // The right and bottom edges count as inside: x 785 gives 180 degrees, and y 520 gives 12.0 +
    // 500 / 50 x 0.1 = 13.0 m, written without decimals.
    const auto right = ReadPointer(geometry, 65 + 720, 20 + 500);
    ASSERT_TRUE(right.has_value());
    EXPECT_EQ(right->Angle, 180);
    EXPECT_DOUBLE_EQ(right->Depth, 13.0);
    EXPECT_EQ(right->Text, "13m   180(deg)");

    // 25 rows are half of a 50-pixel step, so 12.05 m; offset 540 reads 90 degrees.
    const auto mid = ReadPointer(geometry, 65 + 540, 20 + 25);
    ASSERT_TRUE(mid.has_value());
    EXPECT_EQ(mid->Text, "12.05m   90(deg)");

    // One pixel beyond any edge gives no reading.
    EXPECT_FALSE(ReadPointer(geometry, 64, 100));
    EXPECT_FALSE(ReadPointer(geometry, 65 + 721, 100));
    EXPECT_FALSE(ReadPointer(geometry, 100, 19));
    EXPECT_FALSE(ReadPointer(geometry, 100, 521));
}

TEST(PointerReading, NoneInThe3DViewsOrWithoutWidth)
{
    // View mode 1, a zero width or zero pixels per step each give no reading.
    TPointerGeometry geometry = FlatView(0);
    geometry.ViewMode = 1;
    EXPECT_FALSE(ReadPointer(geometry, 100, 100));
    geometry = FlatView(0);
    geometry.ImageWidth = 0;
    EXPECT_FALSE(ReadPointer(geometry, 65, 100));
    geometry = FlatView(0);
    geometry.PixelsPerStep = 0;
    EXPECT_FALSE(ReadPointer(geometry, 100, 100));
}

// Measures a text by its byte count; it is the width function given to WidestPointerReading.
int Characters(const std::string& text)
{
    return static_cast<int>(text.size());
}

// An image deep enough for five-digit depths at its end, read at every zoom in both modes; its
// line step of 0.25 mm gives six decimals at 2/1 in pixel mode.
struct DeepImage {
    const char* name;
    double top;
    double bottom;
    int tagStep;
};

TEST(PointerReading, NoReadingAnywhereOverTheImageIsWiderThanTheRoomMadeForIt)
{
    // Each image sets the header's top, bottom and tag step, and it is checked in both pixel modes
    // at zoom steps 0 to 3.
    const DeepImage images[] = {{"9,990 m", 9990.0, 9990.6, 50},
                                {"fine step to 10,000 m", 9999.7, 10000.05, 25},
                                {"above the surface", -3.3, -2.9, 50},
                                {"12.3 m", 12.3, 12.9, 50}};
    for (const DeepImage& image : images) {
        tagMoxImageHeader header = DefaultMoxImageHeader();
        header.RecStart = image.top;
        header.RecEnd = image.bottom;
        header.TagStep = image.tagStep;
        header.PixelLine = 360;
        for (const int pixelMode : {0, 1})
            for (const int zoomStep : {0, 1, 2, 3}) {
                TViewChoices choices;
                choices.ZoomStep = zoomStep;
                choices.PixelMode = pixelMode;
                choices.ImageOpen = true;
                choices.PaintBoxHeight = 300;
                // The layout and scroll range are built from the choices and header; last is the
                // final scroll position, or 0 when there is no scroll bar.
                const TViewLayout layout = ComputeLayout(choices, header);
                const TScrollRange range = UpdateScrollRange(
                    {image.top, image.bottom, layout.DepthStep, layout.PixelsPerStep, layout.ViewHeight, 0});
                const int last = range.Scroll ? range.Scroll->Maximum : 0;
                const TDepthGrid grid{range.ScrollOrigin, layout.DepthStep};
                TPointerGeometry geometry{0, layout.ImageLeft, layout.ImageWidth, layout.TopMargin, layout.ViewHeight,
                                          layout.DepthStep, layout.PixelsPerStep, 0, 0};
                // The room text comes from the depths of the first and last scroll positions; the
                // loops below read the real pointer texts to test it against.
                const std::string room =
                    WidestPointerReading(geometry, {grid.DepthAt(0), grid.DepthAt(last)}, Characters);
                const std::string where = std::string(image.name) + " pixel mode " + std::to_string(pixelMode) +
                                          " zoom " + std::to_string(zoomStep);
                ASSERT_FALSE(room.empty()) << where;
                std::string widest;
                // The pointer over every row of every view, at the picture's left edge (-180 degrees)
                // and, on each view's top row, across the picture.
                for (int position = 0; position <= last; ++position) {
                    geometry.CurrentDepth = grid.DepthAt(position);
                    const auto widen = [&](const std::optional<TPointerReading>& reading) {
                        if (reading && reading->Text.size() > widest.size())
                            widest = reading->Text;
                    };
                    for (int y = layout.TopMargin; y <= layout.TopMargin + layout.ViewHeight; ++y)
                        widen(ReadPointer(geometry, layout.ImageLeft, y));
                    for (int x = layout.ImageLeft; x <= layout.ImageLeft + layout.ImageWidth; ++x)
                        widen(ReadPointer(geometry, x, layout.TopMargin));
                }
                // The room, in characters, must be no shorter than the longest reading seen.
                EXPECT_GE(room.size(), widest.size()) << where << ": room for " << room << ", read " << widest;
            }
    }
}

TEST(PointerReading, RoomIsMeasuredInTheLabelsFont)
{
    // A font whose minus sign is wide: a shorter negative reading outweighs a longer positive one.
    const auto wideMinus = [](const std::string& text) {
        int width = 0;
        for (const char c : text)
            width += c == '-' ? 20 : 1;
        return width;
    };
    TPointerGeometry geometry = FlatView(1);
    geometry.CurrentDepth = 0.95;
    const std::string room = WidestPointerReading(geometry, {-0.5, 0.95}, wideMinus);
    // Because each minus weighs 20, a negative reading wins: the room starts with '-' and also
    // carries a negative angle after "m   ".
    EXPECT_EQ(room.find('-'), 0u) << room;
    EXPECT_NE(room.find("m   -"), std::string::npos) << room;
    geometry.ViewMode = 1;
    // In view mode 1 there is no reading, so no room is needed.
    EXPECT_EQ(WidestPointerReading(geometry, {0.95}, Characters), "");
    EXPECT_EQ(PointerReadingText(12.1215, -17), "12.1215m   -17(deg)");
}

TEST(PointerReading, GeneralFloatText)
{
    // The shortest plain form is used: trailing zeros drop, so 13.0 gives "13", and 0.1 + 0.2
    // shows as "0.3". A tiny value takes an exponent with a capital E.
    EXPECT_EQ(GeneralFloatText(12.3456), "12.3456");
    EXPECT_EQ(GeneralFloatText(13.0), "13");
    EXPECT_EQ(GeneralFloatText(-0.5), "-0.5");
    EXPECT_EQ(GeneralFloatText(0.1 + 0.2), "0.3");
    EXPECT_EQ(GeneralFloatText(0.00001), "1E-5");
}

TPointerReading Reading(double depth, int angle)
{
    // Builds a reading whose text has the "<depth>m   <angle>(deg)" form that the Loc texts are
    // compared against.
    return {depth, angle, GeneralFloatText(depth) + "m   " + std::to_string(angle) + "(deg)"};
}

TEST(MeasuringClicks, ThreeClickCycle)
{
    // The first click fixes point 1 and enables Retry. The second fixes point 2 and enables Add. A
    // third click clears both points and texts but stores no pair.
    TMeasurement measure;
    measure.PointerMoved(Reading(12.5, -45));
    EXPECT_EQ(measure.Loc1Text(), "12.5m   -45(deg)");
    measure.Click(true, Reading(12.5, -45));
    EXPECT_EQ(measure.Clicks(), 1);
    EXPECT_TRUE(measure.RetryEnabled());
    EXPECT_FALSE(measure.AddEnabled());

    measure.PointerMoved(Reading(13.0, 90));
    // After one click, moves change only the second point's text.
    EXPECT_EQ(measure.Loc1Text(), "12.5m   -45(deg)");
    EXPECT_EQ(measure.Loc2Text(), "13m   90(deg)");
    measure.Click(true, Reading(13.0, 90));
    EXPECT_TRUE(measure.AddEnabled());

    // Fixed: further moves change nothing.
    measure.PointerMoved(Reading(20.0, 10));
    const tagMeasurePair pair = measure.Pair();
    EXPECT_EQ(pair.Depth1, 12.5);
    EXPECT_EQ(pair.Angle1, -45);
    EXPECT_EQ(pair.Depth2, 13.0);
    EXPECT_EQ(pair.Angle2, 90);

    measure.Click(true, Reading(20.0, 10));
    EXPECT_EQ(measure.Clicks(), 0);
    EXPECT_EQ(measure.Loc1Text(), "");
    EXPECT_EQ(measure.Loc2Text(), "");
    EXPECT_FALSE(measure.RetryEnabled());
    EXPECT_FALSE(measure.AddEnabled());
    EXPECT_TRUE(measure.Pairs().empty());
}

// Only a click that reads a point counts, and it fixes the point it reads: the pair that Add
// stores holds the two points clicked, never an earlier pair's or the start's zeros.
TEST(MeasuringClicks, OnlyClicksOnThePictureFixPointsAndAddStoresThem)
{
    TMeasurement measure;
    // A first argument of false, meaning no image is open, makes the click count for nothing.
    measure.Click(false, Reading(1.0, 10));
    EXPECT_EQ(measure.Clicks(), 0) << "no image open";
    EXPECT_FALSE(measure.RetryEnabled());

    measure.PointerMoved(Reading(1.0, 10));
    // A click without a reading, off the picture, fixes no point.
    measure.Click(true, std::nullopt);
    EXPECT_EQ(measure.Clicks(), 0) << "beside the picture";
    measure.Click(true, Reading(1.0, 10));
    measure.Click(true, std::nullopt);
    EXPECT_EQ(measure.Clicks(), 1) << "beside the picture";
    EXPECT_FALSE(measure.AddEnabled());
    EXPECT_EQ(measure.Loc2Text(), "");

    // No move between the clicks: the second point is the one under the click all the same.
    measure.Click(true, Reading(2.0, 20));
    EXPECT_EQ(measure.Loc2Text(), "2m   20(deg)");
    measure.Click(true, std::nullopt);
    EXPECT_EQ(measure.Clicks(), 2) << "the pair stays";
    measure.Add();
    // Add stores the pair, starts the cycle again and enables Save.
    EXPECT_EQ(measure.Clicks(), 0);
    EXPECT_FALSE(measure.AddEnabled());
    EXPECT_TRUE(measure.SaveEnabled());
    ASSERT_EQ(measure.Pairs().size(), 1u);
    // Each pair is one line: depth with three decimals, angle with one, in the order depth1,
    // angle1, depth2, angle2, with ", " between them.
    EXPECT_EQ(PointFileText(measure.Pairs()), "1.000, 10.0, 2.000, 20.0\n");
}

// The pair fields run Depth1, Depth2, Angle1, Angle2. 12.3456 rounds to 12.346 in the file, and
// 0.0004 rounds to 0.000.
const std::vector<tagMeasurePair> kPairs = {{12.3456, 13.0, -45, 90}, {0.0004, 100.25, 180, -180}};
const std::string kPointFile = "12.346, -45.0, 13.000, 90.0\n0.000, 180.0, 100.250, -180.0\n";

TEST(PointFile, ExactBytes)
{
    EXPECT_EQ(PointFileText(kPairs), kPointFile);
    EXPECT_EQ(PointFileText({}), "");
}

TEST(PointFile, ExactBytesUnderACommaLocale)
{
    // While this object lives, a locale with a decimal comma is active; the point file and
    // GeneralFloatText must still write points.
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(PointFileText(kPairs), kPointFile);
    EXPECT_EQ(GeneralFloatText(12.05), "12.05");
}

class PointFileSave : public testing::Test {
protected:
    TMeasurement CollectedTwoPairs()
    {
        TMeasurement measure;
        for (const tagMeasurePair& pair : kPairs) {
            // The reading texts do not affect the pair; only the depth and angle are stored.
            measure.Click(true, TPointerReading{pair.Depth1, static_cast<int>(pair.Angle1), "a"});
            measure.Click(true, TPointerReading{pair.Depth2, static_cast<int>(pair.Angle2), "b"});
            measure.Add();
        }
        return measure;
    }
    samplegen::TempFolder folder;
};

TEST_F(PointFileSave, SuccessWritesAndDiscardsThePairs)
{
    TMeasurement measure = CollectedTwoPairs();
    const std::string path = folder.File("points.txt");
    // A successful save empties the pairs and disables Save.
    const TPointFileResult result = measure.SavePairs(path);
    ASSERT_TRUE(result.Saved) << result.Reason;
    EXPECT_EQ(Contents(path), kPointFile);
    EXPECT_TRUE(measure.Pairs().empty());
    EXPECT_FALSE(measure.SaveEnabled());
}

TEST_F(PointFileSave, FileThatCannotBeCreatedKeepsThePairs)
{
    TMeasurement measure = CollectedTwoPairs();
    // The folder "missing" does not exist, so the file cannot be created.
    const std::string path = folder.File("missing/points.txt");
    const TPointFileResult result = measure.SavePairs(path);
    EXPECT_FALSE(result.Saved);
    EXPECT_FALSE(result.Reason.empty());
    EXPECT_EQ(measure.Pairs().size(), 2u);
    EXPECT_TRUE(measure.SaveEnabled());
    const platform::Message message = SaveFailureMessage(path, result.Reason);
    // The failure message is the path, a newline and the reason.
    EXPECT_EQ(message.text.Utf8(), path + "\n" + result.Reason);
}

TEST_F(PointFileSave, FailedWriteRemovesThePartialFileAndKeepsThePairs)
{
    TMeasurement measure = CollectedTwoPairs();
    const std::string path = folder.File("points.txt");
    TPointFileResult result;
    {
        // The file size is capped at 10 bytes while this object lives, below the 58 bytes of
        // kPointFile, so the write fails partway.
        const FileSizeLimit limit(10);
        result = measure.SavePairs(path);
    }
    EXPECT_FALSE(result.Saved);
    EXPECT_FALSE(result.Reason.empty());
    EXPECT_FALSE(platform::IsRegularFile(path));
    EXPECT_EQ(measure.Pairs().size(), 2u);
    EXPECT_TRUE(measure.SaveEnabled());

    // Another try, once the cause is gone, writes everything.
    ASSERT_TRUE(measure.SavePairs(path).Saved);
    EXPECT_EQ(Contents(path), kPointFile);
}

TEST_F(PointFileSave, FailedOverwriteKeepsTheOldFile)
{
    TMeasurement measure = CollectedTwoPairs();
    const std::string path = folder.File("points.txt");
    const std::string old = "1.000, 2.0, 3.000, 4.0\n";
    ASSERT_TRUE(platform::ReplaceFileContents(path, old.data(), old.size()));
    TPointFileResult result;
    {
        // A 40-byte cap stops the 58-byte text; the old 23 bytes must stay as they were.
        const FileSizeLimit limit(40);
        result = measure.SavePairs(path);
    }
    EXPECT_FALSE(result.Saved);
    EXPECT_EQ(Contents(path), old);
    // The folder holds just one entry, so no other file is left beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    EXPECT_EQ(measure.Pairs().size(), 2u);
}

}  // namespace
