#include "viewer/window/model/LabelLayout.h"

#include <algorithm>
#include <array>
#include <climits>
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

// Positions of the requests sorted by depth with a selection sort: for each position the first
// smallest of the rest is swapped in (deepest first with reverse).
std::vector<int> SortedByDepth(const std::vector<TLabelRequest>& requests, bool reverse)
{
    std::vector<int> order(requests.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    auto before = [&](int a, int b) {
        return reverse ? requests[a].Depth > requests[b].Depth : requests[a].Depth < requests[b].Depth;
    };
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < order.size(); ++j)
            if (before(order[j], order[best]))
                best = j;
        std::swap(order[i], order[best]);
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

    const std::vector<int> order = SortedByDepth(requests, geometry.Reverse);
    const int count = std::min(static_cast<int>(order.size()), rows);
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
