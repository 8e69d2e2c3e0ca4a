#include "viewer/imaging/LineSeek.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

struct SeenLine {
    std::int64_t line;
    std::int32_t tag;
};

std::int64_t Distance(std::int32_t tag, std::int32_t target)
{
    const std::int64_t d = std::int64_t{tag} - target;
    return d < 0 ? -d : d;
}

// Of two lines around the target, the nearer by tag; the later in the file on a tie.
SeenLine Nearer(SeenLine a, SeenLine b, std::int32_t target)
{
    if (a.line > b.line)
        std::swap(a, b);
    return Distance(a.tag, target) < Distance(b.tag, target) ? a : b;
}

TaggedLines ClampedTaggedLines(const TagSeekRequest& request)
{
    const std::int64_t end = std::clamp<std::int64_t>(request.tagged.end, 0, request.lineCount);
    return {std::clamp<std::int64_t>(request.tagged.begin, 0, end), end};
}

TagSeekResult Found(SeenLine line, TaggedLines tagged)
{
    return {line.line, line.tag, tagged};
}

TagSeekResult NotFound(TaggedLines tagged)
{
    return {-1, 0, tagged};
}

bool InRange(const LineTag& seen, const TagSeekRequest& request)
{
    return seen.kind == LineTag::Kind::Tagged && seen.tag >= request.firstTag && seen.tag <= request.lastTag;
}

// The line-by-line walk over the lines [begin, end), one read per Step.
class TagWalk {
public:
    TagWalk(const LineTagReader& read, const TagSeekRequest& request, TaggedLines lines)
        : read_(read), request_(request), lines_(lines),
          estimate_(std::clamp(request.estimate, lines.begin, lines.end - 1)), line_(estimate_),
          overEmpty_(request.hint < 0 ? -1 : 1)
    {
    }

    // Reads the current line; a result once the walk has ended.
    std::optional<TagSeekResult> Step()
    {
        const LineTag seen = read_(line_);
        if (seen.kind == LineTag::Kind::Unreadable)
            return NotFound(lines_);
        lastRead = line_;
        sawEmpty = !InRange(seen, request_);
        if (!sawEmpty)
            return StepFromTagged({line_, seen.tag});
        return StepOverEmpty();
    }

    // The direction of the walk so far: -1, 1, or 0 before its first line in range.
    int direction() const { return direction_; }

    // The last line read, and whether it was empty (or held a stray tag).
    std::int64_t lastRead = -1;
    bool sawEmpty = false;

    // Lines in range seen so far, nearest on each side of the target.
    std::optional<SeenLine> below, above;

private:
    std::optional<TagSeekResult> StepFromTagged(SeenLine current)
    {
        if (current.tag == request_.target)
            return Found(current, lines_);
        const int wanted = current.tag > request_.target ? -1 : 1;
        Remember(current);
        if (direction_ != 0 && wanted != direction_)
            return Found(Nearer(*lastInRange_, current, request_.target), lines_);
        direction_ = wanted;
        lastInRange_ = current;
        // The first line ends a walk backward, the last line one forward.
        if (!MoveBy(direction_))
            return Found(current, lines_);
        return std::nullopt;
    }

    std::optional<TagSeekResult> StepOverEmpty()
    {
        if (MoveBy(direction_ != 0 ? direction_ : overEmpty_))
            return std::nullopt;
        if (lastInRange_)
            return Found(*lastInRange_, lines_);
        // Nothing in range on the hinted side: try the other side of the estimate once.
        if (turned_)
            return NotFound(lines_);
        turned_ = true;
        overEmpty_ = -overEmpty_;
        line_ = estimate_;
        if (MoveBy(overEmpty_))
            return std::nullopt;
        return NotFound(lines_);
    }

    bool MoveBy(int step)
    {
        const std::int64_t next = line_ + step;
        if (next < lines_.begin || next >= lines_.end)
            return false;
        line_ = next;
        return true;
    }

    void Remember(SeenLine current)
    {
        if (current.tag < request_.target) {
            if (!below || current.line > below->line)
                below = current;
        } else if (!above || current.line < above->line) {
            above = current;
        }
    }

