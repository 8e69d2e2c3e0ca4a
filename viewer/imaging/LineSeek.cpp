#include "viewer/imaging/LineSeek.h"

#include <algorithm>
#include <optional>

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
TagSeekResult Nearer(SeenLine a, SeenLine b, std::int32_t target)
{
    if (a.line > b.line)
        std::swap(a, b);
    const SeenLine& chosen = Distance(a.tag, target) < Distance(b.tag, target) ? a : b;
    return {chosen.line, chosen.tag};
}

// The line-by-line walk, one read per Step.
class TagWalk {
public:
    TagWalk(const LineTagReader& read, const TagSeekRequest& request)
        : read_(read), request_(request), line_(request.estimate), overEmpty_(request.hint < 0 ? -1 : 1)
    {
    }

    // Reads the current line; a result once the walk has ended.
    std::optional<TagSeekResult> Step()
    {
        const LineTag seen = read_(line_);
        if (seen.kind == LineTag::Kind::Unreadable)
            return TagSeekResult{};
        sawEmpty = !(seen.kind == LineTag::Kind::Tagged && seen.tag >= request_.firstTag && seen.tag <= request_.lastTag);
        if (!sawEmpty)
            return StepFromTagged({line_, seen.tag});
        return StepOverEmpty();
    }

    // Whether the last line read was empty (or held a stray tag).
    bool sawEmpty = false;

    // Lines in range seen so far, nearest on each side of the target.
    std::optional<SeenLine> below, above;

private:
    std::optional<TagSeekResult> StepFromTagged(SeenLine current)
    {
        if (current.tag == request_.target)
            return TagSeekResult{current.line, current.tag};
        const int wanted = current.tag > request_.target ? -1 : 1;
        Remember(current);
        if (direction_ != 0 && wanted != direction_)
            return Nearer(*lastInRange_, current, request_.target);
        direction_ = wanted;
        lastInRange_ = current;
        // The first line ends a walk backward, the last line one forward.
        if (!MoveBy(direction_))
            return TagSeekResult{current.line, current.tag};
        return std::nullopt;
    }

    std::optional<TagSeekResult> StepOverEmpty()
    {
        if (MoveBy(direction_ != 0 ? direction_ : overEmpty_))
            return std::nullopt;
        if (lastInRange_)
            return TagSeekResult{lastInRange_->line, lastInRange_->tag};
        // Nothing in range on the hinted side: try the other side of the estimate once.
        if (turned_)
            return TagSeekResult{};
        turned_ = true;
        overEmpty_ = -overEmpty_;
        line_ = request_.estimate;
        if (MoveBy(overEmpty_))
            return std::nullopt;
        return TagSeekResult{};
    }

    bool MoveBy(int step)
    {
        const std::int64_t next = line_ + step;
        if (next < 0 || next >= request_.lineCount)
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
    std::int64_t line_;
    int overEmpty_;
    int direction_ = 0;
    bool turned_ = false;
    std::optional<SeenLine> lastInRange_;
};

// Narrows the lines in range nearest below and above the target until no unread line lies
// between them. A probe goes where the two bounds' tags place the target when the last such
// guess at least halved the gap, else to the middle. A probe that meets an empty line looks at
// the gap's quarters and eighths, then from each bound inward for the edge of the empty lines,
// then at ever finer parts of the gap.
class TagBisection {
public:
    TagBisection(const LineTagReader& read, const TagSeekRequest& request, std::optional<SeenLine> low,
                 std::optional<SeenLine> high)
        : read_(read), request_(request), low_(low), high_(high)
    {
    }

    TagSeekResult Run()
    {
        bool interpolate = true;
        while (!exact_ && HighLine() - LowLine() > 1) {
            const std::int64_t gap = HighLine() - LowLine();
            const std::int64_t guess = interpolate && low_ && high_ ? Interpolated() : LowLine() + gap / 2;
            Outcome outcome = LookAt(guess);
            if (outcome == Outcome::Empty)
                outcome = SearchGap(guess);
            if (outcome == Outcome::Failed)
                return {};
            if (outcome == Outcome::Empty)
                break;  // every line between the bounds is empty
            interpolate = !interpolate || HighLine() - LowLine() <= gap / 2;
        }
        if (exact_)
            return {exact_->line, exact_->tag};
        if (low_ && high_)
            return Nearer(*low_, *high_, request_.target);
        if (low_)
            return {low_->line, low_->tag};
        if (high_)
            return {high_->line, high_->tag};
        return {};
    }

private:
    enum class Outcome { Failed, Empty, InRange };

    std::int64_t LowLine() const { return low_ ? low_->line : -1; }
    std::int64_t HighLine() const { return high_ ? high_->line : request_.lineCount; }
    bool Between(std::int64_t line) const { return line > LowLine() && line < HighLine(); }

