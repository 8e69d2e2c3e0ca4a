#pragma once
// A metre of image and its views as the commands reach them, for the tests of what is measured
// over all of them.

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

// The image's views in windows up to a paint box of `tallest` pixels; `lock` a document's zoom.
inline TImageReach Reach(const tagMoxImageHeader& header, int tallest = 880, std::optional<TZoomLock> lock = {})
{
    return {header, lock, tallest};
}
