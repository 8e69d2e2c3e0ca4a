#include "platform/system/ScreenText.h"

#include "platform/system/CodePage932.h"

namespace platform {

ScreenText ScreenText::FromCp932(std::string_view text)
{
    return ScreenText(Cp932ToUtf8(text));
}

ScreenText ScreenText::FromPath(std::string_view path)
{
    std::string shown;
    shown.reserve(path.size());
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view name = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        shown += IsValidUtf8(name) ? std::string(name) : Cp932ToUtf8(name);
        if (slash == std::string_view::npos)
            return ScreenText(std::move(shown));
        shown += '/';
        start = slash + 1;
    }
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
