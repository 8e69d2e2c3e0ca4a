/*
 * Keeps the process-wide cursor handler in an atomic pointer, so it can be installed and called
 * from different threads.
 */
#include "platform/system/BusyCursor.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<BusyCursorHandler> installedHandler{nullptr};

}  // namespace

BusyCursorHandler InstallBusyCursorHandler(BusyCursorHandler handler)
{
    return installedHandler.exchange(handler);
}

void ShowBusyCursor(bool busy)
{
    // Loaded once, so the null check and the call use the same handler.
    if (const BusyCursorHandler handler = installedHandler.load())
        handler(busy);
}

}  // namespace platform
