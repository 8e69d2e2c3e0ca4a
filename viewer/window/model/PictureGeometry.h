#pragma once
// Where the paint puts things, worked out apart from the drawing: the rows skipped above the
// image's top, the 3D picture's place with its end cap and gauge, the depth-scale ticks and the
// azimuth scale's ticks and letters.

#include <optional>
#include <vector>

#include "platform/system/Pixels.h"
#include "viewer/window/model/DepthNavigation.h"
#include "viewer/window/model/ViewLayout.h"

// Screen rows between the view's top and the image's first line: 0 unless the view's top lies
// above the image's top depth; counted from the scroll origin.
int SkipScreenRows(const TViewLayout& layout, double currentDepth, double topDepth, double scrollOrigin);
// The same rows in a source that `sourceRows` rows stretch over the picture height.
int SkipSourceRows(int skip, int sourceRows, int projectionHeight);

// The 3D picture in the temporary image's coordinates (x from 0, `ImageWidth` wide).
struct TCylinderPlacement {
    int Top = 0;     // y of the picture's first row
    int Height = 0;  // rows drawn
    platform::Rect Cap;         // filled with the background where it lies outside CapEllipse
    platform::Rect CapEllipse;
    int GaugeCentreY = 0;
};
TCylinderPlacement PlaceCylinder(const TViewLayout& layout, int skip);

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};
// The direction gauge: an ellipse, a cross bar, a needle and its arrow head (from the needle's
// tip to ArrowLeft, then to ArrowRight).
struct TGaugeShape {
    platform::Rect Ellipse;
    TPoint BarFrom, BarTo;
    TPoint NeedleFrom, NeedleTip;
    TPoint ArrowLeft, ArrowRight;
};
TGaugeShape GaugeShape(int imageWidth, double offset3D, int centreY, int rotation);

// Depth-scale ticks: screen row and record depth of each.
struct TDepthTick {
    int Y = 0;
    double Depth = 0;
};
// The axis's length in pixels.
int DepthScaleSpan(const TViewLayout& layout);
std::vector<TDepthTick> DepthTicks(const TViewLayout& layout, double currentDepth);

// The shallowest and deepest record depths the depth scale can label: those of the ticks of
// the view at `currentDepth`, and while the scroll bar scrolls, those of every view it reaches,
// from its first position to `lastPosition` on its grid.
struct TDepthSpan {
    double First = 0;
    double Last = 0;
};
struct TScrollReach {
    TDepthGrid Grid;
    int LastPosition = 0;
};
TDepthSpan ScaleLabelSpan(const TViewLayout& layout, double currentDepth, const std::optional<TScrollReach>& scroll);

// Azimuth scale: tick x positions inside the bracket and one-letter labels, relative to the
// picture's left edge.
struct TAzimuthLabel {
    int X = 0;
    char Letter = 0;
};
std::vector<int> AzimuthTicks(int imageWidth, int expandMode);
std::vector<TAzimuthLabel> AzimuthLabels(int imageWidth, int expandMode, int dirCtrlMode);
