#include "viewer/imaging/LineSeek.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

constexpr std::int32_t kEmpty = -1;

// Lines held in memory; -1 is an empty line. Counts its reads.
struct MemoryLines {
    std::vector<std::int32_t> tags;
    std::int64_t failAt = -1;
    mutable int reads = 0;

    LineTagReader Reader() const
    {
        return [this](std::int64_t line) {
            ++reads;
            if (line == failAt || line < 0 || line >= static_cast<std::int64_t>(tags.size()))
                return LineTag{};
            const std::int32_t tag = tags[static_cast<std::size_t>(line)];
            return tag == kEmpty ? LineTag{LineTag::Kind::Empty, 0} : LineTag{LineTag::Kind::Tagged, tag};
        };
    }
};

// The request the reader makes: the estimate from a nominal step, the hint by file half.
TagSeekRequest RequestFor(const std::vector<std::int32_t>& tags, std::int32_t target, std::int32_t first,
                          std::int32_t last, std::int32_t step)
{
    TagSeekRequest request;
    request.target = std::clamp(target, first, last);
    request.firstTag = first;
    request.lastTag = last;
    request.lineCount = static_cast<std::int64_t>(tags.size());
    request.estimate = std::clamp<std::int64_t>((request.target - first) / step, 0, request.lineCount - 1);
    request.hint = (request.target - first) / step + 1 > request.lineCount / 2 ? -1 : 1;
    request.step = step;
    return request;
}

// The line the rule picks, found by looking at every line: the nearest tag, the later on a tie.
std::int64_t NearestLine(const std::vector<std::int32_t>& tags, std::int32_t target, std::int32_t first,
                         std::int32_t last)
{
    std::int64_t best = -1;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const std::int32_t tag = tags[i];
        if (tag == kEmpty || tag < first || tag > last)
            continue;
        if (best < 0 || std::abs(std::int64_t{tag} - target) <= std::abs(std::int64_t{tags[best]} - target))
            best = static_cast<std::int64_t>(i);
    }
    return best;
}

TEST(LineSeek, WalkFindsExactNearestAndEndLines)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> tags;
        std::int32_t target;
        std::int64_t line;
    };
    const std::vector<Case> cases = {
        {"exact", {0, 100, 200, 300, 400}, 300, 3},
        {"nearer below", {0, 100, 200, 300, 400}, 240, 2},
        {"nearer above", {0, 100, 200, 300, 400}, 260, 3},
        {"half-way takes the later", {0, 100, 200, 300, 400}, 250, 3},
        {"irregular half-way", {0, 50, 200, 210, 400}, 125, 2},
        {"before the first line", {20, 100, 200}, 0, 0},
        {"past the last line", {0, 100, 200}, 500, 2},
        {"over empty lines", {0, 100, kEmpty, kEmpty, kEmpty, 500, 600}, 300, 5},
        {"leading empty lines", {kEmpty, kEmpty, 200, 300}, 0, 2},
        {"trailing empty lines", {0, 100, 200, kEmpty, kEmpty, kEmpty}, 500, 2},
        {"stray tags count as empty", {0, 100, 99999, 300}, 200, 3},
    };
    for (const Case& c : cases) {
        MemoryLines lines{c.tags};
        const TagSeekResult found = WalkToTag(lines.Reader(), RequestFor(c.tags, c.target, 0, 600, 100));
        EXPECT_EQ(found.line, c.line) << c.name;
    }
}

TEST(LineSeek, RegularFileTakesOneRead)
{
    std::vector<std::int32_t> tags;
    for (int i = 0; i < 1000; ++i)
        tags.push_back(i * 500);
    MemoryLines lines{tags};
    const TagSeekResult found = SearchToTag(lines.Reader(), RequestFor(tags, 250000, 0, 999 * 500, 500));
    EXPECT_EQ(found.line, 500);
    EXPECT_EQ(lines.reads, 1);
}

