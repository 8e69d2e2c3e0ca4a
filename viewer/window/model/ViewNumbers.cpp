/*
 * Converts doubles and 64-bit sums to int, with NaN giving 0 and values past the range giving
 * INT_MIN or INT_MAX.
 */
#include "viewer/window/model/ViewNumbers.h"

#include <algorithm>
#include <climits>
#include <cmath>

int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double whole = std::trunc(value);
    if (whole >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (whole <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(whole);
}

int TruncateNudged(double value)
{
    // The nudge scales with the value, so large quotients get lifted too.
    return TruncateToInt(value + value * 1e-12);
}

int SaturatedInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}
