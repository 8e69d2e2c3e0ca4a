#include "viewer/window/model/ViewNumbers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/system/Numbers.h"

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
    return TruncateToInt(value + value * 1e-12);
}

namespace {

// Adds one to the decimal digits of `digits` from the right, carrying; returns true when the
// carry runs out of the front ("999" becomes "000").
bool IncrementDigits(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

}  // namespace

std::string FormatFixed3(double value)
{
    if (!std::isfinite(value))
        return platform::FormatC("%.3f", value);
    // The value as 15 significant digits, so that 12.3455 rounds as written.
    const std::string text = platform::FormatC("%.14e", std::fabs(value));
    const std::size_t ePos = text.find('e');
    std::string mantissa = text.substr(0, 1) + text.substr(2, ePos - 2);  // 15 digits
    const int exponent = std::atoi(text.c_str() + ePos + 1);

    // Digits from 10^exponent down to 10^-3, then the first dropped digit decides.
    const int kept = exponent + 4;
    std::string digits;
    char firstDropped = '0';
    if (kept <= 0) {
        digits = "0";
        firstDropped = kept == 0 ? mantissa[0] : '0';
    } else {
        mantissa.resize(std::max<std::size_t>(mantissa.size(), static_cast<std::size_t>(kept) + 1), '0');
        digits = mantissa.substr(0, static_cast<std::size_t>(kept));
        firstDropped = mantissa[static_cast<std::size_t>(kept)];
    }
    if (firstDropped >= '5' && IncrementDigits(digits))
        digits.insert(digits.begin(), '1');
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');

    const std::string whole = digits.substr(0, digits.size() - 3);
    const std::string fraction = digits.substr(digits.size() - 3);
    const bool allZero = digits.find_first_not_of('0') == std::string::npos;
    return (value < 0 && !allZero ? "-" : "") + whole + "." + fraction;
}
