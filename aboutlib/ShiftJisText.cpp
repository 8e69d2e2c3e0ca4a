/*
 * Converts code page 932 bytes to a QString by way of the platform's UTF-8 conversion.
 */
#include "aboutlib/ShiftJisText.h"

#include "platform/system/CodePage932.h"

namespace corvana {

QString TextFromCodePage932(std::string_view bytes)
{
    const std::string utf8 = platform::Cp932ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace corvana
