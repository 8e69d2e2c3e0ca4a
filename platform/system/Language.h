#pragma once
// The user's default language as a Windows language id, taken from the locale environment
// (LC_ALL, then LC_MESSAGES, then LANG; the first one set and not empty).
//
// The id is the language's primary id with the default sublanguage (0x0400 | primary): "ja*"
// gives 0x0411 (primary 17), "en*" 0x0409 (9), "de*" 0x0407 (7) and so on for the languages of
// the table in Language.cpp. "C", "POSIX", an unset locale and a language outside the table
// give English, 0x0409.

#include <cstdint>
#include <string_view>

namespace platform {

// The primary language ids the program tells apart: Japanese texts for 17, English for every
// other id.
inline constexpr int kLanguageJapanese = 17;
inline constexpr int kLanguageEnglish = 9;
constexpr bool IsJapanese(int primaryLanguage) { return primaryLanguage == kLanguageJapanese; }

// The id for a locale name such as "ja_JP.UTF-8" or "de_DE@euro".
std::uint16_t LanguageIdFromLocaleName(std::string_view localeName);

// The id for the environment of this process.
std::uint16_t UserDefaultLanguageId();

// The primary language of the id (the low ten bits).
constexpr int PrimaryLanguage(std::uint16_t languageId) { return languageId & 0x3FF; }

}  // namespace platform
