#pragma once
// A text meant for the screen, held as UTF-8. It is made only from what its parts are: the
// system's own texts (code page 932, as stored), paths (each name decoded on its own, since a
// UTF-8 folder may hold names copied from Windows), the C library's texts (the locale's encoding)
// and texts that are UTF-8 already (the window system's). So no path is ever decoded whole as
// code page 932, and no code page 932 text is taken for UTF-8.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class ScreenText {
public:
    ScreenText() = default;

    static ScreenText FromCp932(std::string_view text);
    // Each name between '/' as it stands when it is valid UTF-8 (IsValidUtf8), else as code page
    // 932. A bare file name is a path of one name.
    static ScreenText FromPath(std::string_view path);
    static ScreenText FromLocale(std::string_view text);
    static ScreenText FromUtf8(std::string_view text);

    const std::string& Utf8() const { return utf8_; }
    bool Empty() const { return utf8_.empty(); }

    ScreenText& operator+=(const ScreenText& more);
    friend ScreenText operator+(ScreenText left, const ScreenText& right) { return left += right; }
    bool operator==(const ScreenText&) const = default;

private:
    explicit ScreenText(std::string utf8) : utf8_(std::move(utf8)) {}

    std::string utf8_;
};

// An error whose text is meant for the screen, such as one that names a file; what() gives the
// text's UTF-8.
class ScreenError : public std::runtime_error {
public:
    explicit ScreenError(const ScreenText& text) : std::runtime_error(text.Utf8()), text_(text) {}
    const ScreenText& Text() const { return text_; }

private:
    ScreenText text_;
};

}  // namespace platform
