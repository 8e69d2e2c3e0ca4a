#pragma once
// A metre of image and the view it is shown in, for the tests of what is measured over every zoom.

#include "headerlib/MoxImageHeader.h"
#include "viewer/window/model/ZoomReach.h"

// A metre from `top`, `lineStep` hundredths of a millimetre a line, `pixelsPerTurn` pixels a turn.
inline tagMoxImageHeader Metre(double top = 10.0, int lineStep = 100, int pixelsPerTurn = 360)
{
    tagMoxImageHeader header = DefaultMoxImageHeader();
    header.RecStart = top;
    header.RecEnd = top + 1.0;
    header.TagStep = lineStep;
    header.PixelLine = pixelsPerTurn;
    return header;
}

// An open image's view in an 880-pixel box; `lock` is the zoom a document fixes (0 none).
inline TImageView View(int zoomStep, bool zoom21Enabled = true, int pixelMode = 0, int viewMode = 0, int lock = 0)
{
    TImageView view;
    view.Choices.ZoomStep = zoomStep;
    view.Choices.ViewMode = viewMode;
    view.Choices.PixelMode = pixelMode;
    view.Choices.PixelOptionLock = lock;
    view.Choices.PaintBoxHeight = 880;
    view.Choices.ImageOpen = true;
    view.Zoom21Enabled = zoom21Enabled;
    return view;
}