    const LineTagReader& read_;
    const TagSeekRequest& request_;
    const TaggedLines lines_;
    const std::int64_t estimate_;
    std::int64_t line_;
    int overEmpty_;
    int direction_ = 0;
    bool turned_ = false;
    std::optional<SeenLine> lastInRange_;
};

// Runs of lines presumed empty: the empty lines that a gallop has passed over and the unread
// lines between them. Kept sorted and apart; probes go to the open lines outside them.
class EmptySpans {
public:
    void Add(std::int64_t first, std::int64_t last)
    {
        auto it = std::lower_bound(spans_.begin(), spans_.end(), first,
                                   [](const Span& span, std::int64_t line) { return span.last + 1 < line; });
        while (it != spans_.end() && it->first <= last + 1) {
            first = std::min(first, it->first);
            last = std::max(last, it->last);
            it = spans_.erase(it);
        }
        spans_.insert(it, {first, last});
    }

    // The nearest line of a span after `line` (away 1) or before it (away -1).
    std::optional<std::int64_t> NextSpanEdge(std::int64_t line, int away) const
    {
        const auto it = std::lower_bound(spans_.begin(), spans_.end(), line,
                                         [](const Span& span, std::int64_t l) { return span.last < l; });
        if (away > 0)
            return it != spans_.end() ? std::optional(std::max(it->first, line)) : std::nullopt;
        if (it != spans_.end() && it->first <= line)
            return line;
        return it != spans_.begin() ? std::optional(std::prev(it)->last) : std::nullopt;
    }

    bool Contains(std::int64_t line) const
    {
        const auto it = std::lower_bound(spans_.begin(), spans_.end(), line,
                                         [](const Span& span, std::int64_t l) { return span.last < l; });
        return it != spans_.end() && it->first <= line;
    }

    // Lines strictly between low and high outside every span.
    std::int64_t OpenCount(std::int64_t low, std::int64_t high) const
    {
        std::int64_t count = high - low - 1;
        for (const Span& span : spans_)
            count -= std::max<std::int64_t>(0, std::min(span.last, high - 1) - std::max(span.first, low + 1) + 1);
        return count;
    }

    // The open line of rank `rank` (from 0) strictly between low and high.
    std::int64_t OpenLine(std::int64_t low, std::int64_t high, std::int64_t rank) const
    {
        std::int64_t line = low + 1 + rank;
        for (const Span& span : spans_) {
            if (span.last <= low || span.first >= high)
                continue;
            if (std::max(span.first, low + 1) > line)
                break;
            line += std::min(span.last, high - 1) - std::max(span.first, low + 1) + 1;
        }
        return line;
    }

    struct Span {
        std::int64_t first, last;
    };
    const std::vector<Span>& Spans() const { return spans_; }

private:
    std::vector<Span> spans_;
};

// Narrows the lines in range nearest below and above the target until no unread line lies
// between them. A probe goes so many nominal steps from the bound nearer by tag (where the
// bounds' tags place the target when the step is unknown); after three such guesses in a row
// that left more than half the open lines, or a guess beyond the bounds, to the middle. A probe
// that meets an empty line gallops on with growing steps, away from the bound it was reckoned
// from (empty lines push the target that way), to the first line in range, which becomes a
// bound; the lines galloped over are left out of later probes. When only such lines are left
// between the bounds, they are read one by one: one of them may hold the nearest tag.
class TagSearch {
public:
    TagSearch(const LineTagReader& read, const TagSeekRequest& request, TaggedLines lines,
              std::optional<SeenLine> low, std::optional<SeenLine> high)
        : read_(read), request_(request), lines_(lines), low_(low), high_(high)
    {
    }

