#pragma once
// Number helpers of the view models: truncation of decimal quotients and the fixed-point depth
// texts of the scale, the depth box and the information panel.

#include <string>

// trunc(value + value x 1e-12), saturated to the int range (NaN gives 0): a quotient such as
// 0.7 / 0.1 that a binary double holds as 6.999... truncates to 7, while 7.5 stays 7.
int TruncateNudged(double value);

// trunc(value) toward zero, saturated to the int range (NaN gives 0).
int TruncateToInt(double value);

// The picture format "0.000": three decimals, halves rounded away from zero on the value's
// 15 significant digits, no sign when the text shows only zeros.
std::string FormatFixed3(double value);
