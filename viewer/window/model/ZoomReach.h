#pragma once
// The views of an open image that the user reaches without opening another: every zoom step the
// zoom commands reach and, at each, every view the scroll bar reaches. What must not change
// with the zoom (the room for the depth scale's labels, the room for the pointer's readings) is
// measured over all of them, so that zooming moves the picture only along the hole.

#include <optional>
#include <vector>

#include "headerlib/MoxImageHeader.h"
#include "viewer/window/model/PictureGeometry.h"
#include "viewer/window/model/ViewLayout.h"

// How an image is viewed: the user's choices, and whether the zoom commands reach 2/1 for it.
struct TImageView {
    TViewChoices Choices;
    bool Zoom21Enabled = true;
    bool operator==(const TImageView&) const = default;
};

// The view an image of `header` gets when it is opened from `current`: its line step may switch
// pixel mode on, and its size may forbid 2/1 and the 3D views. (A document beside it may yet
// choose pixel mode, and fix the zoom or free it.)
TImageView ViewOnOpening(const TImageView& current, const tagMoxImageHeader& header);

// One zoom step of an image: its layout (the depth scale at its least width) and the views its
// scroll bar reaches, from the first view's top to, while the bar scrolls, its last position.
struct TZoomViews {
    int ZoomStep = 1;
    TViewLayout Layout;
    double FirstTop = 0;
    std::optional<TScrollReach> Scroll;
};

// Every zoom step the zoom commands reach for an image of `header` viewed as `view`: the one a
// document fixed, or each from 2/1 (while allowed) to 1/5.
std::vector<TZoomViews> ViewsOverZooms(const TImageView& view, const tagMoxImageHeader& header);
