// Calls from a worker thread to the main thread: they run there in the order posted, a context
// going drops the calls still queued and every later one, and each context gets one receiver
// however many workers post to it.
#include "platform/ui/QueuedCalls.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

bool OnMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

TEST(QueuedCallsThreads, WorkerCallsRunOnTheMainThreadInTheirOrder)
{
    constexpr int kCalls = 2000;
    QObject context;
    const platform::PostCall post = platform::QueuedCallsTo(&context);
    const platform::PostCall again = platform::QueuedCallsTo(&context);
    EXPECT_EQ(context.children().size(), 1);

    std::vector<int> ran;
    bool offMainThread = false;
    std::thread worker([&] {
        for (int call = 0; call < kCalls; ++call) {
            (call % 2 ? post : again)([&ran, &offMainThread, call] {
                offMainThread |= !OnMainThread();
                ran.push_back(call);
            });
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ran.size() < kCalls && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::sendPostedEvents();
    worker.join();

    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kCalls));
    for (int call = 0; call < kCalls; ++call)
        ASSERT_EQ(ran[static_cast<std::size_t>(call)], call);
    EXPECT_FALSE(offMainThread);
}

TEST(QueuedCallsThreads, CallsQueuedWhenTheContextGoesAreDroppedAndSoAreLaterOnes)
{
    auto context = std::make_unique<QObject>();
    const platform::PostCall post = platform::QueuedCallsTo(context.get());
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = held;
    int ran = 0;
    std::thread([&, held = std::move(held)] {
        for (int call = 0; call < 10; ++call)
            post([&ran, held] { ++ran; });
    }).join();

    context.reset();
    EXPECT_TRUE(watched.expired());
    std::thread([&] { post([&ran] { ++ran; }); }).join();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ran, 0);
}

}  // namespace
