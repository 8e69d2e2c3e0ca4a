#include "viewer/window/model/LabelLayout.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kSentinel = INT_MAX;

using RowTable = std::array<int, kLabelRowTableSize>;

// Truncation toward zero, clamped to lo..hi (NaN gives lo).
int TruncateInto(double value, int lo, int hi)
{
    if (!(value > lo))
        return lo;
    if (value >= hi)
        return hi;
    return static_cast<int>(value);
}

// A selection sort's choices, each in logarithmic time: a tree over the positions of the
// unsorted rest gives the first smallest key, a NaN key counting as the largest.
class SmallestFirst {
public:
    explicit SmallestFirst(const std::vector<double>& keys) : keys_(keys)
    {
        while (leaves_ < keys.size())
            leaves_ *= 2;
        tree_.assign(2 * leaves_, kNone);
        for (std::size_t i = 0; i < keys.size(); ++i)
            tree_[leaves_ + i] = static_cast<int>(i);
        for (std::size_t node = leaves_ - 1; node >= 1; --node)
            tree_[node] = Better(tree_[2 * node], tree_[2 * node + 1]);
    }
    int Smallest() const { return tree_[1]; }
    // The key at `position` changed, or the position left the rest (`keep` false).
    void Update(std::size_t position, bool keep)
    {
        std::size_t node = leaves_ + position;
        tree_[node] = keep ? static_cast<int>(position) : kNone;
        for (node /= 2; node >= 1; node /= 2)
            tree_[node] = Better(tree_[2 * node], tree_[2 * node + 1]);
    }

private:
    static constexpr int kNone = -1;
    int Better(int a, int b) const
    {
        if (a == kNone || b == kNone)
            return a == kNone ? b : a;
        const double ka = keys_[static_cast<std::size_t>(a)];
        const double kb = keys_[static_cast<std::size_t>(b)];
        if (std::isnan(ka) != std::isnan(kb))
            return std::isnan(ka) ? b : a;
        if (kb < ka)
            return b;
        if (ka < kb)
            return a;
        return std::min(a, b);
    }
    const std::vector<double>& keys_;
    std::size_t leaves_ = 1;
    std::vector<int> tree_;
};

// Positions of the requests sorted by depth with a selection sort: for each position the first
// smallest of the rest is swapped in (deepest first with reverse). A NaN in the position stays,
// as a scan that compares with `<` keeps it. Only the first `wanted` positions are sorted; the
// rest stay in the order the swaps left them.
std::vector<int> SortedByDepth(const std::vector<TLabelRequest>& requests, bool reverse, std::size_t wanted)
{
    std::vector<int> order(requests.size());
    std::vector<double> keys(requests.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
        keys[i] = reverse ? -requests[i].Depth : requests[i].Depth;
    }
    if (order.empty())
        return order;
    SmallestFirst rest(keys);
    for (std::size_t i = 0; i + 1 < order.size() && i < wanted; ++i) {
        const auto best = std::isnan(keys[i]) ? i : static_cast<std::size_t>(rest.Smallest());
        std::swap(order[i], order[best]);
        std::swap(keys[i], keys[best]);
        rest.Update(best, true);
        rest.Update(i, false);
    }
    return order;
}

int WantedRow(double depth, const TLabelGeometry& geometry)
{
    const double offset = geometry.Reverse ? geometry.BottomDepth - depth : depth - geometry.TopDepth;
    return TruncateInto((offset * geometry.PixelsPerMetre - 50) / geometry.RowHeight, 0, geometry.Rows - 1);
}

// Label l takes its wanted row, the first free row below, or at the bottom the block above
// moves up one row to make room in the last row.
void PlaceFirstRow(RowTable& table, int rows, int wanted, int label)
{
    if (table[wanted] == 0) {
        table[wanted] = label;
        return;
    }
    for (int row = wanted + 1; row < rows; ++row) {
        if (table[row] == 0) {
            table[row] = label;
            return;
        }
    }
    int free = wanted - 1;
    while (free >= 0 && table[free] != 0)
        --free;
    if (free < 0)
        return;
    for (int row = free; row < rows - 1; ++row)
        table[row] = table[row + 1];
    table[rows - 1] = label;
}

// One further row of label l at row i, pushing the rows below down to the next free row or,
// when none is free before the bottom, the rows above up. False when no row could be taken.
bool PlaceFurtherRow(RowTable& table, std::vector<int>& firstRows, int rows, int label, int i)
{
    if (i >= kLabelRowTableSize)
        return false;
    if (table[i] == 0) {
        table[i] = -label;
        return true;
    }
    int free = i + 1;
    while (free < kLabelRowTableSize && table[free] != 0 && free < rows)
        ++free;
    if (free < kLabelRowTableSize && table[free] == 0) {
        for (int row = free; row > i; --row)
            table[row] = table[row - 1];
        table[i] = -label;
        for (int& first : firstRows)
            if (first >= i && first < free)
                ++first;
        return true;
    }
    int above = i - 1;
    while (above >= 0 && table[above] != 0)
        --above;
    if (above < 0 || above + 1 > i - 1)
        return false;
    const int movedLabel = std::abs(table[above + 1]);
    for (int row = above; row < i - 1; ++row)
        table[row] = table[row + 1];
    table[i - 1] = -label;
    for (int moved = movedLabel; moved <= label; ++moved)
        --firstRows[moved];
    return true;
}

}  // namespace

int LabelRowCount(int viewHeight, int rowHeight)
{
    if (viewHeight <= 0 || rowHeight <= 0)
        return 0;
    return std::min(viewHeight / rowHeight, kMaxLabelRows);
}

std::vector<TLabelPlace> LayoutLabels(const std::vector<TLabelRequest>& requests, const TLabelGeometry& geometry)
{
    const int rows = std::clamp(geometry.Rows, 0, kMaxLabelRows);
    if (rows == 0 || geometry.RowHeight <= 0)
        return {};
    TLabelGeometry bounded = geometry;
    bounded.Rows = rows;
    RowTable table{};
    table[rows] = kSentinel;

    const int count = std::min(static_cast<int>(requests.size()), rows);
    const std::vector<int> order = SortedByDepth(requests, geometry.Reverse, static_cast<std::size_t>(count));
    for (int label = 1; label <= count; ++label)
        PlaceFirstRow(table, rows, WantedRow(requests[order[label - 1]].Depth, bounded), label);

    // Labels keep their order down the table; firstRows[l] is label l's first row.
    std::vector<int> firstRows(count + 1, 0);
    int row = 0;
    for (int label = 1; label <= count; ++label) {
        while (row < kLabelRowTableSize && table[row] != label)
            ++row;
        firstRows[label] = row < kLabelRowTableSize ? row : 0;
    }

    int free = rows - count;
    for (int line = 2; line <= kMaxLabelLines && free > 0; ++line) {
        for (int label = 1; label <= count && free > 0; ++label) {
            if (requests[order[label - 1]].LineCount < line)
                continue;
            if (PlaceFurtherRow(table, firstRows, rows, label, firstRows[label] + line - 1))
                --free;
        }
    }

    std::vector<TLabelPlace> places;
    places.reserve(count);
    for (int label = 1; label <= count; ++label)
        places.push_back({order[label - 1], firstRows[label]});
    return places;
}
