// The auto-scroll worker against the main thread: renders arrive on the main thread one at a
// time, and a stop in any state - idle, render queued, inside the render, the window closing -
// ends the worker at once and lets no render run after it. Every case runs twice: through a
// queue of the test's own, and through Qt's event queue as the window's renders go.
#include "viewer/window/AutoScrl.h"

#include "platform/ui/QueuedCalls.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <memory>
#include <random>
#include <thread>

namespace {

// Polls until `done`, running `pump` (the main thread's queued calls) meanwhile; false on
// timeout.
template <class Condition>
bool WaitUntil(Condition done, const std::function<void()>& pump = {})
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (pump)
            pump();
        else
            std::this_thread::yield();
    }
    return true;
}

bool OnMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The main thread's queue of calls from the worker, run when the test says so.
class MainQueue {
public:
    TAutoScrolling::TPost Post()
    {
        return [this](std::function<void()> call) {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(call));
        };
    }
    // Runs the calls queued so far; false when there were none.
    bool RunQueued()
    {
        std::deque<std::function<void()>> calls;
        {
            std::lock_guard lock(mutex_);
            calls.swap(calls_);
        }
        for (auto& call : calls)
            call();
        return !calls.empty();
    }
    // The window closing: queued calls go unrun.
    void Drop()
    {
        std::deque<std::function<void()>> calls;
        std::lock_guard lock(mutex_);
        calls.swap(calls_);
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> calls_;
};

// Stands in for the window: counts renders, checks where and when they run.
struct FakeWindow {
    std::atomic<std::int64_t> Now{1000};
    std::atomic<int> ClockReads{0};
    int Renders = 0;
    int Dones = 0;
    std::int64_t LastRenderMs = -1;
    bool Stopped = false;
    bool CalledAfterStop = false;
    bool CalledOffMainThread = false;
    std::int64_t RenderCost = 0;
    std::function<void()> DuringRender;

    TAutoScrolling::TCallbacks Callbacks()
    {
        return {[this] {
                    Check();
                    ++Renders;
                    Now += RenderCost;
                    if (DuringRender)
                        DuringRender();
                },
                [this](std::int64_t renderMs) {
                    Check();
                    ++Dones;
                    LastRenderMs = renderMs;
                }};
    }
    TAutoScrolling::TClock Clock()
    {
        return [this] {
            ++ClockReads;
            return Now.load();
        };
    }
    void Check()
    {
        CalledAfterStop |= Stopped;
        CalledOffMainThread |= !OnMainThread();
    }
};

// Where the worker's calls go: the test's own queue, or Qt's event queue as the window's do.
class Delivery {
public:
    explicit Delivery(bool throughQt)
    {
        if (throughQt)
            context_ = std::make_unique<QObject>();
    }
    TAutoScrolling::TPost Post()
    {
        return context_ ? platform::QueuedCallsTo(context_.get()) : own_.Post();
    }
    // Runs the calls queued so far on the main thread.
    void Pump()
    {
        if (context_)
            QCoreApplication::sendPostedEvents();
        else
            own_.RunQueued();
    }
    // The window closing: calls still queued go unrun.
    void Close()
    {
        context_.reset();
        own_.Drop();
    }

private:
    MainQueue own_;
    std::unique_ptr<QObject> context_;
};

std::string DeliveryName(const testing::TestParamInfo<bool>& info)
{
    return info.param ? "QtQueue" : "OwnQueue";
}

class AutoScrollThreads : public testing::TestWithParam<bool> {
protected:
    AutoScrollThreads()
        : delivery(GetParam()),
          scroller(std::make_unique<TAutoScrolling>(delivery.Post(), window.Callbacks(),
                                                    window.Clock()))
    {
    }
    void TearDown() override
    {
        scroller.reset();
        window.Stopped = true;
        delivery.Pump();
        delivery.Close();
        EXPECT_FALSE(window.CalledAfterStop);
        EXPECT_FALSE(window.CalledOffMainThread);
    }
    void StopScroller()
    {
        scroller->Stop();
        window.Stopped = true;
    }
    std::function<void()> Pump()
    {
        return [this] { delivery.Pump(); };
    }

    FakeWindow window;
    Delivery delivery;
    std::unique_ptr<TAutoScrolling> scroller;
};

TEST_P(AutoScrollThreads, RendersRunOnTheMainThreadAndReportTheirTime)
{
    window.RenderCost = 300;
    scroller->RenderFirst();
    EXPECT_EQ(window.Dones, 1);
    EXPECT_EQ(window.LastRenderMs, 300);

    for (int done = 2; done <= 5; ++done) {
        window.RenderCost = 100 * done;
        scroller->RequestRender();
        ASSERT_TRUE(WaitUntil([&] { return window.Dones == done; }, Pump()));
        EXPECT_EQ(window.Renders, done);
        EXPECT_EQ(window.LastRenderMs, 100 * done);
    }
}

