#pragma once
// Lets code below the window layer show the hourglass while it works. The program installs the
// window system's cursor; without a handler nothing is shown.

namespace platform {

using BusyCursorHandler = void (*)(bool busy);

// Installs the handler (nullptr removes it); returns the previous one.
BusyCursorHandler InstallBusyCursorHandler(BusyCursorHandler handler);

void ShowBusyCursor(bool busy);

// The hourglass for the scope's lifetime, the default cursor after it, also on an exception.
class BusyCursorScope {
public:
    BusyCursorScope() { ShowBusyCursor(true); }
    ~BusyCursorScope() { ShowBusyCursor(false); }
    BusyCursorScope(const BusyCursorScope&) = delete;
    BusyCursorScope& operator=(const BusyCursorScope&) = delete;
};

}  // namespace platform
