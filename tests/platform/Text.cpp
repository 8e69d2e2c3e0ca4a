/*
 * Tests the code page 932 helpers (lead-byte ranges and conversion to and from UTF-8), the mapping
 * of locale names and environment variables to language ids, and a reserved memory region that
 * commits from its start. The language test changes LC_ALL, LC_MESSAGES and LANG and restores them
 * at its end.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/CodePage932.h"
#include "platform/system/Language.h"
#include "platform/system/ReservedMemory.h"
#include "viewer/document/Language.h"

namespace {

TEST(CodePage932, LeadBytesUseTheFixedRanges)
{
    int leads = 0;
    for (int byte = 0; byte < 256; ++byte)
        leads += platform::IsCp932LeadByte(static_cast<unsigned char>(byte));
    // The lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC, which makes 31 + 29 = 60 of the 256 byte
    // values.
    EXPECT_EQ(leads, (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1));
    EXPECT_FALSE(platform::IsCp932LeadByte(0xA1));  // half-width katakana
}

TEST(CodePage932, ConvertsBothWays)
{
    const std::string japanese = "\x95\x57\x8F\x80\xCD\xB1 ok";  // kanji, half-width kana, ASCII
    const std::string utf8 = platform::Cp932ToUtf8(japanese);
    // Every character before the space becomes three UTF-8 bytes, including each one-byte
    // half-width kana, so the six bytes grow to twelve.
    EXPECT_EQ(utf8, "\xE6\xA8\x99\xE6\xBA\x96\xEF\xBE\x8D\xEF\xBD\xB1 ok");
    EXPECT_EQ(platform::Utf8ToCp932(utf8), japanese);
}

TEST(CodePage932, InvalidBytesAreReplaced)
{
    // 0xFD never occurs in code page 932; a lead byte at the end lacks its trail byte.
    EXPECT_EQ(platform::Cp932ToUtf8("a\xFD" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(platform::Cp932ToUtf8("a\x82"), "a\xEF\xBF\xBD");
    // Toward UTF-8 a bad byte becomes U+FFFD (EF BF BD); toward code page 932 it becomes a single
    // '?'.
    EXPECT_EQ(platform::Utf8ToCp932("a\xFF" "b"), "a?b");
    EXPECT_EQ(platform::Utf8ToCp932("\xF0\x9F\x98\x80"), "?");  // no code page 932 form
    EXPECT_EQ(platform::Cp932ToUtf8(""), "");
}

TEST(Language, IdsFromLocaleNames)
{
    // Names with the same language part give the same id whatever follows. "C", "POSIX", an
    // unknown name and the empty string all give 0x0409, the id the test pairs with en_US.
    const std::pair<const char*, int> cases[] = {
        {"ja_JP.UTF-8", 0x0411}, {"ja", 0x0411},       {"en_US.UTF-8", 0x0409},
        {"de_DE@euro", 0x0407},  {"fr_FR", 0x040C},    {"C", 0x0409},
        {"POSIX", 0x0409},       {"xx_YY", 0x0409},    {"", 0x0409},
    };
    for (const auto& [name, id] : cases)
        EXPECT_EQ(platform::LanguageIdFromLocaleName(name), id) << name;
    // 17 is 0x11, the low byte of 0x0411.
    EXPECT_EQ(platform::PrimaryLanguage(0x0411), 17);
}

TEST(Language, EnvironmentOrderAndDocumentLanguage)
{
    const char* saved[3];
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string copies[3];
    for (int i = 0; i < 3; ++i) {
        // The values are copied into strings because a later setenv may overwrite the memory
        // getenv returned. saved only records whether each variable was set.
        saved[i] = std::getenv(names[i]);
        if (saved[i] != nullptr)
            copies[i] = saved[i];
    }
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    ::setenv("LANG", "de_DE.UTF-8", 1);
    // An empty LC_ALL is passed over, so LC_MESSAGES (ja) wins over LANG (de).
    EXPECT_EQ(platform::UserDefaultLanguageId(), 0x0411);
    TVnLanguage language;
    EXPECT_EQ(language.SetLanguage(nullptr), 17);
    ::setenv("LC_ALL", "de_DE", 1);
    // A non-empty LC_ALL wins over the others: de gives 7, the low byte of 0x0407.
    EXPECT_EQ(language.SetLanguage(nullptr), 7);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", "en_US", 1);
    EXPECT_EQ(language.SetLanguage(nullptr), 9);
    const std::int32_t japanese = 17;
    // An id that is passed in is used instead of the environment.
    EXPECT_EQ(language.SetLanguage(&japanese), 17);
    EXPECT_TRUE(language.IsJapanese());
    for (int i = 0; i < 3; ++i) {
        if (saved[i] != nullptr)
            ::setenv(names[i], copies[i].c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}

TEST(ReservedMemory, CommitsFromTheStartAndKeepsTheAddress)
{
    platform::ReservedRegion region;
    // Reserves 1 MiB. Commits then grow from Base, and the byte written at offset 4095 must
    // survive the growth to three pages at the same address.
    ASSERT_EQ(region.Reserve(1 << 20), platform::ReservationError::None);
    std::byte* base = region.Base();
    ASSERT_EQ(region.Commit(4096), platform::ReservationError::None);
    base[4095] = std::byte{7};
    ASSERT_EQ(region.Commit(3 * 4096), platform::ReservationError::None);
    EXPECT_EQ(region.Base(), base);
    EXPECT_EQ(base[4095], std::byte{7});
    // 2 << 20 is 2 MiB, more than was reserved, so this commit fails and the committed size stays
    // at 3 × 4096 = 12288 bytes.
    EXPECT_EQ(region.Commit(2 << 20), platform::ReservationError::CommitFailed);
    EXPECT_EQ(region.CommittedBytes(), 3u * 4096);
    platform::ReservedRegion moved = std::move(region);
    EXPECT_EQ(moved.Base(), base);
    // Moving transfers the region, and the moved-from object reports a null Base.
    EXPECT_EQ(region.Base(), nullptr);
    // A region with nothing reserved cannot commit any bytes, and reserving zero bytes is refused.
    EXPECT_EQ(platform::ReservedRegion().Commit(1), platform::ReservationError::CommitFailed);
    EXPECT_EQ(platform::ReservedRegion().Reserve(0), platform::ReservationError::ReserveFailed);
}

}  // namespace
