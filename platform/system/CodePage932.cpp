#include "platform/system/CodePage932.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <langinfo.h>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// An iconv converter from one encoding to another, open for the life of the object.
class Converter {
public:
    Converter(std::string to, std::string from)
        : to_(std::move(to)), from_(std::move(from)), handle_(::iconv_open(to_.c_str(), from_.c_str()))
    {
    }
    ~Converter()
    {
        if (handle_ != kNoConverter)
            ::iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Converts(std::string_view to, std::string_view from) const { return to == to_ && from == from_; }
    // kNoConverter when the pair cannot be converted.
    iconv_t Handle() const { return handle_; }

private:
    std::string to_;
    std::string from_;
    iconv_t handle_;
};

// Converters kept open for reuse: opening one loads its tables, which costs far more than
// converting a label, and labels are converted by the thousand. A converter keeps state, so
// each serves one conversion at a time. Not thread-local: a thread-local object with a
// destructor keeps a shared library loaded (the about library converts too) until its thread
// ends, so the library would no longer be freed after each call.
class ConverterPool {
public:
    // A converter for the pair, given back to the pool when the loan ends.
    class Loan {
    public:
        Loan(ConverterPool& pool, std::unique_ptr<Converter> converter)
            : pool_(pool), converter_(std::move(converter))
        {
        }
        ~Loan() { pool_.GiveBack(std::move(converter_)); }
        Loan(const Loan&) = delete;
        Loan& operator=(const Loan&) = delete;

        // kNoConverter when the pair cannot be converted.
        iconv_t Handle() const { return converter_->Handle(); }

    private:
        ConverterPool& pool_;
        std::unique_ptr<Converter> converter_;
    };

    Loan Lend(const char* to, const char* from)
    {
        {
            const std::lock_guard lock(mutex_);
            const auto idle = std::ranges::find_if(
                idle_, [&](const std::unique_ptr<Converter>& converter) { return converter->Converts(to, from); });
            if (idle != idle_.end()) {
                std::unique_ptr<Converter> lent = std::move(*idle);
                idle_.erase(idle);
                return Loan(*this, std::move(lent));
            }
        }
        return Loan(*this, std::make_unique<Converter>(to, from));
    }

private:
    // Never throws, as it ends a loan, also while an exception unwinds: a converter the pool
    // has no room for (no memory for its list) is closed instead of kept.
    void GiveBack(std::unique_ptr<Converter> converter) noexcept
    {
        try {
            const std::lock_guard lock(mutex_);
            idle_.push_back(std::move(converter));
        } catch (...) {
        }
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<Converter>> idle_;
};

ConverterPool& Converters()
{
    static ConverterPool pool;
    return pool;
}

// Converts with iconv; a byte sequence that cannot be converted is replaced and skipped (one
// byte, or a whole double-byte character when the lead byte has a follower).
std::string Convert(const char* to, const char* from, std::string_view text,
                    std::string_view replacement, bool fromCp932)
{
    const ConverterPool::Loan loan = Converters().Lend(to, from);
    iconv_t converter = loan.Handle();
    if (converter == kNoConverter)
        return std::string(text);
    // A conversion left unfinished (by a failed allocation) may have left its state behind.
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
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
    return result;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at the start of `text`, or 0. The second byte's
// range shuts out overlong forms (after E0, F0), surrogates (after ED) and values past U+10FFFF
// (after F4).
std::size_t Utf8CharLength(std::string_view text)
{
    const auto at = [text](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || at(1) < low || at(1) > high)
        return 0;
    for (std::size_t next = 2; next < length; ++next)
        if (!IsContinuation(at(next)))
            return 0;
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t length = Utf8CharLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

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
