#pragma once
// The texts that the about box and the logo window take from the calling program's version
// block: the version line, the product name split into name and subtitle, and the legal notice.
// Texts stay code page 932 bytes until they reach the screen.

#include <cstddef>
#include <string>
#include <string_view>

namespace corvana {

// Longest text kept, in bytes; longer ones are cut without splitting a double-byte character.
inline constexpr std::size_t kMaxTextBytes = 255;

struct VersionTexts {
    std::string versionText;
    std::string productName;
    std::string legalText;
};

struct ProductNameParts {
    std::string name;
    std::string subtitle;  // starts with "for", or empty
};

// The texts of the program at `modulePath`; false, with every text empty, when the program
// carries no readable version block. A value the block lacks gives an empty text.
bool ReadVersionInfo(const std::string& modulePath, VersionTexts& texts);

// "2.70.4.0" -> "Version 2.70  Beta4"; empty unless the value is four numbers of 0 to 65535.
std::string FormatVersionText(std::string_view productVersion);

// Splits before the word "for" that follows a blank: "Moxs Image Viewer for Windows" gives
// "Moxs Image Viewer" and "for Windows". Without such a word the subtitle is empty.
ProductNameParts SplitProductName(std::string_view productName);

// At most `maxBytes` bytes of a code page 932 text, never ending on a lone lead byte.
std::string LimitText(std::string_view text, std::size_t maxBytes = kMaxTextBytes);

}  // namespace corvana
