// The brightness steps and the monitor settings' ratios and tails.
#include "viewer/window/model/MonitorSettings.h"

#include <gtest/gtest.h>

#include "platform/system/CodePage932.h"
#include "viewer/imaging/KnMonitorA.h"

// From 0, nineteen clicks of five reach 95, and the next click stops at 99 instead of 100, where
// it stays. Darkening mirrors this at -99, and from 99 it drops by five to 94, so the cap applies
// only at the end of the range.
TEST(Brightness, StepsByFiveAndStopsAt99)
{
    int brightness = 0;
    for (int click = 1; click <= 19; ++click)
        brightness = BrightenedBy(brightness);
    EXPECT_EQ(brightness, 95);
    EXPECT_EQ(BrightenedBy(brightness), 99);
    EXPECT_EQ(BrightenedBy(99), 99);
    EXPECT_EQ(DarkenedBy(-95), -99);
    EXPECT_EQ(DarkenedBy(-99), -99);
    EXPECT_EQ(DarkenedBy(99), 94);
}

// One setting number with the exact red, green and blue ratios it must load; EXPECT_EQ compares
// the doubles bit for bit, so the literals here must match the table's literals.
struct RatioRow {
    int set;
    double red, green, blue;
};

class MonitorRatioTable : public testing::TestWithParam<RatioRow> {};

TEST_P(MonitorRatioTable, GivesTheSettingsRatios)
{
    const RatioRow row = GetParam();
    const auto ratios = MonitorRatios(row.set);
    ASSERT_TRUE(ratios.has_value());
    EXPECT_EQ(ratios->Red, row.red);
    EXPECT_EQ(ratios->Green, row.green);
    EXPECT_EQ(ratios->Blue, row.blue);
}

// Settings 1 to 7, where setting 1 gives all three ratios as 1.0.
INSTANTIATE_TEST_SUITE_P(Settings, MonitorRatioTable,
                         testing::Values(RatioRow{1, 1.0, 1.0, 1.0}, RatioRow{2, 1.04, 0.99, 0.89},
                                         RatioRow{3, 0.95, 0.98, 1.1}, RatioRow{4, 0.96, 1.01, 1.13},
                                         RatioRow{5, 0.92, 0.99, 1.23}, RatioRow{6, 1.09, 1.01, 0.81},
                                         RatioRow{7, 1.05, 1.02, 0.91}));

// Setting 0 means no correction; 8 and -1 lie outside the table; none of them yields ratios.
TEST(MonitorRatios, NoneForNoCorrectionOrUnknownSettings)
{
    EXPECT_FALSE(MonitorRatios(0).has_value());
    EXPECT_FALSE(MonitorRatios(8).has_value());
    EXPECT_FALSE(MonitorRatios(-1).has_value());
}

// Setting 5 brings blue 1.23 and leaves the gamma set earlier at 1.8; loading setting 0 afterwards
// keeps the ratios already in the monitor instead of resetting them.
TEST(MonitorRatios, LoadingKeepsTheGammaAndSettingZeroChangesNothing)
{
    TKnMonitorA monitor;
    monitor.SetGamma(1.8);
    LoadMonitorRatios(monitor, 5);
    double red = 0, green = 0, blue = 0;
    monitor.GetRatio(red, green, blue);
    EXPECT_EQ(blue, 1.23);
    EXPECT_EQ(monitor.GetGamma(), 1.8);
    LoadMonitorRatios(monitor, 0);
    monitor.GetRatio(red, green, blue);
    EXPECT_EQ(blue, 1.23);
}

// The monitor choice rereads only once an image has been opened; the gamma choice needs that and a
// nonzero setting as well.
TEST(MonitorTails, RereadOnlyAfterAnImageWasOpenedAndGammaOnlyWithASetting)
{
    EXPECT_FALSE(MonitorChoiceRereads(false));
    EXPECT_TRUE(MonitorChoiceRereads(true));
    EXPECT_FALSE(GammaChoiceRereads(true, 0));
    EXPECT_FALSE(GammaChoiceRereads(false, 3));
    EXPECT_TRUE(GammaChoiceRereads(true, 1));
}

// The message constant is held as code-page-932 bytes, so it is converted to UTF-8 before
// comparing it with the readable text.
TEST(GammaAdvice, IsTheMessageInCodePage932)
{
    EXPECT_EQ(platform::Cp932ToUtf8(kGammaAdviceMessage),
              "次に表示されるダイアログで、内側と外側がほぼ同じ色に見えるよう調整してください");
}
