#pragma once
// The screen cursor of the whole application: the hourglass while work runs, the default
// otherwise. Setting the same cursor twice changes nothing.

namespace platform {

enum class ScreenCursor { Default, HourGlass };

void SetScreenCursor(ScreenCursor cursor);
ScreenCursor CurrentScreenCursor();

// The hourglass for the scope's lifetime, then the cursor shown before it.
class HourGlassScope {
public:
    HourGlassScope() : previous_(CurrentScreenCursor()) { SetScreenCursor(ScreenCursor::HourGlass); }
    ~HourGlassScope() { SetScreenCursor(previous_); }
    HourGlassScope(const HourGlassScope&) = delete;
    HourGlassScope& operator=(const HourGlassScope&) = delete;

private:
    ScreenCursor previous_;
};

}  // namespace platform