    // `emptyLine`: an empty line already read between the bounds, and the side to leave it by.
    TagSeekResult Run(std::optional<std::int64_t> emptyLine, int away)
    {
        if (emptyLine && Escape(*emptyLine, away) == Outcome::Failed)
            return NotFound(lines_);
        int misses = 0;
        while (!exact_) {
            const std::int64_t open = spans_.OpenCount(LowLine(), HighLine());
            if (open <= 0) {
                const Outcome outcome = CheckPresumedEmpty();
                if (outcome == Outcome::Failed)
                    return NotFound(lines_);
                if (outcome == Outcome::Empty)
                    break;
                continue;
            }
            const Guess guess = misses < kGuessesPerHalving ? Guessed(open) : Guess{open / 2, 1};
            const std::int64_t probe = spans_.OpenLine(LowLine(), HighLine(), guess.rank);
            Outcome outcome = LookAt(probe);
            if (outcome == Outcome::Empty)
                outcome = Escape(probe, guess.away);
            if (outcome == Outcome::Failed)
                return NotFound(lines_);
            const bool halved = spans_.OpenCount(LowLine(), HighLine()) <= open / 2;
            misses = halved || misses >= kGuessesPerHalving ? 0 : misses + 1;
        }
        return Result();
    }

private:
    static constexpr int kGuessesPerHalving = 3;
    static constexpr std::int64_t kGallopGrowth = 16;
    // Presumed empty lines left between the bounds are all read up to this many; of more, a
    // few are read, middle first, so that a line in range halves them.
    static constexpr std::int64_t kPresumedEmptyReadAll = 512;
    static constexpr std::int64_t kPresumedEmptySamples = 8;
    static constexpr std::int64_t kSampleSixteenths[kPresumedEmptySamples] = {8, 4, 12, 2, 6, 10, 14, 1};

    enum class Outcome { Failed, Empty, InRange };

    // A probe among the open lines, and the side to gallop to should its line be empty.
    struct Guess {
        std::int64_t rank;
        int away;
    };

    std::int64_t LowLine() const { return low_ ? low_->line : lines_.begin - 1; }
    std::int64_t HighLine() const { return high_ ? high_->line : lines_.end; }
    std::int64_t AwayLine(int away) const { return away > 0 ? HighLine() : LowLine(); }

    Guess Guessed(std::int64_t open) const
    {
        const std::int64_t target = request_.target;
        if (request_.step > 0 && (low_ || high_)) {
            const bool fromLow = low_ && (!high_ || target - low_->tag <= high_->tag - target);
            const std::int64_t steps = (fromLow ? target - low_->tag : high_->tag - target) / request_.step;
            const std::int64_t rank = fromLow ? steps - 1 : open - steps;
            if (rank < 0 || rank >= open)
                return {open / 2, 1};
            return {rank, fromLow ? 1 : -1};
        }
        if (!low_ || !high_ || high_->tag <= low_->tag)
            return {open / 2, 1};
        const double share = static_cast<double>(target - low_->tag) / static_cast<double>(high_->tag - low_->tag);
        const auto rank = static_cast<std::int64_t>(share * static_cast<double>(open + 1)) - 1;
        return {std::clamp<std::int64_t>(rank, 0, open - 1), 1};
    }

    // From an empty line toward `away`, 1, 16, 256, ... lines on (the last step stopping next to
    // the bound), to a line in range or the bound; then halving back to the first line in range
    // after the empty ones, so that a long run is known whole and the next probe does not land
    // next to the last. The empty lines passed over, and the lines between them, are presumed
    // empty.
    Outcome Escape(std::int64_t empty, int away)
    {
        if (JoinNextSpan(empty, away))
            return Outcome::InRange;
        std::int64_t reach = 0;  // distance of the furthest empty line passed over
        for (std::int64_t distance = 1;; distance *= kGallopGrowth) {
            const std::int64_t step = std::min(distance, (AwayLine(away) - empty) * away - 1);
            if (step <= reach)
                break;
            const std::int64_t line = empty + away * step;
            if (!spans_.Contains(line)) {
                Outcome outcome = LookAt(line);
                if (outcome != Outcome::Empty) {
                    if (outcome != Outcome::Failed && !exact_)
                        outcome = NarrowToRunEnd(empty, away, reach, step);
                    if (outcome == Outcome::Failed || exact_)
                        return outcome;
                    break;
                }
            }
            reach = step;
        }
        spans_.Add(std::min(empty, empty + away * reach), std::max(empty, empty + away * reach));
        return Outcome::InRange;
    }

