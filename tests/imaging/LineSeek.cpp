#include "viewer/imaging/LineSeek.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

// Tags of an ascending file of `count` lines; `shape` places the empty lines. Shapes 0 to 3
// advance the tags over empty lines too, shapes 4 to 6 go on where the lines before ended.
std::vector<std::int32_t> AscendingTags(std::mt19937& random, int shape, int count, std::int32_t step)
{
    std::vector<std::int32_t> tags;
    std::int32_t tag = static_cast<std::int32_t>(random() % 300);
    const int runBegin = static_cast<int>(random() % count), runLength = static_cast<int>(random() % count);
    const int period = 2 + static_cast<int>(random() % 40), gap = 1 + static_cast<int>(random() % period);
    for (int i = 0; i < count; ++i) {
        const bool inRun = i >= runBegin && i < runBegin + runLength;
        bool empty = false;
        switch (shape) {
        case 0: empty = random() % 3 == 0; break;
        case 1: empty = inRun; break;
        case 3: empty = random() % 9 == 0; break;
        case 4: empty = i < runLength; break;                  // a leading run
        case 5: empty = i >= count - runLength; break;         // a trailing run
        case 6: empty = i % period >= period - gap; break;     // runs at intervals
        }
        const bool advances = shape < 4 || !empty;
        if (advances)
            tag += shape == 2 && random() % 50 == 0 ? 50000 : step / 2 + static_cast<std::int32_t>(random() % step);
        tags.push_back(empty ? kEmpty : tag);
    }
    return tags;
}

// One past the last line with a tag in range: what the header's line scan vouches for.
std::int64_t TaggedEnd(const std::vector<std::int32_t>& tags, std::int32_t first, std::int32_t last)
{
    for (std::int64_t line = static_cast<std::int64_t>(tags.size()); line > 0; --line) {
        const std::int32_t tag = tags[static_cast<std::size_t>(line - 1)];
        if (tag != kEmpty && tag >= first && tag <= last)
            return line;
    }
    return 0;
}

// Ascending files of many shapes: the search must land where the walk lands, whether it is
// told nothing of the tagged lines, told where they end, or handed what earlier seeks learned.
TEST(LineSeek, SearchMatchesWalkOnAscendingFiles)
{
    enum class Told { Nothing, HeaderEnd, EarlierSeeks };
    std::mt19937 random(7);
    const std::int32_t step = 100;
    for (int file = 0; file < 700; ++file) {
        const int count = 1 + static_cast<int>(random() % 400);
        const std::vector<std::int32_t> tags = AscendingTags(random, file % 7, count, step);
        const std::int32_t first = 0;
        const std::int32_t last = std::max(first, *std::max_element(tags.begin(), tags.end())) + step;
        for (Told told : {Told::Nothing, Told::HeaderEnd, Told::EarlierSeeks}) {
            TaggedLines tagged;
            if (told == Told::HeaderEnd)
                tagged.end = TaggedEnd(tags, first, last);
            for (std::int32_t target = -step; target <= last + step; target += 37) {
                MemoryLines walkLines{tags}, searchLines{tags};
                TagSeekRequest request = RequestFor(tags, target, first, last, step);
                request.tagged = tagged;
                const TagSeekResult walked = WalkToTag(walkLines.Reader(), request);
                const TagSeekResult searched = SearchToTag(searchLines.Reader(), request);
                ASSERT_EQ(searched.line, walked.line) << "file " << file << " target " << target;
                ASSERT_EQ(walked.line, NearestLine(tags, request.target, first, last)) << "file " << file;
                if (told == Told::EarlierSeeks)
                    tagged = searched.tagged;
            }
        }
    }
}

// Irregular tags put on the step grid, as the mirror of a file scanned up does: neighbouring
// lines can carry the same tag. The search still lands on the walk's line.
TEST(LineSeek, EqualNeighbouringTagsGiveTheWalksLine)
{
    std::mt19937 random(5);
    const std::int32_t step = 100;
    int equalPairs = 0;
    for (int file = 0; file < 300; ++file) {
        std::vector<std::int32_t> tags;
        std::int32_t tag = 1000;
        const int count = 2 + static_cast<int>(random() % 3000);
        for (int i = 0; i < count; ++i) {
            tag += step / 2 + static_cast<std::int32_t>(random() % step);
            tags.push_back(tag / step * step);
            equalPairs += i > 0 && tags[i] == tags[i - 1];
        }
        const std::int32_t first = tags.front(), last = tags.back();
        for (std::int32_t target = first; target <= last; target += step * (1 + count / 200)) {
            MemoryLines walkLines{tags}, searchLines{tags};
            const TagSeekRequest request = RequestFor(tags, target, first, last, step);
            ASSERT_EQ(SearchToTag(searchLines.Reader(), request).line, WalkToTag(walkLines.Reader(), request).line)
                << "file " << file << " target " << target;
        }
    }
    EXPECT_GT(equalPairs, 1000);
}

// Files of 200,000 lines, tags going on across empty lines.
std::vector<std::int32_t> TagsWithEmptyLines(const std::function<bool(int)>& empty)
{
    std::vector<std::int32_t> tags;
    for (int i = 0, next = 0; i < 200000; ++i) {
        tags.push_back(empty(i) ? kEmpty : next);
        next += empty(i) ? 0 : 100;
    }
    return tags;
}

