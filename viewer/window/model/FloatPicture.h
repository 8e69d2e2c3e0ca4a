#pragma once
// Numbers in the window's picture format: "0.000m" prints the value with three decimals followed
// by "m". Locale-independent; rounds half away from zero on the value's 15 significant digits,
// so 2.675 with "0.00" gives 2.68 where printf would give 2.67.

#include <string>
#include <string_view>

// The picture is literal text around one number field: a '0' for the integer digits, then
// optionally '.' and one '0' per decimal. Every other byte is copied unchanged, so code page
// 932 units such as "度" pass through. Non-finite values print as "NAN", "INF" or "-INF".
std::string FormatFloat(std::string_view picture, double value);
