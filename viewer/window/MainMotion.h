#pragma once
// What one run of auto scroll owns: the two scroll images, the block render and the worker that
// paces it. The worker is declared last, so that it has ended before the rest goes.

#include <array>
#include <memory>
#include <optional>

#include "platform/ui/Canvas.h"
#include "viewer/window/AutoScrl.h"
#include "viewer/window/model/AutoScroll.h"
#include "viewer/window/render/ScrollRender.h"

struct TScrollRun {
    TScrollRun(int width, int height, const TScrollSource& source);

    platform::Bitmap& Target() { return *Bitmaps[static_cast<std::size_t>(Pending.Bitmap)]; }
    platform::Bitmap& Front(int frontBitmap) { return *Bitmaps[static_cast<std::size_t>(frontBitmap)]; }

    std::array<std::optional<platform::Bitmap>, 2> Bitmaps;
    TScrollRender Render;
    // The block the next render draws.
    TScrollBlock Pending;
    std::unique_ptr<TAutoScrolling> Worker;
};
