/*
 * Measures one code page 932 character, so a double-byte pair is never split.
 */
#include "platform/ui/ScreenText.h"

namespace platform {

std::size_t Cp932CharLength(std::string_view text, std::size_t index)
{
    const bool lead = IsCp932LeadByte(static_cast<unsigned char>(text[index]));
    return lead && index + 1 < text.size() ? 2 : 1;
}

}  // namespace platform
