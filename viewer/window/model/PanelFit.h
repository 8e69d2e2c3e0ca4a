#pragma once
// The left column's texts are placed by hand for a font that sets Latin text narrower than the
// one used here. A control keeps its place and width wherever its text fits; where it does not,
// the control grows, the controls after it in its row move right by just that, and the column
// widens until its rightmost text shows whole.

#include <vector>

struct TRowControl {
    int Left = 0;
    int Width = 0;
};

// Places a row of controls left to right: each is as wide as its design or as `needed` says,
// whichever is more, and starts at its design place unless the control before it reaches
// within `gap` pixels of that; then it starts `gap` pixels after it.
std::vector<TRowControl> FitRow(const std::vector<TRowControl>& design, const std::vector<int>& needed, int gap);

// The column's width for texts ending at `rightEdges`: `width`, or wider when a text and
// `margin` pixels after it need more.
int ColumnWidthFor(int width, const std::vector<int>& rightEdges, int margin);
