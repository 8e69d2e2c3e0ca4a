/*
 * Checks TKnMonitorA's lookup tables of 256 entries for each channel. With the default gamma of
 * 2.2 and ratios of 1, each table maps every value to itself, and SetGamma and SetRatio rebuild
 * the tables. Entries must stay between 0 and 255 whatever the inputs. Copying and assignment
 * carry the tables along, and Convert runs each pixel of a 24-bit RDIBitmap through them.
 */
#include "viewer/imaging/KnMonitorA.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "viewer/imaging/DIBitmap.h"

namespace {

TEST(KnMonitorA, DefaultsLeaveColoursUnchanged)
{
    TKnMonitorA monitor;
    EXPECT_DOUBLE_EQ(monitor.GetGamma(), 2.2);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(monitor.RedEntry(i), i);
        ASSERT_EQ(monitor.GreenEntry(i), i);
        ASSERT_EQ(monitor.BlueEntry(i), i);
    }
}

TEST(KnMonitorA, GammaAndRatioTables)
{
    TKnMonitorA monitor;
    monitor.SetGamma(1.8);
    // Gamma 1.8 against the default 2.2 lifts mid-tones: entry 128 is expected to become 145,
    // while 0 stays 0.
    EXPECT_EQ(monitor.RedEntry(128), 145);
    EXPECT_EQ(monitor.RedEntry(0), 0);
    EXPECT_EQ(monitor.BlueEntry(128), 145);

    monitor.SetGamma(2.2);
    monitor.SetRatio(1.0, 1.5, 0.5);
    // 169 × 1.5 = 253.5 is expected as 253; from 170 on, 170 × 1.5 = 255 and above, so every entry
    // holds at 255.
    EXPECT_EQ(monitor.GreenEntry(169), 253);
    for (int i = 170; i < 256; ++i)
        ASSERT_EQ(monitor.GreenEntry(i), 255) << i;
    // A ratio of 0.5 halves the value, so 200 gives 100; red at ratio 1 keeps 200.
    EXPECT_EQ(monitor.BlueEntry(200), 100);
    EXPECT_EQ(monitor.RedEntry(200), 200);
    double red, green, blue;
    monitor.GetRatio(red, green, blue);
    EXPECT_EQ(red, 1.0);
    EXPECT_EQ(green, 1.5);
    EXPECT_EQ(blue, 0.5);
}

TEST(KnMonitorA, EntriesStayInByteRange)
{
    TKnMonitorA monitor;
    // A NaN ratio and a negative ratio must both give 0 in every entry; a huge ratio gives 255 for
    // every value except 0, which stays 0.
    monitor.SetRatio(std::numeric_limits<double>::quiet_NaN(), -2.0, 1e300);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(monitor.RedEntry(i), 0) << i;
        ASSERT_EQ(monitor.GreenEntry(i), 0) << i;
        ASSERT_EQ(monitor.BlueEntry(i), i == 0 ? 0 : 255) << i;
    }
    monitor.SetRatio(1, 1, 1);
    // With a negative gamma both ends of the table are expected at 255.
    monitor.SetGamma(-3.0);
    EXPECT_EQ(monitor.RedEntry(0), 255);
    EXPECT_EQ(monitor.RedEntry(255), 255);
}

TEST(KnMonitorA, AssignmentCopiesValuesAndTables)
{
    TKnMonitorA a;
    a.SetGamma(1.8);
    a.SetRatio(0.9, 1.0, 1.1);
    // Self-assignment must keep the gamma and the tables as they were.
    a = a;
    EXPECT_DOUBLE_EQ(a.GetGamma(), 1.8);
    EXPECT_EQ(a.RedEntry(128), TKnMonitorA(a).RedEntry(128));
    TKnMonitorA b;
    b = a;
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(b.BlueEntry(i), a.BlueEntry(i));
}

// Rows of 5 pixels end in a byte of padding, which must keep its value and must not shift the
// pixels of the next row.
TEST(KnMonitorA, ConvertWorksRowByRow)
{
    RDIBitmap strip;
    int result = 0;
    ASSERT_TRUE(strip.Create(5, 3, 24, 96, result));
    for (int row = 0; row < 3; ++row) {
        std::uint8_t* bytes = strip.ScanLine(row);
        for (int x = 0; x < 5; ++x) {
            bytes[3 * x] = 10;
            bytes[3 * x + 1] = 20;
            bytes[3 * x + 2] = 30;
        }
        // Five 3-byte pixels fill 15 bytes, so byte 15 is the row's padding; it gets a marker that
        // Convert must leave alone.
        bytes[15] = 0xAB;
    }
    TKnMonitorA monitor;
    // Strip bytes run blue, green, red, so the pixel (10, 20, 30) should become 10 × 0.5 = 5 blue,
    // 20 × 1.0 = 20 green and 30 × 2.0 = 60 red.
    monitor.SetRatio(2.0, 1.0, 0.5);
    monitor.Convert(strip);
    for (int row = 0; row < 3; ++row) {
        const std::uint8_t* bytes = strip.ScanLine(row);
        for (int x = 0; x < 5; ++x) {
            ASSERT_EQ(bytes[3 * x], 5) << row << "," << x;
            ASSERT_EQ(bytes[3 * x + 1], 20) << row << "," << x;
            ASSERT_EQ(bytes[3 * x + 2], 60) << row << "," << x;
        }
        EXPECT_EQ(bytes[15], 0xAB);
    }
}

}  // namespace
