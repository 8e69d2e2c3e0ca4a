#include "viewer/window/AutoScrl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace {

// Calls from the worker waiting for the main thread. The worker puts a call in and posts the
// wake-up under the mailbox's mutex; the main thread takes the mutex before it touches a call.
// Qt's queue only wakes the main thread, so every hand-over is ordered by a lock a race
// detector sees, although Qt itself is not instrumented.
class TMailbox {
public:
    TMailbox(QObject* receiver, QEvent::Type wake) : receiver_(receiver), wake_(wake) {}

    // Worker. A call put in after the receiver has gone is dropped.
    void Put(std::function<void()> call)
    {
        std::lock_guard lock(mutex_);
        if (receiver_ == nullptr)
            return;
        calls_.push_back(std::move(call));
        if (calls_.size() == 1)
            QCoreApplication::postEvent(receiver_, new QEvent(wake_));
    }
    // Main thread. The next call, or none once the mailbox is empty or closed.
    std::optional<std::function<void()>> Take()
    {
        std::lock_guard lock(mutex_);
        if (calls_.empty())
            return std::nullopt;
        std::function<void()> call = std::move(calls_.front());
        calls_.pop_front();
        return call;
    }
    // Main thread, as the receiver goes: calls still queued are dropped unrun.
    void Close()
    {
        std::deque<std::function<void()>> dropped;
        std::lock_guard lock(mutex_);
        receiver_ = nullptr;
        dropped.swap(calls_);
    }

private:
    std::mutex mutex_;
    QObject* receiver_;  // guarded by mutex_
    const QEvent::Type wake_;
    std::deque<std::function<void()>> calls_;  // guarded by mutex_
};

// The main thread's end of a mailbox: a child of the context, so it goes with it.
class TMailboxReceiver : public QObject {
public:
    static QEvent::Type WakeType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    explicit TMailboxReceiver(QObject* context)
        : QObject(context), mailbox_(std::make_shared<TMailbox>(this, WakeType()))
    {
    }
    ~TMailboxReceiver() override { mailbox_->Close(); }

    const std::shared_ptr<TMailbox>& Mailbox() const { return mailbox_; }

protected:
    // Only the mailbox posts here. The event was made on the worker and is not read.
    void customEvent(QEvent*) override
    {
        // Held here: a call may destroy the context and this receiver with it, which closes
        // the mailbox and ends the loop.
        const std::shared_ptr<TMailbox> mailbox = mailbox_;
        while (auto call = mailbox->Take())
            (*call)();
    }

private:
    const std::shared_ptr<TMailbox> mailbox_;
};

}  // namespace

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

TAutoScrolling::TPost TAutoScrolling::QueuedTo(QObject* context)
{
    // One receiver a context, made by the first worker posting to it.
    TMailboxReceiver* receiver = nullptr;
    for (QObject* child : context->children()) {
        if ((receiver = dynamic_cast<TMailboxReceiver*>(child)) != nullptr)
            break;
    }
    if (receiver == nullptr)
        receiver = new TMailboxReceiver(context);
    return [mailbox = receiver->Mailbox()](std::function<void()> call) {
        mailbox->Put(std::move(call));
    };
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