    std::int64_t Interpolated() const
    {
        const double share = static_cast<double>(std::int64_t{request_.target} - low_->tag) /
                             static_cast<double>(std::int64_t{high_->tag} - low_->tag);
        const auto line = LowLine() + static_cast<std::int64_t>(share * static_cast<double>(HighLine() - LowLine()));
        return std::clamp(line, LowLine() + 1, HighLine() - 1);
    }

    // Reads a line between the bounds and, when it is in range, moves a bound to it.
    Outcome LookAt(std::int64_t line)
    {
        const LineTag seen = read_(line);
        if (seen.kind == LineTag::Kind::Unreadable)
            return Outcome::Failed;
        if (seen.kind != LineTag::Kind::Tagged || seen.tag < request_.firstTag || seen.tag > request_.lastTag)
            return Outcome::Empty;
        const SeenLine found{line, seen.tag};
        if (seen.tag == request_.target)
            exact_ = found;
        else if (seen.tag < request_.target)
            low_ = found;
        else
            high_ = found;
        return Outcome::InRange;
    }

    // A line in range between the bounds other than `skip`; Empty when every line is empty.
    Outcome SearchGap(std::int64_t skip)
    {
        const std::int64_t low = LowLine(), gap = HighLine() - LowLine();
        std::int64_t parts = 4;
        for (; parts <= 8 && parts < gap; parts *= 2)
            if (const Outcome outcome = LookAtPartsOf(low, gap, parts, skip); outcome != Outcome::Empty)
                return outcome;
        bool moved = false;
        for (int direction : {1, -1}) {
            const Outcome outcome = EdgeInward(direction);
            if (outcome == Outcome::Failed || exact_)
                return outcome;
            moved = moved || outcome == Outcome::InRange;
        }
        if (moved)
            return Outcome::InRange;
        for (; parts < gap; parts *= 2)
            if (const Outcome outcome = LookAtPartsOf(low, gap, parts, skip); outcome != Outcome::Empty)
                return outcome;
        for (std::int64_t line = low + 1; line < low + gap; ++line)
            if (line != skip)
                if (const Outcome outcome = LookAt(line); outcome != Outcome::Empty)
                    return outcome;
        return Outcome::Empty;
    }

    // The odd parts of a gap split into `parts`, outermost first; every line in range among
    // them moves a bound.
    Outcome LookAtPartsOf(std::int64_t low, std::int64_t gap, std::int64_t parts, std::int64_t skip)
    {
        Outcome result = Outcome::Empty;
        for (std::int64_t k = 0; k < parts / 2; ++k) {
            const std::int64_t line = low + (k % 2 == 0 ? k + 1 : parts - k) * gap / parts;
            if (line == skip || !Between(line))
                continue;
            const Outcome outcome = LookAt(line);
            if (outcome == Outcome::Failed || exact_)
                return outcome;
            if (outcome == Outcome::InRange)
                result = outcome;
        }
        return result;
    }

    // From the low (direction 1) or high (-1) bound inward in doubling steps while the lines are
    // in range, then by halves to the last line in range before the first empty one seen.
    Outcome EdgeInward(int direction)
    {
        const std::int64_t origin = direction > 0 ? LowLine() : HighLine();
        std::optional<std::int64_t> inRange, empty;
        for (std::int64_t distance = 1; Between(origin + direction * distance); distance *= 2) {
            const std::int64_t line = origin + direction * distance;
            const Outcome outcome = LookAt(line);
            if (outcome == Outcome::Failed || exact_)
                return outcome;
            if (outcome == Outcome::Empty) {
                empty = line;
                break;
            }
            inRange = line;
        }
        if (!inRange)
            return Outcome::Empty;
        while (empty && std::abs(*empty - *inRange) > 1) {
            const std::int64_t middle = *inRange + (*empty - *inRange) / 2;
            if (!Between(middle))
                break;
            const Outcome outcome = LookAt(middle);
            if (outcome == Outcome::Failed || exact_)
                return outcome;
            (outcome == Outcome::Empty ? empty : inRange) = middle;
        }
        return Outcome::InRange;
    }

    const LineTagReader& read_;
    const TagSeekRequest& request_;
    std::optional<SeenLine> low_, high_, exact_;
};

}  // namespace

TagSeekResult WalkToTag(const LineTagReader& read, const TagSeekRequest& request)
{
    if (request.lineCount <= 0)
        return {};
    TagWalk walk(read, request);
    for (;;)
        if (auto result = walk.Step())
            return *result;
}

TagSeekResult SearchToTag(const LineTagReader& read, const TagSeekRequest& request, int walkSteps)
{
    if (request.lineCount <= 0)
        return {};
    // Empty lines may run on for long: the first one hands over to the bisection.
    TagWalk walk(read, request);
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
    return TagBisection(read, request, walk.below, walk.above).Run();
}
