#pragma once
// The geometry of the view: where the picture starts, how wide and high it is, and how many
// screen pixels one metre of depth and one degree of azimuth take. Computed from the user's
// choices and the open image's header; every paint, scale, overlay and pointer reading uses it.

#include "headerlib/MoxImageHeader.h"

// The user's choices and the window facts the layout is computed from.
struct TViewChoices {
    int ZoomStep = 1;         // 0 "2/1", 1 "1/1", 2 "1/2", 3 "1/5"
    int ViewMode = 0;         // 0 projected (flat), 1 outer wall, 2 inner wall
    int PixelMode = 0;        // 0 scale ("0.5mm/pixel"), 1 "pixel/pixel"
    int PixelOptionLock = 0;  // digit of the document's "PIXEL_PIXEL" option, 0 when none
    bool ImageOpen = false;
    int PaintBoxHeight = 0;   // height of the paint box `Image`
    bool operator==(const TViewChoices&) const = default;
};

struct TViewLayout {
    int TopMargin = 0;
    int BottomMargin = 0;
    int ViewHeight = 0;  // never negative
    int ScaleHeight = 0;
    int ScaleWidth = 60;
    int ImageLeft = 65;
    int ImageWidth = 0;
    int LabelLeft = 0;
    int LabelWidth = 80;
    int ProjectionHeight = 0;
    double Offset3D = 0;
    double CylinderOffset = 0;  // the zoom's cylinder offset before the view mode's sign
    double DepthStep = 0;       // metres between depth-scale ticks (and scroll steps)
    double PixelsPerStep = 0;   // screen pixels between ticks
    double PixelsPerMetre = 0;  // screen pixels per metre of depth
    double PixelsPerDegree = 0;
    // Units of the current length unit per metre: depth-scale labels show depth x this (1 for
    // metres, 1 / 0.3048 for feet); every depth itself stays in metres.
    double LabelUnitsPerMetre = 1;
    // Saturated, as the layout's columns are.
    int PaintBoxWidth() const;
    // False when the paint box is no higher than its margins: nothing is read or drawn.
    bool HasViewArea() const { return ViewHeight > 0; }
};

// Depth-scale labels end this far left of the scale's right edge (a tick and a gap), and keep
// this much room left of them.
constexpr int kDepthLabelInset = 9;
constexpr int kDepthLabelMargin = 2;

// Widens the depth scale when its widest label, `labelWidth` pixels, would not fit left of the
// ticks; the picture and the label column move right by as much.
void FitDepthScale(TViewLayout& layout, int labelWidth);

// The paint box's width with link buttons ending at `buttonsRightEdge`: the layout's, or wider
// where a button moved right of a long label reaches further.
int PaintBoxWidthWithButtons(const TViewLayout& layout, int buttonsRightEdge);

// The layout for these choices. The pixels and line step of `header` count in pixel mode with
// an image open; the pixel-mode margins use its pixels always (the default header has none).
TViewLayout ComputeLayout(const TViewChoices& choices, const tagMoxImageHeader& header);

// The image's line step in 0.01 mm as the layout takes it: a step of 0 or below counts as
// 0.5 mm (50), as the strip loader counts a zero line pitch.
int LayoutLineStep(const tagMoxImageHeader& header);

// Metres per unit of the depth scale's step in the current length unit (exactly 0.3048 for
// the foot).
double MetresPerScaleUnit(int lengthUnit);
