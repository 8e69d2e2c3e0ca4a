/*
 * Turns a program's version block into the texts shown to the user. ReadVersionInfo empties the
 * texts and reads the block through ReadVersionBlockOfFile. It then builds the version line with
 * FormatVersionText and cuts the product name and legal notice with LimitText. FormatVersionText
 * parses four numbers with ParseFourNumbers and takes the release word from the third through
 * ReleaseSuffix; SplitProductName works apart, on a name already read.
 */
#include "aboutlib/VersionInfo.h"

#include "aboutlib/VersionBlockReader.h"
#include "platform/system/CodePage932.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

namespace corvana {
namespace {

// The four numbers of "a.b.c.d", each 0 to 65535.
std::optional<std::array<unsigned, 4>> ParseFourNumbers(std::string_view text)
{
    std::array<unsigned, 4> numbers{};
    const char* position = text.data();
    const char* const end = text.data() + text.size();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            if (position == end || *position != '.')
                return std::nullopt;
            ++position;
        }
        const auto [next, error] = std::from_chars(position, end, numbers[i]);
        if (error != std::errc() || next == position || numbers[i] > 0xffff)
            return std::nullopt;
        position = next;
    }
    // Trailing text such as "1.0.100.0.5" makes the whole value invalid.
    if (position != end)
        return std::nullopt;
    return numbers;
}

// The release word that the third number of the version selects.
std::string ReleaseSuffix(unsigned release)
{
    if (release == 0)
        return "Alpha";
    if (release <= 9)
        return "Beta" + std::to_string(release);
    switch (release) {
    case 993: return "Trial";
    case 994: return "Evaluation";
    case 995: return "Academic";
    case 996: return "Standard";
    case 998: return "Professional";
    case 999: return "Enterprise";
    default: return {};
    }
}

}  // namespace

bool ReadVersionInfo(const std::string& modulePath, VersionTexts& texts)
{
    texts = {};
    const auto block = ReadVersionBlockOfFile(modulePath);
    if (!block)
        return false;
    texts.versionText = FormatVersionText(block->productVersion);
    texts.productName = LimitText(block->productName);
    texts.legalText = LimitText(block->legalCopyright);
    return true;
}

std::string FormatVersionText(std::string_view productVersion)
{
    const auto numbers = ParseFourNumbers(productVersion);
    if (!numbers)
        return {};
    char head[32];
    std::snprintf(head, sizeof head, "Version %u.%02u  ", (*numbers)[0], (*numbers)[1]);
    return head + ReleaseSuffix((*numbers)[2]);
}

ProductNameParts SplitProductName(std::string_view productName)
{
    for (std::size_t blank = productName.find(" for"); blank != std::string_view::npos;
         blank = productName.find(" for", blank + 1)) {
        const std::size_t after = blank + 4;
        // Only a "for" that ends the name or is followed by a blank splits it, so " format" does
        // not; the subtitle starts after the blank, with "for".
        if (after == productName.size() || productName[after] == ' ')
            return {std::string(productName.substr(0, blank)), std::string(productName.substr(blank + 1))};
    }
    return {std::string(productName), {}};
}

std::string LimitText(std::string_view text, std::size_t maxBytes)
{
    return std::string(text.substr(0, platform::Cp932FitLength(text, maxBytes)));
}

}  // namespace corvana
