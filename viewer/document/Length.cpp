/*
 * Converts widths in millimetres to text in a unit chosen by one current code shared by every
 * call, and picks depth-scale tick steps for a zoom. Length texts use the row named by the current
 * row's WidthUnit, so widths can show in another unit than the current one: code 1 shows widths in
 * row 4 ("mm"), and code 6 in row 7 ("in."). The current code starts at 0, and SetLengthUnit can
 * only set 1 to 9.
 */
#include "viewer/document/Length.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/system/Numbers.h"

namespace {

// Rows are indexed by unit code. Row 0 repeats row 1 and serves as the row for codes out of range.
constexpr std::array<tagLengthUnit, kLengthUnitCount> kUnits{{
    {1, 1, 0.001, 1000, 1e-05, 100000, 4, "m"},
    {1, 1, 0.001, 1000, 1e-05, 100000, 4, "m"},
    {100, 0.01, 0.01, 100, 0.0001, 10000, 5, "m"},
    {100, 0.01, 0.1, 10, 0.001, 1000, 4, "cm"},
    {1000, 0.001, 1, 1, 0.01, 100, 4, "mm"},
    {100000, 1e-05, 100, 0.01, 1, 1, 5, "mm"},
    {3.28089, 0.304795345, 0.00328089, 304.7953452, 3.28089e-05, 30479.4, 7, "ft."},
    {39.3707, 0.025399, 0.0393707, 25.399, 0.000393707, 2539.9, 7, "in."},
    {3.3, 0.30030303, 0.0033, 30.03030303, 3.3e-05, 3003.030303, 8, "\x8E\xDA"},
    {0.55, 1.818181818, 0.00055, 1818.181818, 5.5e-06, 181818.1818, 8, "\x8A\xD4"},
}};

struct StepRow {
    double metres, metrePixels, feet, feetPixels, inches, inchPixels;
};

// Indexed by ZoomClass. The nine limits there give exactly ten classes, 0 to 9.
constexpr std::array<StepRow, 10> kSteps{{
    {0.01, 40, 0.05, 60.9588, 0.5, 50.798},
    {0.01, 30, 0.05, 45.7191, 0.5, 38.0985},
    {0.02, 40, 0.1, 60.9588, 1, 50.798},
    {0.04, 40, 0.2, 60.9588, 2, 50.798},
    {0.1, 66.66666666, 0.25, 50.799, 2.5, 42.33167},
    {0.1, 50, 0.4, 60.9588, 4, 50.798},
    {0.1, 40, 0.5, 60.9588, 4, 40.6384},
    {0.2, 66.66666666, 0.5, 50.799, 5, 42.33167},
    {0.2, 50, 1, 76.1985, 10, 63.4975},
    {0.2, 40, 1, 60.9588, 10, 50.798},
}};

int currentUnit = 0;

int ZoomClass(double zoom)
{
    // The class is the number of limits the zoom falls below before it reaches one. Zoom 0.4 is
    // below 2, 1.5, 1 and 0.5 and reaches 0.33, so it is class 4. Anything below 0.125 is class 9,
    // the last row.
    constexpr double kLimits[] = {2, 1.5, 1, 0.5, 0.33, 0.25, 0.2, 0.16, 0.125};
    int zoomClass = 0;
    for (double limit : kLimits) {
        if (zoom >= limit)
            return zoomClass;
        ++zoomClass;
    }
    return zoomClass;
}

const tagLengthUnit& WidthUnitRow() { return LengthUnitRow(LengthUnitRow(currentUnit).WidthUnit); }

// The integer part as "%4ld" writes it, the sign kept for every value that shows a non-zero
// digit (also between -1 and 0, where the integer part alone is 0).
std::string IntegerField(bool negative, std::int64_t whole, const std::string& decimals)
{
    // For -0.3 with 2 decimals, whole is 0 and the decimals are "30", so the text is "  -0.30".
    // For -0.0004 the decimals are "00", the sign is dropped, and the text is "   0.00".
    const bool showSign =
        negative && (whole != 0 || decimals.find_first_not_of('0') != std::string::npos);
    const std::string digits =
        platform::FormatC(showSign ? "-%lld" : "%lld", static_cast<long long>(whole));
    // "%4s" pads to width 4 but never cuts: 7 becomes "   7", and 12345 stays "12345".
    return platform::FormatC("%4s", digits.c_str());
}

}  // namespace

const tagLengthUnit& LengthUnitRow(int code)
{
    return kUnits[code >= 0 && code < kLengthUnitCount ? code : 0];
}

int SetLengthUnit(int code)
{
    if (code >= 1 && code <= 9)
        currentUnit = code;
    return currentUnit;
}

int CurrentLengthUnit() { return currentUnit; }

std::string GetUnitName() { return WidthUnitRow().Name; }

std::string FormatLength(double millimetres, int decimals, bool addUnit)
{
    constexpr double kLongMax = 2147483647.0;  // the integer part is a 32-bit long
    const double value = millimetres * WidthUnitRow().PerMillimetre;
    const bool negative = value < 0;
    // NaN reads as 0, and magnitudes, infinity among them, clamp to kLongMax so that the int64
    // cast below stays defined.
    const double magnitude = std::isnan(value) ? 0.0 : std::fmin(std::fabs(value), kLongMax);
    std::int64_t whole = static_cast<std::int64_t>(magnitude);
    std::string decimalText;
    if (decimals >= 1) {
        // Five fraction digits are taken and then truncated, not rounded, to the decimals asked
        // for. With PerMillimetre 1, 2.345678 gives 34567 and, at 2 decimals, "34".
        const double scaled = (magnitude - static_cast<double>(whole)) * 100000;
        std::int64_t fraction = static_cast<std::int64_t>(scaled);
        // A remainder above 0.999 counts as the next digit, so 0.3 stored as 0.29999… gives 30000
        // instead of 29999. A carry up to 100000 moves into the whole part: 1.9999999999 becomes 2
        // and fraction 0.
        if (scaled - static_cast<double>(fraction) > 0.999 && ++fraction >= 100000) {
            fraction -= 100000;
            ++whole;
        }
        decimalText = platform::FormatC("%05lld", static_cast<long long>(fraction));
        decimalText.resize(static_cast<std::size_t>(decimals < 5 ? decimals : 5));
    }
    std::string text = IntegerField(negative, whole, decimalText);
    if (decimals >= 1)
        text += "." + decimalText;
    if (addUnit)
        text += GetUnitName();
    return text;
}

ScaleSteps GetScaleSteps(double zoomFactor)
{
    // Codes 3 and 4 scale the metre step by their PerMetre (100, 1000). All other codes, 0
    // included, use the metre columns unscaled, and the pixel count does not change with the unit.
    const StepRow& row = kSteps[static_cast<std::size_t>(ZoomClass(zoomFactor))];
    switch (currentUnit) {
    case 3: return {row.metres * 100, row.metrePixels};
    case 4: return {row.metres * 1000, row.metrePixels};
    case 6: return {row.feet, row.feetPixels};
    case 7: return {row.inches, row.inchPixels};
    default: return {row.metres, row.metrePixels};
    }
}
