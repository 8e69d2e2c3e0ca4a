#pragma once
// Runs the calling thread under a locale whose decimal separator is a comma, when one exists.

#include "tests/support/ThreadLocale.h"

class CommaLocale : public ThreadLocale {
public:
    CommaLocale() : ThreadLocale({"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {}
};
