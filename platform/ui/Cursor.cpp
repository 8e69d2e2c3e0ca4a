/*
 * Maps the screen cursor onto the application's override-cursor stack, and reads the current one
 * back from the shape of the top override.
 */
#include "platform/ui/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

void SetScreenCursor(ScreenCursor cursor)
{
    if (cursor == CurrentScreenCursor())
        return;
    if (cursor == ScreenCursor::HourGlass) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        return;
    }
    // Pops every stacked override, not just one, so the default shows however many wait cursors
    // were pushed.
    while (QGuiApplication::overrideCursor() != nullptr)
        QGuiApplication::restoreOverrideCursor();
}

ScreenCursor CurrentScreenCursor()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor ? ScreenCursor::HourGlass
                                                                   : ScreenCursor::Default;
}

}  // namespace platform
