#pragma once
// Runs the calling thread under the first of the named locales that is installed, and under the
// one it had before when it goes.

#include <clocale>
#include <initializer_list>
#include <locale.h>

class ThreadLocale {
public:
    explicit ThreadLocale(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            locale_ = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
            if (locale_ != static_cast<locale_t>(nullptr))
                break;
        }
        if (locale_ != static_cast<locale_t>(nullptr))
            previous_ = uselocale(locale_);
    }
    ~ThreadLocale()
    {
        if (locale_ != static_cast<locale_t>(nullptr)) {
            uselocale(previous_);
            freelocale(locale_);
        }
    }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;

    bool Active() const { return locale_ != static_cast<locale_t>(nullptr); }

private:
    locale_t locale_ = static_cast<locale_t>(nullptr);
    locale_t previous_ = static_cast<locale_t>(nullptr);
};
