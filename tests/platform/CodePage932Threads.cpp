// Code page 932 conversions on several threads at once, as the auto-scroll worker and the main
// thread convert; run under ThreadSanitizer too.
#include "platform/system/CodePage932.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Each thread converts with converters of its own: texts converted at once on several threads,
// valid ones between cut and invalid ones, all come out whole.
TEST(CodePage932, ThreadsConvertAtTheSameTime)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\x95\x57\x8F\x80\xCD\xB1 ok", "\xE6\xA8\x99\xE6\xBA\x96\xEF\xBE\x8D\xEF\xBD\xB1 ok"},
        {"a\x82", "a\xEF\xBF\xBD"},
        {"\x83\x5C.MOX", "\xE3\x82\xBD.MOX"},
        {"a\xFD" "b", "a\xEF\xBF\xBD" "b"},
    };
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 2000; ++round) {
                const auto& [cp932, utf8] = cases[(round + t) % std::size(cases)];
                wrong += platform::Cp932ToUtf8(cp932) != utf8;
                wrong += platform::Utf8ToCp932("\xE3\x82\xBD\xF0\x9F\x98\x80") != "\x83\x5C?";
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
