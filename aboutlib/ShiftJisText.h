#pragma once
// Code page 932 bytes to screen text.

#include <QString>
#include <string_view>

namespace corvana {

// Undecodable bytes become U+FFFD.
QString TextFromCodePage932(std::string_view bytes);

}  // namespace corvana
