#include "platform/system/CodePage932.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <langinfo.h>

namespace platform {
namespace {

// Converts with iconv; a byte sequence that cannot be converted is replaced and skipped
// (`invalidWidth` bytes of input: one byte, or a whole double-byte character when the lead
// byte has a follower).
std::string Convert(const char* to, const char* from, std::string_view text,
                    std::string_view replacement, bool fromCp932)
{
    iconv_t converter = ::iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::string(text);
    std::string result;
    result.reserve(text.size() * 2);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char chunk[256];
    while (inLeft > 0) {
        char* out = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t done = ::iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(chunk, static_cast<std::size_t>(out - chunk));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: an invalid or incomplete sequence.
        result.append(replacement);
        std::size_t skip = 1;
        if (fromCp932 && IsCp932LeadByte(static_cast<unsigned char>(*in)) && inLeft >= 2)
            skip = 2;
        else if (!fromCp932)
            while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80)
                ++skip;
        in += skip;
        inLeft -= skip;
    }
    char* out = chunk;
    std::size_t outLeft = sizeof chunk;
    ::iconv(converter, nullptr, nullptr, &out, &outLeft);
    result.append(chunk, static_cast<std::size_t>(out - chunk));
    ::iconv_close(converter);
    return result;
}

}  // namespace

std::size_t Cp932FitLength(std::string_view text, std::size_t limit)
{
    // Single-byte text, the common case, fits byte for byte.
    const std::string_view head = text.substr(0, limit);
    if (std::all_of(head.begin(), head.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return head.size();
    std::size_t length = 0;
    while (length < text.size()) {
        const std::size_t width = IsCp932LeadByte(static_cast<unsigned char>(text[length])) ? 2 : 1;
        if (length + width > limit || length + width > text.size())
            break;
        length += width;
    }
    return length;
}

std::string Cp932ToUtf8(std::string_view text)
{
    return Convert("UTF-8", "CP932", text, "\xEF\xBF\xBD", true);
}

std::string Utf8ToCp932(std::string_view text)
{
    return Convert("CP932", "UTF-8", text, "?", false);
}

std::string LocaleTextToUtf8(std::string_view text)
{
    return Convert("UTF-8", ::nl_langinfo(CODESET), text, "\xEF\xBF\xBD", false);
}

}  // namespace platform
