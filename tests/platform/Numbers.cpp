/*
 * Checks the number helpers that format printf-style into strings or fixed buffers and read a
 * number from the front of a text, and checks that both keep '.' as the decimal point under a
 * comma locale.
 */
#include "platform/system/Numbers.h"

#include "tests/support/CommaLocale.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(Numbers, FormatsLikeTheCLibrary)
{
    EXPECT_EQ(platform::FormatC("%08.3lf", 12.5), "0012.500");
    EXPECT_EQ(platform::FormatC("+%02ld", 5L), "+05");
    EXPECT_EQ(platform::FormatC("V%04.2lf", 3.3), "V3.30");
}

TEST(Numbers, FormatIntoRefusesTextsThatDoNotFit)
{
    char field[6];
    EXPECT_TRUE(platform::FormatInto(field, sizeof field, "%05.1lf", 1.25));
    EXPECT_STREQ(field, "001.2");
    // "%05.1lf" of 1.25 gives "001.2", five characters plus the terminator in six bytes; with
    // width 6 the text would need seven bytes, so FormatInto returns false and leaves the buffer
    // empty.
    EXPECT_FALSE(platform::FormatInto(field, sizeof field, "%06.1lf", 1.25));
    EXPECT_STREQ(field, "");
}

TEST(Numbers, ReadsLeadingNumbers)
{
    const char* end = nullptr;
    EXPECT_DOUBLE_EQ(platform::ReadLeadingDouble("  -12.75abc", &end), -12.75);
    EXPECT_STREQ(end, "abc");
    EXPECT_DOUBLE_EQ(platform::ReadLeadingDouble("x1"), 0.0);
    EXPECT_EQ(platform::ReadLeadingInteger(" 42, 7"), 42);
    // 4294967297 is 2^32 + 1, so the expected 1 is the value left in 32 bits.
    EXPECT_EQ(platform::ReadLeadingInt32("4294967297"), 1);
}

TEST(Numbers, IgnoreTheThreadLocale)
{
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(platform::FormatC("%.2f", 3.25), "3.25");
    EXPECT_DOUBLE_EQ(platform::ReadLeadingDouble("3.25"), 3.25);
}

}  // namespace
