#include "aboutlib/ShiftJisText.h"

#include <cerrno>
#include <iconv.h>
#include <string>

namespace corvana {
namespace {

// An iconv descriptor, closed when it goes.
class Converter {
public:
    Converter() : handle_(::iconv_open("UTF-8", "CP932")) {}
    ~Converter()
    {
        if (IsOpen())
            ::iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle() const { return handle_; }

private:
    iconv_t handle_;
};

}  // namespace

QString TextFromCodePage932(std::string_view bytes)
{
    Converter converter;
    if (!converter.IsOpen())
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    std::string utf8;
    char buffer[256];
    auto* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = ::iconv(converter.Handle(), &in, &inLeft, &out, &outLeft);
        utf8.append(buffer, static_cast<std::size_t>(out - buffer));
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        if (errno != EILSEQ)
            break;
        utf8 += "\xEF\xBF\xBD";
        ++in;
        --inLeft;
    }
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace corvana
