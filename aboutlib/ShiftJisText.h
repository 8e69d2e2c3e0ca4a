#pragma once
// Code page 932 bytes to screen text. The library keeps its own small converter over iconv,
// since it links nothing of the program.

#include <QString>
#include <string_view>

namespace corvana {

// Undecodable bytes become U+FFFD; an incomplete character at the end is dropped.
QString TextFromCodePage932(std::string_view bytes);

}  // namespace corvana
