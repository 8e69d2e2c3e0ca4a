#pragma once
// Number helpers of the view models: truncation of decimal quotients to whole steps.

// trunc(value + value x 1e-12), saturated to the int range (NaN gives 0): a quotient such as
// 0.7 / 0.1 that a binary double holds as 6.999... truncates to 7, while 7.5 stays 7.
int TruncateNudged(double value);

// trunc(value) toward zero, saturated to the int range (NaN gives 0).
int TruncateToInt(double value);
