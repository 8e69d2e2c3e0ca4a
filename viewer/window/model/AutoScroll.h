#pragma once
// Auto scroll as a state machine: the view is painted from one of two images of two view
// heights each, moving down by a few rows a tick, while the next block is rendered into the
// other. The window owns the images, the worker and the painting; this decides what each tick,
// paint and finished render does.

#include <cstdint>

struct TMotionTimer;

// The view and image facts auto scroll runs on.
struct TScrollView {
    int ViewHeight = 0;        // rows shown, half an image's height
    double DepthStep = 0;      // metres between scale steps
    double PixelsPerStep = 0;  // rows between scale steps
    double TopDepth = 0;       // the image's top and bottom depth, metres
    double BottomDepth = 0;

    double MetresPerRow() const { return DepthStep / PixelsPerStep; }
    double MetresPerView() const { return ViewHeight * MetresPerRow(); }
};

// One block to render: into which of the two images (0 or 1), its upper half from which depth.
struct TScrollBlock {
    int Bitmap = 0;
    double Depth = 0;
};

enum class TScrollTick {
    Repaint,     // repaint the view
    RenderNext,  // images swapped: render BackBlock(), then repaint
    Stop,        // the next view would reach the image's end: stop auto scroll
};

class TAutoScroll {
public:
    bool AutoScrollOn = false;
    int FrontBitmap = 0;  // the image shown, 0 or 1
    int PaintOffset = 0;  // first row of the front image the next paint shows
    double ScrollBaseDepth = 0;  // depth of the front image's first row
    double CurrentDepth = 0;
    int LinesPerTick = 0;
    int TimerInterval = 0;  // the interval the last render asked for
    bool RenderPending = false;

    // Starts at `currentDepth` (no higher than the image's top) at a speed (0 fast, 1 normal,
    // 2 slow) and turns the timer on. False, and nothing changes, for a view with no rows or
    // no depth to move through. After it the window renders FrontBlock() at once, then asks
    // the worker for RequestBackBlock().
    bool Start(const TScrollView& view, double currentDepth, int speed, TMotionTimer& timer);
    // The back image's block, pending from now until RenderDone.
    TScrollBlock RequestBackBlock();
    // The timer's tick.
    TScrollTick Tick();
    // A paint of the view: the row of the front image it shows from; the next paint moves on
    // by LinesPerTick. Never past the image's lower half.
    int TakePaintOffset();
    // The worker's render finished after `renderMs`: the interval is raised when scrolling one
    // view height would take less than 1.1 times that, and the view may move on.
    void RenderDone(std::int64_t renderMs, TMotionTimer& timer);
    // Auto scroll off. Returns whether it was on.
    bool Stop();

    TScrollBlock FrontBlock() const;
    TScrollBlock BackBlock() const;
    const TScrollView& View() const { return view_; }

    // The interval for a scaled render time `t` (1.1 x render time): t x lines per tick / view
    // height, truncated, at least 1 ms.
    static int ScrollIntervalFor(std::int64_t t, int linesPerTick, int viewHeight);

private:
    void SetScrollInterval(std::int64_t t, TMotionTimer& timer);

    TScrollView view_;
};
