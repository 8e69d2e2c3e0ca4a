/*
 * Formats a double through a picture without printf. ParsePicture splits the picture into the text
 * before the first '0', a decimal count and the text after the field. FixedDigits rounds the
 * magnitude by hand on the digits that to_chars gives. FormatFloat joins prefix, sign, digits and
 * suffix, so the locale never changes the result.
 */
#include "viewer/window/model/FloatPicture.h"

#include <charconv>
#include <cmath>

namespace {

struct PictureField {
    std::string_view prefix;
    std::string_view suffix;
    int decimals = 0;
};

PictureField ParsePicture(std::string_view picture)
{
    PictureField field;
    const std::size_t first = picture.find('0');
    // With no '0' the whole picture becomes the prefix, decimals stay 0 and the digits follow it
    // with no suffix.
    if (first == std::string_view::npos) {
        field.prefix = picture;
        return field;
    }
    std::size_t end = picture.find_first_not_of('0', first);
    // For "0.000m": first is 0, end is 1 at '.', decimalsEnd is 5 at 'm', so decimals is 5 - 1 - 1
    // = 3 and the suffix is "m".
    if (end != std::string_view::npos && picture[end] == '.') {
        const std::size_t decimalsEnd = picture.find_first_not_of('0', end + 1);
        const std::size_t stop =
            decimalsEnd == std::string_view::npos ? picture.size() : decimalsEnd;
        field.decimals = static_cast<int>(stop - end - 1);
        end = stop;
    }
    field.prefix = picture.substr(0, first);
    field.suffix = end == std::string_view::npos ? std::string_view{} : picture.substr(end);
    return field;
}

// |value| as plain decimal digits rounded to `decimals` places, with the point put in.
std::string FixedDigits(double magnitude, int decimals)
{
    // d.dddddddddddddde+X, whatever the locale.
    char scientific[40];
    // Fourteen digits after the point give the 15 significant digits that the rounding below works
    // on.
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                                       std::chars_format::scientific, 14);
    const std::string_view text(scientific, static_cast<std::size_t>(written.ptr - scientific));
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.')
            digits += c;
    }
    int exponent = 0;
    // Skips the 'e' and any '+', which from_chars does not accept, so "e+02" reads 2 and "e-03"
    // reads -3.
    const std::string_view exponentText = text.substr(e + (text[e + 1] == '+' ? 2 : 1));
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    // `point` counts the digits before the decimal point.
    int point = exponent + 1;
    // Values below 1 get zeros in front: for 0.0123 the exponent is -2 and point is -1, so two
    // zeros go in and point becomes 1.
    if (point < 1) {
        digits.insert(0, static_cast<std::size_t>(1 - point), '0');
        point = 1;
    }
    std::size_t cut = static_cast<std::size_t>(point + decimals);
    if (digits.size() <= cut)
        digits.append(cut + 1 - digits.size(), '0');
    // Rounds half up on the first dropped digit and carries through nines. For 9.996 with 2
    // decimals, "999" becomes "000" with a carry, a '1' goes in front and the result is "10.00".
    bool carry = digits[cut] >= '5';
    digits.resize(cut);
    for (std::size_t i = cut; carry && i-- > 0;) {
        carry = digits[i] == '9';
        digits[i] = carry ? '0' : static_cast<char>(digits[i] + 1);
    }
    if (carry) {
        digits.insert(0, 1, '1');
        ++point;
    }
    std::size_t leadingZeros = 0;
    // Strips leading zeros from the integer part but keeps its last digit, so 0.5 stays "0.5".
    while (leadingZeros + 1 < static_cast<std::size_t>(point) && digits[leadingZeros] == '0')
        ++leadingZeros;
    std::string fixed = digits.substr(leadingZeros, static_cast<std::size_t>(point) - leadingZeros);
    if (decimals > 0)
        fixed += '.' + digits.substr(static_cast<std::size_t>(point));
    return fixed;
}

}  // namespace

std::string FormatFloat(std::string_view picture, double value)
{
    // Non-finite values skip the picture, including its prefix and suffix.
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    const PictureField field = ParsePicture(picture);
    const std::string digits = FixedDigits(std::fabs(value), field.decimals);
    // A value that rounds to zero shows no sign.
    const bool negative = value < 0 && digits.find_first_not_of("0.") != std::string::npos;
    // The sign goes after the prefix: "x0.0" with -1.25 gives "x-1.3".
    std::string text(field.prefix);
    if (negative)
        text += '-';
    text += digits;
    text += field.suffix;
    return text;
}
