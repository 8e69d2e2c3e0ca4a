#pragma once
// The language id that the document model's objects carry: 17 selects Japanese texts and every
// other id English ones.

#include <cstdint>

#include "platform/system/Language.h"

using platform::kLanguageEnglish;
using platform::kLanguageJapanese;

class TVnLanguage {
public:
    TVnLanguage() = default;
    virtual ~TVnLanguage() = default;

    // Stores the given id, or with null the primary language of the user's default locale, and
    // returns what it stored.
    std::int32_t SetLanguage(const std::int32_t* language);
    std::int32_t GetLanguage() const { return Language; }
    bool IsJapanese() const { return platform::IsJapanese(Language); }

    std::int32_t Language = kLanguageEnglish;
};
