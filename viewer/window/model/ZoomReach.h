#pragma once
// The views of an image that the user reaches without opening another: every pixel mode, view
// mode and zoom step the commands reach, at every height the window takes, and at each, every
// view the scroll bar reaches. What must not change with any of them (the room for the depth
// scale's labels, the room for the pointer's readings) is measured over all of them, so that
// only opening another image moves the picture sideways.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "headerlib/MoxImageHeader.h"
#include "viewer/window/model/PictureGeometry.h"
#include "viewer/window/model/ViewLayout.h"

// A document's pixel option that fixed the zoom: its digit (1, 2 or 5) and the zoom step.
struct TZoomLock {
    int Digit = 0;
    int ZoomStep = 1;
    bool operator==(const TZoomLock&) const = default;
};

// The lock the view holds now; none while the zoom is free.
std::optional<TZoomLock> ZoomLockOf(const TViewChoices& choices);

// The lock an image gets when it is opened from `current`: with a document (.MXE) beside it, the
// one its option code sets or none (`documentOptionCode` is empty also for a document whose
// header cannot be read); without one, the lock of the image before stays.
std::optional<TZoomLock> ZoomLockOnOpening(const TViewChoices& current,
                                           const std::optional<std::string>& documentOptionCode);

// An image as its views are reached.
struct TImageReach {
    tagMoxImageHeader Header;
    std::optional<TZoomLock> Lock;
    // The paint box's height in the tallest window: the views of every lower one are reached.
    int TallestPaintBox = 0;
    bool operator==(const TImageReach& other) const;
};

// A view's rows as the pointer reads them: from `Top` down `ViewHeight` screen rows.
struct TViewRows {
    double Top = 0;
    int ViewHeight = 0;
};

// One arrangement of the view the commands reach for the image.
struct TReachedView {
    TViewChoices Choices;  // at the tallest paint box
    TViewLayout Layout;    // there; the depth scale at its least width
    // The depths the depth scale labels at any height: one span for the views on the scroll
    // grid and, where the image fits one view of a taller window, one from the image's top.
    std::vector<TDepthSpan> ScaleSpans;
    // The views whose rows hold the pointer's widest readings at any height: the first ones and
    // the one reaching deepest. None in the 3D views, which read nothing.
    std::vector<TViewRows> ReadingViews;
};

// Every arrangement: both pixel modes, the flat and the 3D view (the inner view shares the outer
// one's heights) where the image's size allows them, and each zoom step the zoom commands reach,
// the locked one alone under a lock.
std::vector<TReachedView> ViewsReached(const TImageReach& reach);

// The widest depth-scale label over every arrangement and depth display mode (0 to 3):
// `widestLabel` measures the widest label a layout's scale writes in a mode over a span.
using TWidestScaleLabel = std::function<int(const TViewLayout& layout, int depthViewMode, const TDepthSpan& span)>;
int WidestScaleLabelReached(const std::vector<TReachedView>& views, const TWidestScaleLabel& widestLabel);
