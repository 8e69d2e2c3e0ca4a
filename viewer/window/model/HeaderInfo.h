#pragma once
// The texts that the information panel and the details grid show for an image header, as code
// page 932 byte strings (turned into screen text by the window).

#include <string>

#include "headerlib/MoxImageHeader.h"

struct THeaderInfoTexts {
    std::string Locality;      // cut to fit the panel; this and the next texts on one row
    std::string LocalityHint;  // the whole text
    std::string Boring;
    std::string BoringHint;
    std::string Date;          // with a four-digit year
    std::string Time;
    std::string Depth;         // "12.345m -> 20.000m"
    std::string Red;           // "+5", "0", "-3"
    std::string Green;
    std::string Blue;
};

// The information panel's value texts (ShowHeaderInfo).
THeaderInfoTexts HeaderInfoTexts(const tagMoxImageHeader& header);

// A text for an 18-byte label: longer texts keep 16 bytes (15 when 16 would split a double-byte
// character) and end in "..".
std::string FitPanelText(const std::string& text);

// "20" before a year below 70 (first character below '7'), else "19".
std::string FourDigitYearDate(const std::string& date);

// The text on one row: a line feed or any other control byte of a damaged header shows as a
// blank. Such bytes are never the second byte of a double-byte character.
std::string OneRowText(std::string text);

// A colour offset with a "+" for 1 and above.
std::string SignedOffsetText(int offset);

// "0.000m -> " of the start depth and "0.000m" of the end depth.
std::string DepthRangeText(double startDepth, double endDepth);

// Columns of one details-grid row (FillMoreList): file name, locality, borehole number, depths.
struct TMoreListRow {
    std::string FileName;
    std::string Locality;
    std::string Boring;
    std::string Depth;
};
TMoreListRow MoreListRow(const std::string& fileName, const tagMoxImageHeader& header);
