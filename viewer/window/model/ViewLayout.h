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
    int PaintBoxWidth() const { return LabelLeft + LabelWidth; }
};

// The layout for these choices; `header` counts only when an image is open.
TViewLayout ComputeLayout(const TViewChoices& choices, const tagMoxImageHeader& header);
