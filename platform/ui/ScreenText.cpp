#include "platform/ui/ScreenText.h"

namespace platform {

QString ToScreenText(std::string_view cp932)
{
    return QString::fromStdString(Cp932ToUtf8(cp932));
}

std::string FromScreenText(const QString& text)
{
    return Utf8ToCp932(text.toStdString());
}

std::size_t Cp932CharLength(std::string_view text, std::size_t index)
{
    const bool lead = IsCp932LeadByte(static_cast<unsigned char>(text[index]));
    return lead && index + 1 < text.size() ? 2 : 1;
}

}  // namespace platform
