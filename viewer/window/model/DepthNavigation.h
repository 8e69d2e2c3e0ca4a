#pragma once
// Depth navigation: the scroll bar beside the view moves the view in whole depth steps, its
// position p standing for the depth ScrollOrigin + p x DepthStep. These functions compute the
// scroll range, turn positions into depths and back, and decide what the paging commands and
// the thumb drag do; the window applies the results to its scroll bar and depth box.

#include <optional>

// The scroll bar as the window holds it.
struct TDepthScrollState {
    bool Enabled = false;
    int Position = 0;
    int Maximum = 0;  // the minimum is always 0
    int LargeChange = 1;
};

// The grid the positions count on: `ScrollOrigin` and `DepthStep`.
struct TDepthGrid {
    double Origin = 0;
    double Step = 0;
    double DepthAt(int position) const { return Origin + position * Step; }
    // The position whose depth is at or just above `depth`, never below 0.
    int PositionAt(double depth) const;
};

// The top depth rounded down to the grid of `depthStep` counted from the whole metre below
// it; a top within 0.0001 m of a whole metre is its own origin.
double ScrollOriginFor(double topDepth, double depthStep);

struct TScrollRangeInput {
    double TopDepth = 0;     // the image header's start depth
    double BottomDepth = 0;  // the image header's end depth
    double DepthStep = 0;
    double PixelsPerStep = 0;
    int ViewHeight = 0;
    int PositionToKeep = 0;
};

struct TScrollRange {
    double ScrollOrigin = 0;
    double CurrentDepth = 0;
    int LargeChange = 0;   // whole steps in one view
    // The new scroll bar; empty when the image fits into one view: the bar is then disabled
    // with its position and range left as they were.
    std::optional<TDepthScrollState> Scroll;
};

// UpdateScrollRange: the grid, the range and the depth at the top of the view.
TScrollRange UpdateScrollRange(const TScrollRangeInput& input);

// Whether a start depth named on the command line lies in the image: top <= depth < bottom.
// The header's depths come from line tags in 0.01 mm (a bottom of 24.999 m is held as
// 24.999000000000002), so the depths are compared at that resolution.
bool IsStartDepthInImage(double depth, double topDepth, double bottomDepth);

// The position UpdateLayout keeps for a relayout at `currentDepth`, counted from the origin
// the new step gives, so that a relayout leaves the view where it is.
int LayoutPositionToKeep(double currentDepth, double topDepth, double depthStep);

// Paging: the position a command moves the bar to, clamped to its range; empty while the bar
// is disabled (the image fits into one view and nothing moves).
std::optional<int> PreviousPagePosition(const TDepthScrollState& scroll);
std::optional<int> NextPagePosition(const TDepthScrollState& scroll);
std::optional<int> TopPosition(const TDepthScrollState& scroll);
std::optional<int> BottomPosition(const TDepthScrollState& scroll);

// DepthScrollChange: the new CurrentDepth for the bar's position, empty while the change is
// locked (thumb being dragged) or when the depth is already current.
std::optional<double> DepthForScrollChange(const TDepthGrid& grid, int position,
                                           double currentDepth, bool changeLocked);

constexpr int kScrollThumbTrack = 5;
constexpr int kScrollEndScroll = 8;

// What DepthScrollScroll does for a scroll code.
struct TScrollCodeAction {
    bool ShowDepth = false;       // set DepthBox's value to the grid depth of the position
    bool DepthBoxVisible = false;
    bool ScrollChangeLocked = false;
    bool CallChange = false;      // run DepthScrollChange now
    bool FollowThumb = false;     // move DepthBox beside the thumb (DepthBoxTopLeft)
};
TScrollCodeAction DepthScrollAction(int scrollCode);

struct TBoxPlace {
    int Left = 0;
    int Top = 0;
};

// Where DepthBox stands beside the thumb at the right edge of the view; empty when the bar's
// maximum is 0 (the box stays where it is).
std::optional<TBoxPlace> DepthBoxPlace(int scrollBarHeight, int boxHeight, int boxWidth,
                                       int imageBoxWidth, int position, int maximum);
