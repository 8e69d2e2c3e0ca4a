#pragma once
// The texts of the image property dialog: its caption, the caption of each header field and the
// field's value, in the language asked for (17 Japanese, any other id English). All texts are
// code page 932 bytes.

#include "headerlib/MoxImageHeader.h"

#include <array>
#include <cstddef>
#include <string>

inline constexpr std::size_t kPropertyRowCount = 18;
using TPropertyTexts = std::array<std::string, kPropertyRowCount>;

// Rows in order: date, time, locality, boring, operator, diameter, record start, record end,
// probe direction, probe inclination, magnetic declination, magnetic inclination, direction
// control, scan direction, projection mode, span, encoder precision, pixels per line.
std::string PropertyWindowCaption(int languageId);
TPropertyTexts PropertyCaptions(int languageId);
// Texts end at their NUL or at the end of their field, whichever comes first.
TPropertyTexts PropertyValues(const tagMoxImageHeader& header, int languageId);
