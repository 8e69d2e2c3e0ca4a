/*
 * Maps a POSIX locale name to a Windows language id. The part before the first '_', '.', '@' or
 * '-' is lowercased and looked up in a table of ISO 639 codes, and its primary id is joined with
 * the default sublanguage bits. Any name not in the table gives English.
 */
#include "platform/system/Language.h"

#include "platform/system/AsciiCase.h"

#include <cstdlib>
#include <string>

namespace platform {
namespace {

constexpr std::uint16_t kSublanguageDefault = 0x0400;
constexpr std::uint16_t kEnglish = 0x09;

struct LanguageCode {
    const char* iso639;
    std::uint16_t primary;  // Windows primary language id
};

// Searched front to back, so the first match wins; "nb", "nn" and "no" share the primary id 0x14.
constexpr LanguageCode kLanguages[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06},
    {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C},
    {"he", 0x0D}, {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12},
    {"nl", 0x13}, {"nb", 0x14}, {"nn", 0x14}, {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16},
    {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sq", 0x1C}, {"sv", 0x1D},
    {"th", 0x1E}, {"tr", 0x1F}, {"ur", 0x20}, {"id", 0x21}, {"uk", 0x22}, {"be", 0x23},
    {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27}, {"fa", 0x29}, {"vi", 0x2A},
    {"hi", 0x39},
};

}  // namespace

std::uint16_t LanguageIdFromLocaleName(std::string_view localeName)
{
    // "ll_CC.codeset@modifier": the language is what comes before the first '_', '.', '@'.
    const std::size_t end = localeName.find_first_of("_.@-");
    // With no separator, end is npos and substr takes the whole name, so "C" becomes "c", which
    // matches nothing and falls through to English.
    const std::string language = LowerAscii(localeName.substr(0, end));
    for (const LanguageCode& code : kLanguages)
        if (language == code.iso639)
            return kSublanguageDefault | code.primary;
    return kSublanguageDefault | kEnglish;
}

std::uint16_t UserDefaultLanguageId()
{
    // A variable that is set but empty is skipped as if it were unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return LanguageIdFromLocaleName(value);
    }
    return kSublanguageDefault | kEnglish;
}

}  // namespace platform
