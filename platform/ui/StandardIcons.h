#pragma once
// The style's standard icons, each made once for the run. The style makes a new icon at every
// call, and the pictures of every new icon go into the pixmap cache again at their first paint,
// so buttons that took a new one at each opening of a dialog grew the heap with every opening.

#include <QIcon>
#include <QStyle>

namespace platform {

QIcon StandardIcon(QStyle::StandardPixmap kind);

}  // namespace platform