    // An empty line met between the bounds with a presumed empty run on its way to the bound
    // joins that run, and one on its other side as well: the lines between are presumed empty
    // too, and CheckPresumedEmpty reads some of them before the search ends.
    bool JoinNextSpan(std::int64_t empty, int away)
    {
        const auto nextInside = [&](int side) -> std::optional<std::int64_t> {
            const std::optional<std::int64_t> next = spans_.NextSpanEdge(empty, side);
            if (!next || (*next - AwayLine(side)) * side >= 0)
                return std::nullopt;
            return next;
        };
        const std::optional<std::int64_t> ahead = nextInside(away);
        if (!ahead)
            return false;
        const std::int64_t behind = nextInside(-away).value_or(empty);
        spans_.Add(std::min(behind, *ahead), std::max(behind, *ahead));
        return true;
    }

    // Lines `reach` on from the empty line are empty, and the line `inRange` on became the bound
    // toward `away`: halves the lines between, each line in range becoming that bound in turn.
    Outcome NarrowToRunEnd(std::int64_t empty, int away, std::int64_t& reach, std::int64_t inRange)
    {
        while (inRange - reach > 1 && AwayLine(away) == empty + away * inRange) {
            const std::int64_t middle = reach + (inRange - reach) / 2;
            const std::int64_t line = empty + away * middle;
            const Outcome outcome = spans_.Contains(line) ? Outcome::Empty : LookAt(line);
            if (outcome == Outcome::Failed || exact_)
                return outcome;
            if (outcome == Outcome::Empty)
                reach = middle;
            else
                inRange = middle;
        }
        return Outcome::InRange;
    }

    // Reads a line between the bounds and, when it is in range, moves a bound to it.
    Outcome LookAt(std::int64_t line)
    {
        const LineTag seen = read_(line);
        if (seen.kind == LineTag::Kind::Unreadable)
            return Outcome::Failed;
        if (!InRange(seen, request_)) {
            readEmpty_.insert(std::upper_bound(readEmpty_.begin(), readEmpty_.end(), line), line);
            return Outcome::Empty;
        }
        const SeenLine found{line, seen.tag};
        if (seen.tag == request_.target)
            exact_ = found;
        else if (seen.tag < request_.target)
            low_ = found;
        else
            high_ = found;
        return Outcome::InRange;
    }

    // The lines between the bounds that lie in presumed empty runs and have not been read, as
    // runs of consecutive lines.
    std::vector<EmptySpans::Span> UnreadBetweenBounds() const
    {
        std::vector<EmptySpans::Span> unread;
        const std::int64_t low = LowLine(), high = HighLine();
        auto readIt = readEmpty_.begin();
        for (const EmptySpans::Span& span : spans_.Spans()) {
            std::int64_t first = std::max(span.first, low + 1);
            const std::int64_t last = std::min(span.last, high - 1);
            if (first > last)
                continue;
            readIt = std::lower_bound(readIt, readEmpty_.end(), first);
            for (; readIt != readEmpty_.end() && *readIt <= last; ++readIt) {
                if (*readIt > first)
                    unread.push_back({first, *readIt - 1});
                first = *readIt + 1;
            }
            if (first <= last)
                unread.push_back({first, last});
        }
        return unread;
    }

    // Only presumed empty lines are left between the bounds; one of them may still hold the
    // nearest tag. Few are read all, many are sampled: a line in range moves a bound and the
    // search goes on (InRange); when every line read is empty, the rest are taken as empty too
    // (Empty), as a walk over a contiguous run finds them. A hole of millions of lines (a
    // preallocated or interrupted scan) then costs a few reads, not millions.
    Outcome CheckPresumedEmpty()
    {
        const std::vector<EmptySpans::Span> unread = UnreadBetweenBounds();
        std::int64_t count = 0;
        for (const EmptySpans::Span& run : unread)
            count += run.last - run.first + 1;
        if (count <= kPresumedEmptyReadAll)
            return ReadAll(unread);
        for (const std::int64_t sixteenths : kSampleSixteenths) {
            std::int64_t rank = sixteenths * count / 16;
            auto run = unread.begin();
            for (; rank > run->last - run->first; ++run)
                rank -= run->last - run->first + 1;
            const Outcome outcome = LookAt(run->first + rank);
            if (outcome != Outcome::Empty)
                return outcome;
        }
        return Outcome::Empty;
    }

