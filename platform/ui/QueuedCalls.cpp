#include "platform/ui/QueuedCalls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {
namespace {

// The calls waiting for the receiving thread. A worker puts a call in and posts the wake-up
// under the mutex; the receiving thread takes the mutex before it touches a call.
class Mailbox {
public:
    Mailbox(QObject* receiver, QEvent::Type wake) : receiver_(receiver), wake_(wake) {}

    // Any thread. A call put in after the receiver has gone is dropped.
    void Put(QueuedCall call)
    {
        std::lock_guard lock(mutex_);
        if (receiver_ == nullptr)
            return;
        calls_.push_back(std::move(call));
        if (calls_.size() == 1)
            QCoreApplication::postEvent(receiver_, new QEvent(wake_));
    }
    // Receiving thread. The next call, or none once the mailbox is empty or closed.
    std::optional<QueuedCall> Take()
    {
        std::lock_guard lock(mutex_);
        if (calls_.empty())
            return std::nullopt;
        QueuedCall call = std::move(calls_.front());
        calls_.pop_front();
        return call;
    }
    // Receiving thread, as the receiver goes: calls still queued are dropped unrun, outside
    // the lock.
    void Close()
    {
        std::deque<QueuedCall> dropped;
        std::lock_guard lock(mutex_);
        receiver_ = nullptr;
        dropped.swap(calls_);
    }

private:
    std::mutex mutex_;
    QObject* receiver_;  // guarded by mutex_
    const QEvent::Type wake_;
    std::deque<QueuedCall> calls_;  // guarded by mutex_
};

// The receiving end of a mailbox: a child of the context, so it goes with it.
class MailboxReceiver : public QObject {
public:
    static QEvent::Type WakeType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    explicit MailboxReceiver(QObject* context)
        : QObject(context), mailbox_(std::make_shared<Mailbox>(this, WakeType()))
    {
    }
    ~MailboxReceiver() override { mailbox_->Close(); }

    const std::shared_ptr<Mailbox>& Box() const { return mailbox_; }

protected:
    // Only the mailbox posts here. The event was made on the worker and is not read.
    void customEvent(QEvent*) override
    {
        // Held here: a call may destroy the context and this receiver with it, which closes
        // the mailbox and ends the loop.
        const std::shared_ptr<Mailbox> mailbox = mailbox_;
        while (auto call = mailbox->Take())
            (*call)();
    }

private:
    const std::shared_ptr<Mailbox> mailbox_;
};

}  // namespace

PostCall QueuedCallsTo(QObject* context)
{
    // One receiver a context, made by the first caller.
    MailboxReceiver* receiver = nullptr;
    for (QObject* child : context->children()) {
        if ((receiver = dynamic_cast<MailboxReceiver*>(child)) != nullptr)
            break;
    }
    if (receiver == nullptr)
        receiver = new MailboxReceiver(context);
    return [mailbox = receiver->Box()](QueuedCall call) { mailbox->Put(std::move(call)); };
}

}  // namespace platform
