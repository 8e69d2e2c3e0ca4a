#pragma once
// Rows of a list at a fixed height in pixels, as the class library's list boxes give them
// (ItemHeight), whatever the style would ask for.

class QAbstractItemView;

namespace platform {

void SetFixedItemHeight(QAbstractItemView& view, int height);

}  // namespace platform