TEST(LineSeek, NoLineOrAFailedReadGivesNone)
{
    const std::vector<std::int32_t> empty(20, kEmpty);
    MemoryLines blank{empty};
    EXPECT_EQ(WalkToTag(blank.Reader(), RequestFor(empty, 500, 0, 2000, 100)).line, -1);
    EXPECT_EQ(SearchToTag(blank.Reader(), RequestFor(empty, 500, 0, 2000, 100)).line, -1);

    std::vector<std::int32_t> tags(50, kEmpty);
    tags[0] = 0;
    MemoryLines failing{tags, 3};
    EXPECT_EQ(WalkToTag(failing.Reader(), RequestFor(tags, 100, 0, 5000, 100)).line, -1);
}

// Ascending files of many shapes: the bisection must land where the walk lands.
TEST(LineSeek, SearchMatchesWalkOnAscendingFiles)
{
    std::mt19937 random(7);
    const std::int32_t step = 100;
    for (int file = 0; file < 300; ++file) {
        const int count = 1 + static_cast<int>(random() % 400);
        std::vector<std::int32_t> tags;
        std::int32_t tag = static_cast<std::int32_t>(random() % 300);
        const int shape = file % 4;
        const int runBegin = static_cast<int>(random() % count), runLength = static_cast<int>(random() % count);
        for (int i = 0; i < count; ++i) {
            const bool inRun = i >= runBegin && i < runBegin + runLength;
            const bool empty = shape == 0 ? random() % 3 == 0 : shape == 1 ? inRun : shape == 3 && random() % 9 == 0;
            tag += shape == 2 && random() % 50 == 0 ? 50000 : step / 2 + static_cast<std::int32_t>(random() % step);
            tags.push_back(empty ? kEmpty : tag);
        }
        const std::int32_t first = 0, last = tag + step;
        for (std::int32_t target = -step; target <= last + step; target += 37) {
            MemoryLines walkLines{tags}, searchLines{tags};
            const TagSeekRequest request = RequestFor(tags, target, first, last, step);
            const TagSeekResult walked = WalkToTag(walkLines.Reader(), request);
            const TagSeekResult searched = SearchToTag(searchLines.Reader(), request);
            ASSERT_EQ(searched.line, walked.line) << "file " << file << " target " << target;
            ASSERT_EQ(walked.line, NearestLine(tags, request.target, first, last)) << "file " << file;
        }
    }
}

TEST(LineSeek, SearchStaysLogarithmicOverEmptyRunsAndJumps)
{
    const int count = 200000;
    const std::int32_t step = 100;
    std::vector<std::int32_t> run, jump;
    for (int i = 0, next = 0; i < count; ++i) {
        const bool empty = i >= 50000 && i < 120000;
        run.push_back(empty ? kEmpty : next);
        next += empty ? 0 : step;
        jump.push_back(i * step + (i > 30000 ? 5000000 : 0));
    }
    const double limit = 2 * std::log2(count) + 4;
    for (const auto* tags : {&run, &jump}) {
        const std::int32_t last = tags == &run ? (count - 1) * step : tags->back();
        // Seek targets lie on the step grid, as depths turn into file-order tags.
        for (std::int32_t target = 0; target <= last; target += last / 97 / step * step) {
            MemoryLines lines{*tags};
            const TagSeekRequest request = RequestFor(*tags, target, 0, last, step);
            const TagSeekResult found = SearchToTag(lines.Reader(), request);
            EXPECT_EQ(found.line, NearestLine(*tags, request.target, 0, last));
            EXPECT_LE(lines.reads, limit) << (tags == &run ? "run" : "jump") << " target " << target;
        }
    }
}

}  // namespace

namespace {

TEST(LineSeek, DisorderedTagsStillEndOnALineInRange)
{
    std::mt19937 random(11);
    for (int file = 0; file < 100; ++file) {
        std::vector<std::int32_t> tags;
        for (int i = 0; i < 300; ++i)
            tags.push_back(random() % 5 == 0 ? kEmpty : static_cast<std::int32_t>(random() % 30000));
        for (std::int32_t target = 0; target < 30000; target += 997) {
            MemoryLines lines{tags};
            const TagSeekResult found = SearchToTag(lines.Reader(), RequestFor(tags, target, 0, 30000, 100));
            ASSERT_GE(found.line, 0);
            EXPECT_EQ(found.tag, tags[static_cast<std::size_t>(found.line)]);
            EXPECT_LE(lines.reads, 2 * 300);
        }
    }
}

}  // namespace
