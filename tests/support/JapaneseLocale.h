#pragma once
// Runs the calling thread as a user of the Japanese UTF-8 locale, when it is installed: the
// system's error texts come in Japanese, in UTF-8.

#include "tests/support/ThreadLocale.h"

class JapaneseLocale : public ThreadLocale {
public:
    JapaneseLocale() : ThreadLocale({"ja_JP.UTF-8"}) {}
};