TEST_P(AutoScrollThreads, StopWhileTheMainThreadIsBusyDropsTheQueuedRender)
{
    scroller->RequestRender();
    // The worker has taken the request up; the main thread runs nothing meanwhile.
    ASSERT_TRUE(WaitUntil([&] { return window.ClockReads > 0; }));
    StopScroller();
    delivery.Pump();
    EXPECT_EQ(window.Renders, 0);
    scroller->RequestRender();
    delivery.Pump();
    EXPECT_EQ(window.Renders, 0);
}

TEST_P(AutoScrollThreads, StopInsideTheRenderEndsBeforeItIsReported)
{
    window.DuringRender = [&] { StopScroller(); };
    scroller->RequestRender();
    ASSERT_TRUE(WaitUntil([&] { return window.Renders == 1; }, Pump()));
    EXPECT_EQ(window.Dones, 0);
}

TEST_P(AutoScrollThreads, DestroyedInsideTheRender)
{
    window.DuringRender = [&] {
        scroller.reset();
        window.Stopped = true;
    };
    scroller->RequestRender();
    ASSERT_TRUE(WaitUntil([&] { return window.Renders == 1; }, Pump()));
    EXPECT_EQ(window.Dones, 0);
    EXPECT_FALSE(scroller);
}

TEST_P(AutoScrollThreads, DestroyedWhileRunningWithTheWindowClosingBehind)
{
    scroller->RenderFirst();
    scroller->RequestRender();
    scroller.reset();
    window.Stopped = true;
    delivery.Close();
    EXPECT_EQ(window.Renders, 1);
}

INSTANTIATE_TEST_SUITE_P(Deliveries, AutoScrollThreads, testing::Bool(), DeliveryName);

// A thousand runs, each stopped at a random moment in one of the ways the window stops it.
class AutoScrollStress : public testing::TestWithParam<bool> {};

TEST_P(AutoScrollStress, StartAndStopAThousandTimes)
{
    enum StopWay { Idle, JustRequested, RenderQueued, InsideRender, WindowClosing, Count };
    std::mt19937 random(20240613);
    auto pick = [&](int below) { return static_cast<int>(random() % below); };
    int stoppedInside = 0;

    for (int run = 0; run < 1000; ++run) {
        FakeWindow window;
        Delivery delivery(GetParam());
        auto pump = [&] { delivery.Pump(); };
        auto scroller = std::make_unique<TAutoScrolling>(delivery.Post(), window.Callbacks(),
                                                         window.Clock());
        scroller->RenderFirst();
        for (int block = pick(3); block > 0; --block) {
            const int dones = window.Dones;
            scroller->RequestRender();
            ASSERT_TRUE(WaitUntil([&] { return window.Dones > dones; }, pump)) << "run " << run;
        }

        const auto way = static_cast<StopWay>(pick(Count));
        auto stop = [&] {
            scroller->Stop();
            window.Stopped = true;
        };
        if (way != Idle)
            scroller->RequestRender();
        for (int spin = pick(50); spin > 0; --spin)
            std::this_thread::yield();
        switch (way) {
        case Idle:
        case JustRequested:
            stop();
            break;
        case RenderQueued: {
            // Two clock reads a finished render; one more once the worker takes this one up.
            const int reads = 2 * window.Dones;
            ASSERT_TRUE(WaitUntil([&] { return window.ClockReads > reads; })) << "run " << run;
            stop();
            break;
        }
        case InsideRender: {
            window.DuringRender = stop;
            const int renders = window.Renders;
            ASSERT_TRUE(WaitUntil([&] { return window.Renders > renders; }, pump))
                << "run " << run;
            ++stoppedInside;
            break;
        }
        case WindowClosing:
            if (pick(2))
                delivery.Pump();
            scroller.reset();
            window.Stopped = true;
            delivery.Close();
            break;
        case Count:
            break;
        }
        scroller.reset();
        delivery.Pump();
        delivery.Close();
        ASSERT_FALSE(window.CalledAfterStop) << "run " << run;
        ASSERT_FALSE(window.CalledOffMainThread) << "run " << run;
    }
    EXPECT_GT(stoppedInside, 0);
}

INSTANTIATE_TEST_SUITE_P(Deliveries, AutoScrollStress, testing::Bool(), DeliveryName);

}  // namespace
