#pragma once
// File names compared as Windows compares them, whichever road a name took to this machine. A
// name written in code page 932 is the same name in UTF-8 (a USB stick, a share or a converting
// unpacker), whichever table converted it (Microsoft's or the JIS one: 0x8160 becomes U+FF5E or
// U+301C), composed or decomposed (ボ, or ホ and U+3099, as some shares store it), and with its
// letters in either case as Windows folds them: each character upper-cased on its own (ａ is Ａ,
// φ is Φ, я is Я; ß stays ß).

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The key under which a name on disk is filed: names that a lookup may take for each other have
// equal keys. A name is read as the screen reads it: as UTF-8 when its bytes are valid UTF-8,
// else as code page 932; one with bytes that are no character of either by its bytes, ASCII
// letters folded.
std::string EntryKey(std::string_view entry);

// The keys of a name asked for: a name that a document gives or that is made from another name
// (the document beside an image, the .BMP twin of a picture) may be either encoding, so it is
// read as code page 932 and as UTF-8, where its bytes are that.
std::vector<std::string> AskedKeys(std::string_view asked);

// How well a name on disk answers a name asked for: 0 when Windows takes them for different
// names, else the higher the nearer. A name in the asked name's own encoding comes before one in
// the other; then the same text before the same text in other forms (table, composition), before
// the same text in another case.
int NameMatchRank(std::string_view asked, std::string_view entry);

// Well-formed UTF-8 text with its characters composed (NFC): a name stored decomposed, as the
// characters code page 932 holds.
std::string ComposedText(std::string_view text);

}  // namespace platform
