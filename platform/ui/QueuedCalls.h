#pragma once
// Calls from worker threads that run on the thread of a QObject (the main thread). A call is
// handed over under a mutex and Qt's event queue only wakes the receiving thread: Qt here is not
// built with the thread sanitizer, so an order given by Qt's queue alone would be invisible to
// it, while this one it sees.

#include <functional>

class QObject;

namespace platform {

using QueuedCall = std::function<void()>;
using PostCall = std::function<void(QueuedCall)>;

// Made on `context`'s thread. The result may be called from any thread; calls still queued when
// `context` is destroyed are dropped unrun, and so are later ones.
PostCall QueuedCallsTo(QObject* context);

}  // namespace platform
