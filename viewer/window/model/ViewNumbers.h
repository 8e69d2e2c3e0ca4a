#pragma once
// Number helpers of the view models: truncation of decimal quotients to whole steps, and sums
// of pixel places that an absurd header takes past the int range.

#include <cstdint>

// trunc(value + value x 1e-12), saturated to the int range (NaN gives 0): a quotient such as
// 0.7 / 0.1 that a binary double holds as 6.999... truncates to 7, while 7.5 stays 7.
int TruncateNudged(double value);

// trunc(value) toward zero, saturated to the int range (NaN gives 0).
int TruncateToInt(double value);

// The value clamped to the int range.
int SaturatedInt(std::int64_t value);
