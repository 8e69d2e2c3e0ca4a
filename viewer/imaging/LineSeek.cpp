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
        if (seen.kind == LineTag::Kind::Tagged && seen.tag >= request_.firstTag && seen.tag <= request_.lastTag)
            return StepFromTagged({line_, seen.tag});
        return StepOverEmpty();
    }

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

// Bisection over the lines strictly between `low` and `high` (-1 and lineCount standing for
// none), with every line in range at or before `low` tagged below the target and every one at
// or after `high` above it.
class TagBisection {
public:
    TagBisection(const LineTagReader& read, const TagSeekRequest& request) : read_(read), request_(request) {}

    TagSeekResult Run(std::optional<SeenLine> low, std::optional<SeenLine> high)
    {
        low_ = low;
        high_ = high;
        while (HighLine() - LowLine() > 1) {
            const std::int64_t middle = LowLine() + (HighLine() - LowLine()) / 2;
            std::optional<SeenLine> found;
            if (!FindNear(middle, found))
                return {};
            if (!found && !ScanUpward(found))
                return {};
            if (!found)
                break;
            if (found->tag == request_.target)
                return {found->line, found->tag};
            if (found->tag < request_.target) {
                low_ = found;
            } else {
                // A linear scan found the first line above the low one: nothing lies between.
                const bool adjacentKnown = scanned_;
                high_ = found;
                if (adjacentKnown)
                    break;
            }
        }
        if (low_ && high_)
            return Nearer(*low_, *high_, request_.target);
        if (low_)
            return {low_->line, low_->tag};
        if (high_)
            return {high_->line, high_->tag};
        return {};
    }

private:
    std::int64_t LowLine() const { return low_ ? low_->line : -1; }
    std::int64_t HighLine() const { return high_ ? high_->line : request_.lineCount; }

    // Reads a line; false when the read failed.
    bool Probe(std::int64_t line, std::optional<SeenLine>& found)
    {
        const LineTag seen = read_(line);
        if (seen.kind == LineTag::Kind::Unreadable)
            return false;
        if (seen.kind == LineTag::Kind::Tagged && seen.tag >= request_.firstTag && seen.tag <= request_.lastTag)
            found = SeenLine{line, seen.tag};
        return true;
    }

    // A line in range near `middle`, looking outward in doubling steps over empty lines.
    bool FindNear(std::int64_t middle, std::optional<SeenLine>& found)
    {
        scanned_ = false;
        if (!Probe(middle, found))
            return false;
        for (std::int64_t distance = 1; !found; distance *= 2) {
            const bool upOpen = middle + distance < HighLine();
            const bool downOpen = middle - distance > LowLine();
            if (!upOpen && !downOpen)
                return true;
            if (upOpen && !Probe(middle + distance, found))
                return false;
            if (!found && downOpen && !Probe(middle - distance, found))
                return false;
        }
        return true;
    }

    // Every line between the bounds, upward, until the first one in range.
    bool ScanUpward(std::optional<SeenLine>& found)
    {
        scanned_ = true;
        for (std::int64_t line = LowLine() + 1; line < HighLine() && !found; ++line)
            if (!Probe(line, found))
                return false;
        return true;
    }

    const LineTagReader& read_;
    const TagSeekRequest& request_;
    std::optional<SeenLine> low_, high_;
    bool scanned_ = false;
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
    TagWalk walk(read, request);
    for (int step = 0; step < walkSteps; ++step)
        if (auto result = walk.Step())
            return *result;
    // Tags out of order around the estimate: the walk alone is the rule there.
    if (walk.below && walk.above && walk.below->line >= walk.above->line) {
        for (;;)
            if (auto result = walk.Step())
                return *result;
    }
    return TagBisection(read, request).Run(walk.below, walk.above);
}