TEST(LineSeek, SearchStaysLogarithmicOverEmptyRunsAndJumps)
{
    const int count = 200000;
    const std::int32_t step = 100;
    struct Shape {
        const char* name;
        std::vector<std::int32_t> tags;
        std::int32_t lastTarget;  // 0: the last tag
    };
    std::vector<std::int32_t> jump;
    for (int i = 0; i < count; ++i)
        jump.push_back(i * step + (i > 30000 ? 5000000 : 0));
    const std::vector<Shape> shapes = {
        {"long run", TagsWithEmptyLines([](int i) { return i >= 50000 && i < 120000; }), 0},
        {"jump", jump, 0},
        {"many runs", TagsWithEmptyLines([](int i) { return i % 10000 >= 9000; }), 0},
        // The range of a version 4 file ends (line count - 1) steps on: deeper than its last
        // tag when earlier empty lines held the tags back.
        {"many runs, deeper than the last tag", TagsWithEmptyLines([](int i) { return i % 10000 >= 9000; }),
         198999 * step},
        {"leading run", TagsWithEmptyLines([](int i) { return i < 1000; }), 0},
    };
    const double limit = 2 * std::log2(count) + 4;
    for (const Shape& shape : shapes) {
        const std::vector<std::int32_t>& tags = shape.tags;
        const std::int32_t lastTag = *std::max_element(tags.begin(), tags.end());
        const std::int32_t last = std::max(lastTag, shape.lastTarget);
        TaggedLines tagged;
        tagged.end = TaggedEnd(tags, 0, last);
        // Seek targets lie on the step grid, as depths turn into file-order tags.
        for (std::int32_t target = 0; target <= last; target += last / 97 / step * step) {
            MemoryLines lines{tags};
            TagSeekRequest request = RequestFor(tags, target, 0, last, step);
            request.tagged = tagged;
            const TagSeekResult found = SearchToTag(lines.Reader(), request);
            EXPECT_EQ(found.line, NearestLine(tags, request.target, 0, last)) << shape.name << " target " << target;
            EXPECT_LE(lines.reads, limit) << shape.name << " target " << target;
        }
    }
}

// A preallocated or interrupted scan: 2000 real lines at each end of 4.6 million, the lines
// between a file hole whose zeros read as tags below the first one. A seek into the hole reads
// a few dozen lines, not the hole, and lands where the walk does: on the nearer real line.
TEST(LineSeek, HoleOfOutOfRangeTagsIsSearchedLikeEmptyLines)
{
    const std::int64_t count = 4600000, real = 2000;
    const std::int32_t first = 1000000, step = 100;
    const auto tagOf = [&](std::int64_t line) {
        return line < real || line >= count - real ? first + static_cast<std::int32_t>(line) * step : 0;
    };
    std::int64_t reads = 0;
    const LineTagReader read = [&](std::int64_t line) {
        ++reads;
        return line < 0 || line >= count ? LineTag{} : LineTag{LineTag::Kind::Tagged, tagOf(line)};
    };
    const std::int32_t last = tagOf(count - 1);
    const std::int32_t lowTag = tagOf(real - 1), highTag = tagOf(count - real);
    const auto requestFor = [&](std::int32_t target) {
        TagSeekRequest request;
        request.target = target;
        request.firstTag = first;
        request.lastTag = last;
        request.lineCount = count;
        request.estimate = (target - first) / step;
        request.hint = request.estimate + 1 > count / 2 ? -1 : 1;
        request.step = step;
        request.tagged = {0, count};
        return request;
    };
    const double limit = 2 * std::log2(static_cast<double>(count)) + 24;
    for (std::int32_t target = first; target <= last; target += (last - first) / 101 / step * step + 37) {
        std::int64_t expected = (target - first) / step;
        if (target > lowTag && target < highTag)
            expected = target - lowTag < highTag - target ? real - 1 : count - real;
        reads = 0;
        EXPECT_EQ(SearchToTag(read, requestFor(target)).line, expected) << target;
        EXPECT_LE(reads, limit) << target;
    }
    // The walk itself, on a few targets: the rule above is its rule.
    for (std::int32_t target : {lowTag + 1, (lowTag + highTag) / 2, (lowTag + highTag) / 2 + 1, highTag - 1})
        EXPECT_EQ(WalkToTag(read, requestFor(target)).line, SearchToTag(read, requestFor(target)).line) << target;
}

// Unless the caller vouches for where the tagged lines end, a target beyond the last tag
// obliges the search to read the trailing empty lines, each once; it then hands back where
// the tagged lines end, and later searches stay short.
TEST(LineSeek, TrailingEmptyLinesAreReadOnceThenPassedOver)
{
    const std::vector<std::int32_t> tags = TagsWithEmptyLines([](int i) { return i % 10000 >= 9000; });
    const std::int32_t last = 198999 * 100;
    MemoryLines first{tags};
    const TagSeekResult deep = SearchToTag(first.Reader(), RequestFor(tags, last, 0, last, 100));
    EXPECT_EQ(deep.line, 198999);
    EXPECT_EQ(deep.tagged.end, 199000);
    EXPECT_LE(first.reads, 1000 + 40);

    MemoryLines again{tags};
    TagSeekRequest request = RequestFor(tags, last - 5000, 0, last, 100);
    request.tagged = deep.tagged;
    EXPECT_EQ(SearchToTag(again.Reader(), request).line, 198999);
    EXPECT_LE(again.reads, 2 * std::log2(200000) + 4);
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
