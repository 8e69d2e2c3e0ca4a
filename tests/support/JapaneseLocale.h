#pragma once
// Runs the calling thread as a user of the Japanese UTF-8 locale, when it is installed: the
// system's error texts come in Japanese, in UTF-8.

#include <clocale>
#include <locale.h>

class JapaneseLocale {
public:
    JapaneseLocale()
    {
        locale_ = newlocale(LC_ALL_MASK, "ja_JP.UTF-8", static_cast<locale_t>(nullptr));
        if (locale_ != static_cast<locale_t>(nullptr))
            previous_ = uselocale(locale_);
    }
    ~JapaneseLocale()
    {
        if (locale_ != static_cast<locale_t>(nullptr)) {
            uselocale(previous_);
            freelocale(locale_);
        }
    }
    JapaneseLocale(const JapaneseLocale&) = delete;
    JapaneseLocale& operator=(const JapaneseLocale&) = delete;

    bool Active() const { return locale_ != static_cast<locale_t>(nullptr); }

private:
    locale_t locale_ = static_cast<locale_t>(nullptr);
    locale_t previous_ = static_cast<locale_t>(nullptr);
};
