/*
 * Prints and reads numbers in the "C" locale whatever the locale of the process. Printing switches
 * the thread to a cached "C" locale_t for the call through uselocale, while reading passes that
 * locale to strtod_l and strtoll_l. FormatV measures, allocates and prints; FormatC and FormatInto
 * wrap it.
 */
#include "platform/system/Numbers.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace platform {
namespace {

locale_t ClassicLocale()
{
    // Made once on first use and never freed; the initialisation of a function-local static is
    // thread-safe.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

// Switches the calling thread to the "C" locale for its lifetime.
class ClassicLocaleScope {
public:
    // uselocale changes only the calling thread. The destructor puts back the previous locale on
    // every path out.
    ClassicLocaleScope() : previous_(uselocale(ClassicLocale())) {}
    ~ClassicLocaleScope() { uselocale(previous_); }
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    locale_t previous_;
};

std::string FormatV(const char* format, va_list arguments)
{
    ClassicLocaleScope scope;
    va_list copy;
    // vsnprintf uses up a va_list, so the sizing pass takes a copy and the real pass the original.
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // An empty result and a format error (a negative length) both give an empty string.
    if (length <= 0)
        return {};
    // One extra byte holds the NUL that vsnprintf writes, then it is trimmed: "%d" of 42 gives
    // length 2, a buffer of 3 and the string "42".
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

std::string FormatC(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatV(format, arguments);
    va_end(arguments);
    return text;
}

bool FormatInto(char* field, std::size_t size, const char* format, ...)
{
    if (field == nullptr || size == 0)
        return false;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatV(format, arguments);
    va_end(arguments);
    // The NUL needs a byte, so a field of size 4 holds at most 3 characters.
    if (text.size() >= size) {
        field[0] = '\0';
        return false;
    }
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

double ReadLeadingDouble(const char* text, const char** end)
{
    char* stop = nullptr;
    const double value = strtod_l(text, &stop, ClassicLocale());
    if (end != nullptr)
        *end = stop;
    return value;
}

std::int64_t ReadLeadingInteger(const char* text, const char** end)
{
    char* stop = nullptr;
    const long long value = strtoll_l(text, &stop, 10, ClassicLocale());
    if (end != nullptr)
        *end = stop;
    return value;
}

std::int32_t ReadLeadingInt32(const char* text)
{
    // Going through uint32_t keeps the low 32 bits: 4294967297 becomes 1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLeadingInteger(text)));
}

}  // namespace platform