    // Reads every line of the runs that still lies between the bounds, from the low bound up.
    Outcome ReadAll(const std::vector<EmptySpans::Span>& unread)
    {
        for (const EmptySpans::Span& run : unread)
            for (std::int64_t line = run.first; line <= run.last && !exact_; ++line)
                if (line > LowLine() && line < HighLine() && LookAt(line) == Outcome::Failed)
                    return Outcome::Failed;
        return Outcome::Empty;
    }

    // The line found; no line was exact, so every line between the bounds has been read and
    // the empty lines beyond a missing bound end the tagged lines.
    TagSeekResult Result() const
    {
        if (exact_)
            return Found(*exact_, lines_);
        TaggedLines narrowed = lines_;
        if (!high_)
            narrowed.end = LowLine() + 1;
        if (!low_)
            narrowed.begin = std::min(HighLine(), narrowed.end);
        if (low_ && high_)
            return Found(Nearer(*low_, *high_, request_.target), narrowed);
        if (low_)
            return Found(*low_, narrowed);
        if (high_)
            return Found(*high_, narrowed);
        return NotFound(narrowed);
    }

    const LineTagReader& read_;
    const TagSeekRequest& request_;
    const TaggedLines lines_;
    std::optional<SeenLine> low_, high_, exact_;
    EmptySpans spans_;
    std::vector<std::int64_t> readEmpty_;  // sorted
};

// Neighbouring lines may carry the same tag (mirrored tags of a file scanned up with irregular
// steps). The walk meets such a run from the estimate's side and stops at its first line there.
TagSeekResult AsTheWalkMeetsEqualTags(const LineTagReader& read, const TagSeekRequest& request, TagSeekResult found)
{
    const std::int64_t estimate = std::clamp<std::int64_t>(request.estimate, 0, request.lineCount - 1);
    if (found.line < 0 || found.tag != request.target || found.line == estimate)
        return found;
    const int toward = estimate < found.line ? -1 : 1;
    for (std::int64_t line = found.line + toward; line != estimate + toward; line += toward) {
        const LineTag seen = read(line);
        if (seen.kind != LineTag::Kind::Tagged || seen.tag != found.tag)
            break;
        found.line = line;
    }
    return found;
}

}  // namespace

TagSeekResult WalkToTag(const LineTagReader& read, const TagSeekRequest& request)
{
    const TaggedLines tagged = ClampedTaggedLines(request);
    if (request.lineCount <= 0)
        return NotFound(tagged);
    TagWalk walk(read, request, {0, request.lineCount});
    for (;;)
        if (auto result = walk.Step())
            return {result->line, result->tag, tagged};
}

TagSeekResult SearchToTag(const LineTagReader& read, const TagSeekRequest& request, int walkSteps)
{
    const TaggedLines tagged = ClampedTaggedLines(request);
    if (tagged.begin >= tagged.end)
        return NotFound(tagged);
    // Empty lines may run on for long: the first one hands over to the bisection, which leaves
    // it the way the walk was going (forward from the estimate: empty lines before the target
    // put it later than the estimate).
    TagWalk walk(read, request, tagged);
    for (int step = 0; step < walkSteps; ++step) {
        if (auto result = walk.Step())
            return *result;
        if (walk.sawEmpty)
            break;
    }

    // Tags out of order around the estimate: the walk alone is the rule there.
    if (walk.below && walk.above && walk.below->line >= walk.above->line) {
        for (;;)
            if (auto result = walk.Step())
                return *result;
    }
    const std::optional<std::int64_t> emptyLine = walk.sawEmpty ? std::optional(walk.lastRead) : std::nullopt;
    const TagSeekResult found =
        TagSearch(read, request, tagged, walk.below, walk.above).Run(emptyLine, walk.direction() < 0 ? -1 : 1);
    return AsTheWalkMeetsEqualTags(read, request, found);
}
