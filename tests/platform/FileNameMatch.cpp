// Names that Windows takes for the same, whichever road they took: the encoding, the table that
// converted them, their composition and the case of their letters.
#include "platform/system/FileNameMatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::NameMatchRank;

// Code page 932 bytes of the names below.
const std::string kHole = "\x8d\x45";            // 孔
const std::string kPhotos = "\x8e\xca\x90\x5e";  // 写真
const std::string kBo = "\x83\x7b";              // ボ
const std::string kBH = "\x82\x61\x82\x67";      // ＢＨ

TEST(FileNameMatch, NamesWindowsTakesForTheSameOrForOthers)
{
    const struct {
        const char* label;
        std::string asked;
        std::string entry;
        bool same;
    } rows[] = {
        // Either encoding, also for a name made from one on disk (the .BMP of a UTF-8 .JPG).
        {"code page 932 asked, UTF-8 on disk", kPhotos + ".JPG", "写真.JPG", true},
        {"UTF-8 asked, code page 932 on disk", "写真.BMP", kPhotos + ".BMP", true},
        // The JIS table's readings of the byte pairs where Microsoft's differs.
        {"wave dash 0x8160 as U+301C", kHole + "1\x81\x60" "3.JPG", "孔1\u301C3.JPG", true},
        {"wave dash 0x8160 as U+FF5E", kHole + "1\x81\x60" "3.JPG", "孔1\uFF5E3.JPG", true},
        {"minus 0x817C as U+2212", kBH + "\x81\x7c\x82\x50.JPG", "ＢＨ\u2212１.JPG", true},
        {"double bar 0x8161 as U+2016", "a\x81\x61", "a\u2016", true},
        {"cent 0x8191 as U+00A2", "a\x81\x91", "a\u00A2", true},
        {"pound 0x8192 as U+00A3", "a\x81\x92", "a\u00A3", true},
        {"not 0x81CA as U+00AC", "a\x81\xca", "a\u00AC", true},
        {"dash 0x815C as U+2014", "a\x81\x5c", "a\u2014", true},
        {"the JIS reading made from a UTF-8 name", "孔1\u301C3.BMP", kHole + "1\x81\x60" "3.BMP", true},
        // Composed or decomposed.
        {"code page 932 asked, decomposed on disk", kBo + "\x81\x5b", "\u30DB\u3099ー", true},
        {"composed asked, decomposed on disk", "ボー", "\u30DB\u3099ー", true},
        {"decomposed asked, composed on disk", "\u30DB\u3099ー", "ボー", true},
        // Each letter upper-cased on its own, as Windows does.
        {"full-width Latin in code page 932", kHole + "\x82\x81", kHole + "\x82\x60", true},
        {"full-width Latin in UTF-8", "ＢＨａ", "ＢＨＡ", true},
        {"Greek", "\x83\xd3" "66", "\x83\xb3" "66", true},
        {"Cyrillic across encodings", "\x84\x91", "Я", true},
        {"Latin letters beyond ASCII", "é.JPG", "É.jpg", true},
        // Different names.
        {"no expansion of sharp s", "straße", "STRASSE", false},
        {"full-width is not ASCII", "ＡＢ", "AB", false},
        {"a half-width voiced kana is not the full-width one", "\xb6\xde", "\x83\x4b", false},
        {"a ASCII tilde is no wave dash", "1~3", "1\u301C3", false},
        {"the second byte of 地 is no letter", "\x92\x6e", "\x92\x4e", false},
        {"the second byte of ア is no letter", "\x83\x41", "\x83\x61", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(NameMatchRank(row.asked, row.entry) > 0, row.same) << row.label;
}

// Of several names on disk that answer, the one in the asked name's own encoding wins, then the
// same text, then the same text in another form, then in another case.
TEST(FileNameMatch, TheNearestNameRanksHighest)
{
    const struct {
        const char* label;
        std::string asked;
        std::string nearer;
        std::string farther;
    } rows[] = {
        {"own encoding in another case before the other encoding", kPhotos + ".jpg", kPhotos + ".JPG", "写真.jpg"},
        {"the same text before another table's", kHole + "\x81\x60", "孔\uFF5E", "孔\u301C"},
        {"composed before decomposed", kBo, "ボ", "\u30DB\u3099"},
        {"another form before another case", kBo + "a", "\u30DB\u3099a", "ボA"},
        {"the same text before another case", "写真.BMP", kPhotos + ".BMP", kPhotos + ".bmp"},
    };
    for (const auto& row : rows)
        EXPECT_GT(NameMatchRank(row.asked, row.nearer), NameMatchRank(row.asked, row.farther)) << row.label;
}

// A name whose bytes are no characters of code page 932 or UTF-8 is still found in another case
// of its ASCII letters.
TEST(FileNameMatch, BytesThatAreNoTextFoldOnlyTheirAsciiLetters)
{
    EXPECT_GT(NameMatchRank("\x80Hole.mox", "\x80HOLE.MOX"), 0);
    EXPECT_EQ(NameMatchRank("\x80\x81" "a", "\x80\x81" "A"), 0);  // 0x81 0x41 is one character
    EXPECT_EQ(platform::EntryKey("\x80" "a"), platform::AskedKeys("\x80" "A").front());
}

}  // namespace
