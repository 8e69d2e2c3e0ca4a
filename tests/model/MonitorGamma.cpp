// The gamma test's rules: bar positions, the gamma they stand for and the grey level shown.
#include "viewer/window/model/MonitorGamma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(MonitorGamma, GreyLevels)
{
    EXPECT_EQ(GreyLevelOfGamma(GammaOfBarPosition(10)), 128);
    EXPECT_EQ(GreyLevelOfGamma(GammaOfBarPosition(22)), 186);
    EXPECT_EQ(GreyLevelOfGamma(GammaOfBarPosition(28)), 199);
    int previous = 0;
    for (int position = kGammaBarMin; position <= kGammaBarMax; ++position) {
        const int level = GreyLevelOfGamma(GammaOfBarPosition(position));
        EXPECT_GT(level, previous) << position;
        EXPECT_LT(level, 256) << position;
        previous = level;
    }
}

TEST(MonitorGamma, BarPositions)
{
    const struct {
        double gamma;
        int position;
    } cases[] = {
        {2.2, 22},
        {1.8, 18},
        {1.0, 10},
        {2.8, 28},
        {0.5, 10},
        {3.5, 28},
        {2.25, 22},
        {-1, 10},
        {std::numeric_limits<double>::infinity(), 28},
        {std::numeric_limits<double>::quiet_NaN(), 10},
    };
    for (const auto& row : cases)
        EXPECT_EQ(BarPositionOfGamma(row.gamma), row.position) << row.gamma;
}

// Every gamma the bar hands out, and its decimal spelling, comes back to the same position:
// opening the dialog and pressing Set never changes the gamma.
TEST(MonitorGamma, EveryBarGammaRoundTrips)
{
    for (int position = kGammaBarMin; position <= kGammaBarMax; ++position) {
        EXPECT_EQ(BarPositionOfGamma(GammaOfBarPosition(position)), position);
        EXPECT_EQ(BarPositionOfGamma(position / 10.0), position);
    }
}

}  // namespace
