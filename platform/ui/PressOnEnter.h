#pragma once
// Enter on a focused button presses it, as Space does and as the keyboard works in the system's
// own windows; Qt's buttons take Space only.

class QAbstractButton;

namespace platform {

void PressOnEnter(QAbstractButton* button);

}  // namespace platform
