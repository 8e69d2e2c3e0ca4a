#pragma once
// The left column's texts are placed by hand for a font that sets Latin text narrower than the
// one used here. A control keeps its place and width wherever its text fits; where it does not,
// the control grows and the controls after it in its row move right by just that. The column
// makes room beforehand for the widest reading the pointer can show.

#include "viewer/window/model/ZoomReach.h"

#include <functional>
#include <string>
#include <vector>

struct TRowControl {
    int Left = 0;
    int Width = 0;
};

// Places a row of controls left to right: each is as wide as its design or as `needed` says,
// whichever is more, and starts at its design place unless the control before it reaches
// within `gap` pixels of that; then it starts `gap` pixels after it.
std::vector<TRowControl> FitRow(const std::vector<TRowControl>& design, const std::vector<int>& needed, int gap);

// An item of a tool bar: a button, or a separator (a gap) after which a row may end.
struct TToolItem {
    int Width = 0;
    bool Separator = false;
    bool EndsRow = false;  // the next item starts a row of its own
};

// Where an item of a tool bar stands: its row and its left edge in it.
struct TToolPlace {
    int Row = 0;
    int Left = 0;
    bool operator==(const TToolPlace&) const = default;
};

// Places the items left to right in rows `rowWidth` wide, as a tool bar too narrow for its rows
// wraps them: an item that would reach past the row's end starts the next row, unless it is the
// row's first; a separator that does not fit ends its row instead, so that no row starts with a
// gap, and stands past its end where it shows nothing.
std::vector<TToolPlace> WrapToolRows(const std::vector<TToolItem>& items, int rowWidth);

// The width a column needs for texts ending at `rightEdges` with `margin` pixels after them.
int ColumnWidthFor(const std::vector<int>& rightEdges, int margin);

// What the left column's width follows from.
struct TColumnFit {
    int UserWidth = 0;  // given by the user with the splitter; the design's until then
    int TextsNeed = 0;  // what the column's texts need
    int Room = 0;       // the most the window leaves it beside the view's least width
    int MinWidth = 0;   // the splitter's minimum
};

// As wide as the user's width or what its texts need, whichever is wider; where the window
// leaves less, the column gives way, down to its minimum, so that the view keeps its least.
int ColumnWidth(const TColumnFit& fit);

// The widest pointer reading over every view reached (see ViewsReached): their rows read, the
// widest across the picture's azimuths, in an image of projection mode `expandMode`. Room made
// for it holds in every mode, at every zoom and height, so that none of them moves the picture.
// `textWidth` measures a reading as Loc1 shows it. Empty when no view reads (the 3D views).
std::string WidestReadingReached(const std::vector<TReachedView>& views, int expandMode,
                                 const std::function<int(const std::string&)>& textWidth);
