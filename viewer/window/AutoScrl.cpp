#include "viewer/window/AutoScrl.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// What the worker and the main thread share; queued renders keep it alive after the worker
// has gone, and find it stopped.
struct TAutoScrolling::TShared {
    TShared(TPost post, TCallbacks callbacks, TClock clock)
        : Post(std::move(post)), Callbacks(std::move(callbacks)), Clock(std::move(clock))
    {
    }

    bool StopRequested() const
    {
        std::lock_guard lock(Mutex);
        return Stopping;
    }

    const TPost Post;  // worker only
    const TCallbacks Callbacks;  // main thread only
    const TClock Clock;

    mutable std::mutex Mutex;
    std::condition_variable Changed;
    bool Stopping = false;
    bool Requested = false;   // a render asked for and not yet taken up by the worker
    bool Rendering = false;   // a render queued to the main thread and not yet done
    std::int64_t StartTick = 0;
};

TAutoScrolling::TAutoScrolling(TPost postToMainThread, TCallbacks callbacks, TClock clock)
    : shared_(std::make_shared<TShared>(std::move(postToMainThread), std::move(callbacks),
                                        std::move(clock)))
{
    worker_ = std::thread(Execute, shared_);
}

TAutoScrolling::~TAutoScrolling()
{
    Stop();
}

void TAutoScrolling::RenderFirst()
{
    // Held here: the render may stop and delete this object.
    const std::shared_ptr<TShared> shared = shared_;
    if (shared->StopRequested())
        return;
    const std::int64_t start = shared->Clock();
    shared->Callbacks.RenderBlock();
    if (shared->StopRequested())
        return;
    shared->Callbacks.RenderDone(shared->Clock() - start);
}

void TAutoScrolling::RequestRender()
{
    {
        std::lock_guard lock(shared_->Mutex);
        if (shared_->Stopping)
            return;
        shared_->Requested = true;
    }
    shared_->Changed.notify_all();
}

void TAutoScrolling::Stop()
{
    {
        std::lock_guard lock(shared_->Mutex);
        shared_->Stopping = true;
    }
    shared_->Changed.notify_all();
    // The worker waits only on the condition variable, never on the main thread.
    if (worker_.joinable())
        worker_.join();
}

std::int64_t TAutoScrolling::MonotonicMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TAutoScrolling::Execute(const std::shared_ptr<TShared>& shared)
{
    TShared& s = *shared;
    std::unique_lock lock(s.Mutex);
    for (;;) {
        s.Changed.wait(lock, [&] { return s.Stopping || s.Requested; });
        if (s.Stopping)
            return;
        s.Requested = false;
        s.Rendering = true;
        s.StartTick = s.Clock();
        lock.unlock();
        s.Post([shared] { RenderStep(shared); });
        lock.lock();
        s.Changed.wait(lock, [&] { return s.Stopping || !s.Rendering; });
        if (s.Stopping)
            return;
    }
}

void TAutoScrolling::RenderStep(const std::shared_ptr<TShared>& shared)
{
    TShared& s = *shared;
    std::int64_t start = 0;
    {
        std::lock_guard lock(s.Mutex);
        if (s.Stopping)
            return;
        start = s.StartTick;
    }
    s.Callbacks.RenderBlock();
    if (s.StopRequested())
        return;
    s.Callbacks.RenderDone(s.Clock() - start);
    {
        std::lock_guard lock(s.Mutex);
        s.Rendering = false;
    }
    s.Changed.notify_all();
}
