#include "viewer/document/Language.h"

#include "platform/system/Language.h"

// Stores an explicit id or, given null, the primary language of the user's default locale.
std::int32_t TVnLanguage::SetLanguage(const std::int32_t* language)
{
    Language = language != nullptr ? *language
                                   : platform::PrimaryLanguage(platform::UserDefaultLanguageId());
    return Language;
}
