#pragma once
// The auto-scroll worker `TAutoScrolling`: a thread of its own that paces the block renders.
// Every render runs on the main thread, delivered as a queued call; the worker only asks for
// one render at a time and times it. A stop never waits on the main thread, so it ends the
// worker at once whether it is idle, has a render queued or is inside one.

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

class TAutoScrolling {
public:
    // Both run on the main thread, and never after Stop.
    struct TCallbacks {
        // Renders the next block into the target the window has set.
        std::function<void()> RenderBlock;
        // The render is done; it took `renderMs` from the worker's request to its end.
        std::function<void(std::int64_t renderMs)> RenderDone;
    };
    // Queues a call to run later on the main thread (the window's go through
    // platform::QueuedCallsTo); called on the worker. Calls it drops unrun are simply destroyed.
    using TPost = std::function<void(std::function<void()>)>;
    // Monotonic milliseconds; called on both threads.
    using TClock = std::function<std::int64_t()>;

    // The worker starts idle.
    TAutoScrolling(TPost postToMainThread, TCallbacks callbacks,
                   TClock clock = MonotonicMilliseconds);
    ~TAutoScrolling();
    TAutoScrolling(const TAutoScrolling&) = delete;
    TAutoScrolling& operator=(const TAutoScrolling&) = delete;

    // Main thread. The first block, rendered at once on the calling thread.
    void RenderFirst();
    // Main thread. One more render, of the target set by then.
    void RequestRender();
    // Main thread. Ends the worker and returns without running the main thread's events;
    // renders still queued are dropped. The callbacks may call it too.
    void Stop();

    static std::int64_t MonotonicMilliseconds();

private:
    struct TShared;
    static void Execute(const std::shared_ptr<TShared>& shared);
    static void RenderStep(const std::shared_ptr<TShared>& shared);

    std::shared_ptr<TShared> shared_;
    std::thread worker_;
};
