/*
 * Converts each kind of source text to UTF-8 once, when the ScreenText is made; joining two texts
 * then only appends their bytes.
 */
#include "platform/system/ScreenText.h"

#include "platform/system/CodePage932.h"
#include "platform/system/PathText.h"

namespace platform {

ScreenText ScreenText::FromCp932(std::string_view text)
{
    return ScreenText(Cp932ToUtf8(text));
}

ScreenText ScreenText::FromPath(std::string_view path)
{
    std::string shown;
    shown.reserve(path.size());
    bool first = true;
    // The empty names are kept, so the joins give back every '/': "/a//b/" keeps all four. Each
    // name is checked alone, so a UTF-8 folder may hold a code page 932 name.
    for (const std::string_view name : NamesBetweenSlashes(path)) {
        if (!first)
            shown += '/';
        first = false;
        shown += IsValidUtf8(name) ? std::string(name) : Cp932ToUtf8(name);
    }
    return ScreenText(std::move(shown));
}

ScreenText ScreenText::FromLocale(std::string_view text)
{
    return ScreenText(LocaleTextToUtf8(text));
}

ScreenText ScreenText::FromUtf8(std::string_view text)
{
    return ScreenText(std::string(text));
}

ScreenText& ScreenText::operator+=(const ScreenText& more)
{
    utf8_ += more.utf8_;
    return *this;
}

}  // namespace platform
