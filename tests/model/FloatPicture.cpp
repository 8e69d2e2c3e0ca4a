// Numbers in picture formats: decimals, literal text around the number, rounding and signs.
#include "viewer/window/model/FloatPicture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace {

// One row of the picture table: the picture, the value given to FormatFloat and the exact text
// that must come back.
struct PictureCase {
    const char* picture;
    double value;
    const char* expected;
};

// The count of zeros after the point sets the decimals, so "0.000" gives three, and any text after
// the digits, such as "mm", "m ->" or "(deg)", follows the rounded number unchanged.
const PictureCase kCases[] = {
    {"0.0mm", 70, "70.0mm"},
    {"0.000mm", 0.25, "0.250mm"},
    {"0.000m", 12.5, "12.500m"},
    {"0.000m ->", 12.5, "12.500m ->"},
    {"0.0", 2.2, "2.2"},
    {"0.0", 2.3000000000000003, "2.3"},
    {"0.0(deg)", -7.25, "-7.3(deg)"},
    {"0.0\x93x", 6.5, "6.5\x93x"},
    // Halves round away from zero on the decimal digits, not on the binary value.
    {"0.00", 2.675, "2.68"},
    {"0.000m", 12.3455, "12.346m"},
    {"0.000", 0.0005, "0.001"},
    {"0.0", 9.96, "10.0"},
    {"0.0", 99.95, "100.0"},
    {"0", 0.5, "1"},
    {"0", 1234567.4, "1234567"},
    {"0.000", 0, "0.000"},
    {"0.000", 1e-9, "0.000"},
    {"0.000", 123456789.0125, "123456789.013"},
    // No sign on a value that rounds to zero.
    {"0.0", -0.04, "0.0"},
    {"0.0", -0.05, "-0.1"},
};

TEST(FloatPicture, FormatsByPicture)
{
    // The picture and value streamed after the expectation name the row that failed.
    for (const PictureCase& row : kCases)
        EXPECT_EQ(FormatFloat(row.picture, row.value), row.expected)
            << row.picture << " " << row.value;
}

TEST(FloatPicture, NonFiniteValues)
{
    EXPECT_EQ(FormatFloat("0.0mm", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatFloat("0.0mm", std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FormatFloat("0.0mm", -std::numeric_limits<double>::infinity()), "-INF");
}

TEST(FloatPicture, HugeValueKeepsAllIntegerDigits)
{
    // 1e300 has 301 digits before the point, and ".0" makes 303 bytes; only the length, the
    // leading 16 digits and the ending are checked.
    const std::string text = FormatFloat("0.0", 1e300);
    EXPECT_EQ(text.size(), 303u);
    EXPECT_EQ(text.substr(0, 16), "1000000000000000");
    EXPECT_EQ(text.substr(text.size() - 2), ".0");
}

TEST(FloatPicture, IgnoresTheLocale)
{
    // The German locale writes a decimal comma, and the expected text still has a point; where
    // that locale is missing the test is skipped.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE locale";
    EXPECT_EQ(FormatFloat("0.000m", 12.5), "12.500m");
    // Put the "C" numeric locale back so later tests do not run under the German one.
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
