#pragma once
// The screen cursor of the whole application: the hourglass while work runs, the default
// otherwise. Setting the same cursor twice changes nothing.

namespace platform {

enum class ScreenCursor { Default, HourGlass };

void SetScreenCursor(ScreenCursor cursor);
ScreenCursor CurrentScreenCursor();

}  // namespace platform
