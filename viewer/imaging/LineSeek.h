#pragma once
// Finding the image line of a file-order tag. The file is a sequence of tagged lines with
// possible empty lines (and stray tags); file-order tags ascend with the line's position.
// `WalkToTag` goes line by line from an estimated line to the exact or nearest line;
// `SearchToTag` starts the same way and hands over to a bisection when the walk grows long.
// On files whose tags strictly ascend both return the same line.

#include <cstdint>
#include <functional>
#include <limits>

// What a seek learns of one line.
struct LineTag {
    enum class Kind { Unreadable, Empty, Tagged };
    Kind kind = Kind::Unreadable;
    std::int32_t tag = 0;  // the file-order tag when Tagged
};

using LineTagReader = std::function<LineTag(std::int64_t line)>;

// Lines [begin, end); the lines outside hold no tag in range, as far as is known.
struct TaggedLines {
    std::int64_t begin = 0;
    std::int64_t end = std::numeric_limits<std::int64_t>::max();
};

struct TagSeekRequest {
    std::int32_t target = 0;    // inside [firstTag, lastTag]
    std::int32_t firstTag = 0;  // tags outside [firstTag, lastTag] count as empty lines
    std::int32_t lastTag = 0;
    std::int64_t lineCount = 0; // whole lines of the file
    std::int64_t estimate = 0;  // the line to start from, 0 to lineCount - 1
    int hint = 1;               // direction over empty lines until the first line in range
    std::int32_t step = 0;      // the nominal tag step from one line to the next; 0 if unknown
    // Where the lines with a tag in range lie: what the caller vouches for, e.g. from the
    // header's line scan or from an earlier search. The walk reads every line regardless.
    TaggedLines tagged;
};

struct TagSeekResult {
    std::int64_t line = -1;  // -1 when no line was found or a read failed
    std::int32_t tag = 0;
    // The request's tagged lines, narrowed by the empty lines at either end that the search
    // has read through; worth handing to the next search of the same file.
    TaggedLines tagged;
};

// The line with the target tag; else, of the two lines around it, the one whose tag is nearer
// (the later one on a tie); the first or last line in range when the target lies beyond it.
TagSeekResult WalkToTag(const LineTagReader& read, const TagSeekRequest& request);
// The same line on ascending files. Once `walkSteps` reads of the plain walk have not settled
// it, a bisection takes over that leaves each empty line it meets by galloping outward to the
// nearest tagged lines: about 2 x log2(lines) reads. Empty lines between the lines around the
// target are read whole up to a few hundred; a longer run (a file hole) is sampled and, when
// every sample is empty, taken as empty throughout, as the walk over a contiguous run finds it.
TagSeekResult SearchToTag(const LineTagReader& read, const TagSeekRequest& request, int walkSteps = 4);
