#pragma once
// The left column's texts are placed by hand for a font that sets Latin text narrower than the
// one used here. A control keeps its place and width wherever its text fits; where it does not,
// the control grows and the controls after it in its row move right by just that.

#include <vector>

struct TRowControl {
    int Left = 0;
    int Width = 0;
};

// Places a row of controls left to right: each is as wide as its design or as `needed` says,
// whichever is more, and starts at its design place unless the control before it reaches
// within `gap` pixels of that; then it starts `gap` pixels after it.
std::vector<TRowControl> FitRow(const std::vector<TRowControl>& design, const std::vector<int>& needed, int gap);

// The width a column needs for texts ending at `rightEdges` with `margin` pixels after them.
int ColumnWidthFor(const std::vector<int>& rightEdges, int margin);
