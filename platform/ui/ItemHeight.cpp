/*
 * Forces a fixed row height on an item view by installing a delegate whose size hint keeps the
 * style's width but replaces its height.
 */
#include "platform/ui/ItemHeight.h"

#include <QListView>
#include <QStyledItemDelegate>

namespace platform {
namespace {

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

}  // namespace

void SetFixedItemHeight(QAbstractItemView& view, int height)
{
    // The view is the delegate's parent, so the delegate is deleted with it.
    view.setItemDelegate(new FixedHeightDelegate(height, &view));
    // Every row now has the same height, so a list view may size all rows from one.
    if (auto* list = qobject_cast<QListView*>(&view))
        list->setUniformItemSizes(true);
}

}  // namespace platform
