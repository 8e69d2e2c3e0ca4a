/*
 * Supplies the small widgets and the layout that the forms are built from. Panels and paint boxes
 * raise a clicked signal on a left release inside them, and the paint box hands its painting to a
 * handler. TFootClip sizes its one content widget to its own size but never below what the
 * content's layout needs. TToolRowsLayout keeps its tools in the order they are added and places
 * them in rows through WrapToolRows, and its height follows its width. TSplitter resizes its
 * target by the drag distance, measured from where the press began.
 */
#include "viewer/window/FormControls.h"

#include "platform/ui/Canvas.h"
#include "viewer/window/model/PanelFit.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>
#include <utility>

void SetBackgroundColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without auto-fill, the Window colour of the palette would not be painted behind the widget.
    widget->setAutoFillBackground(true);
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) {}

void TPanel::SetCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void TPanel::paintEvent(QPaintEvent* event)
{
    // The frame is drawn first, so the caption lies over it, centred in the area inside the frame.
    QFrame::paintEvent(event);
    if (caption_.isEmpty())
        return;
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

void TPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the panel raises no click, so pressing and then dragging off the panel
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

TFootClip::TFootClip(QWidget* parent) : QWidget(parent) {}

void TFootClip::SetContent(QWidget* content)
{
    content_ = content;
    // The clip becomes the content's parent, so anything of the content taller than the clip is
    // cut off at the foot.
    content_->setParent(this);
    PlaceContent();
}

void TFootClip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceContent();
}

bool TFootClip::event(QEvent* event)
{
    // The content's layout posts a layout request when what it holds changes, and the content is
    // placed again then.
    if (event->type() == QEvent::LayoutRequest)
        PlaceContent();
    return QWidget::event(event);
}

void TFootClip::PlaceContent()
{
    if (content_ == nullptr)
        return;
    const QLayout* layout = content_->layout();
    int least = 0;
    if (layout != nullptr)
        least = layout->hasHeightForWidth() ? layout->totalMinimumHeightForWidth(width())
                                            : layout->totalMinimumSize().height();
    content_->setGeometry(0, 0, width(), std::max(height(), least));
}

TToolRowsLayout::TToolRowsLayout(QWidget* parent) : QLayout(parent)
{
    setSpacing(0);
}

TToolRowsLayout::~TToolRowsLayout()
{
    // The items belong to the layout and are deleted here. The widgets are children of the parent
    // widget.
    for (const Tool& tool : tools_)
        delete tool.Item;
}

void TToolRowsLayout::AddTool(QWidget* tool, bool separator, bool endsRow)
{
    // This makes the tool a child of the layout's parent widget before its item is stored.
    addChildWidget(tool);
    tools_.push_back({new QWidgetItem(tool), separator, endsRow});
    invalidate();
}

void TToolRowsLayout::addItem(QLayoutItem* item)
{
    // Items added through Qt are never separators and never end a row.
    tools_.push_back({item, false, false});
    invalidate();
}

int TToolRowsLayout::count() const
{
    return static_cast<int>(tools_.size());
}

QLayoutItem* TToolRowsLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? tools_[static_cast<std::size_t>(index)].Item : nullptr;
}

QLayoutItem* TToolRowsLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    // The item is removed without being deleted, so it passes to the caller.
    QLayoutItem* const item = tools_[static_cast<std::size_t>(index)].Item;
    tools_.erase(tools_.begin() + index);
    invalidate();
    return item;
}

Qt::Orientations TToolRowsLayout::expandingDirections() const
{
    return {};
}

bool TToolRowsLayout::hasHeightForWidth() const
{
    return true;
}

int TToolRowsLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    int height = 0;
    // Rows are wrapped within the width less the side margins, and the top and bottom margins are
    // then added to the rows' height.
    PlaceTools(width - margins.left() - margins.right(), &height);
    return height + margins.top() + margins.bottom();
}

QSize TToolRowsLayout::sizeHint() const
{
    // The rows as they are designed: wrapped only where a tool ends its row.
    int width = 0;
    int height = 0;
    // Half the largest int is a width that no row reaches, so rows wrap only at tools that end
    // their row.
    for (const Placed& placed : PlaceTools(std::numeric_limits<int>::max() / 2, &height))
        width = std::max(width, placed.Place.right() + 1);
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize TToolRowsLayout::minimumSize() const
{
    // A row of a single tool; the height follows the width.
    int widest = 0;
    int height = 0;
    // Separators and hidden tools are left out, so the least width is that of the widest shown
    // button.
    for (const Tool& tool : tools_)
        if (!tool.Item->isEmpty() && !tool.Separator) {
            widest = std::max(widest, tool.Item->sizeHint().width());
            height = std::max(height, tool.Item->sizeHint().height());
        }
    const QMargins margins = contentsMargins();
    return {widest + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void TToolRowsLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    int height = 0;
    // The places are relative to the area inside the margins and are moved to its top left corner.
    for (const Placed& placed : PlaceTools(area.width(), &height))
        placed.Item->setGeometry(placed.Place.translated(area.topLeft()));
}

std::vector<TToolRowsLayout::Placed> TToolRowsLayout::PlaceTools(int width, int* height) const
{
    std::vector<const Tool*> shown;
    std::vector<TToolItem> items;
    int rowHeight = 0;
    for (const Tool& tool : tools_) {
        // Hidden tools are skipped, so they take neither a place nor any part of the row height.
        if (tool.Item->isEmpty())
            continue;
        const QSize size = tool.Item->sizeHint();
        shown.push_back(&tool);
        items.push_back({size.width(), tool.Separator, tool.EndsRow});
        // Every row has the height of the tallest shown tool.
        rowHeight = std::max(rowHeight, size.height());
    }
    // The places follow the same order as the items, so entry i of each vector belongs to the same
    // tool.
    const std::vector<TToolPlace> places = WrapToolRows(items, width);
    std::vector<Placed> placed;
    int rows = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        placed.push_back({shown[i]->Item, QRect(places[i].Left, places[i].Row * rowHeight, items[i].Width, rowHeight)});
        // The rows used are the highest row index plus one. With a row height of 22 and tools on
        // rows 0, 0 and 1, that makes 2 rows and a height of 44; with no shown tools, the height
        // is 0.
        rows = std::max(rows, places[i].Row + 1);
    }
    *height = rows * rowHeight;
    return placed;
}

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    // Mouse tracking makes the box report moves while no button is held as well.
    setMouseTracking(true);
}

void TPaintBox::paintEvent(QPaintEvent*)
{
    // Until a handler is set, only the auto-filled background is shown.
    if (!OnPaint)
        return;
    platform::Canvas canvas(*this);
    OnPaint(canvas);
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    // As in TPanel, a click counts only when the left button is released inside the box.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    emit mouseMoved(event->modifiers(), point.x(), point.y());
    QWidget::mouseMoveEvent(event);
}

TSplitter::TSplitter(Side side, QWidget* parent) : QWidget(parent), side_(side)
{
    setCursor(side == Side::Left ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void TSplitter::mousePressEvent(QMouseEvent* event)
{
    if (target_ == nullptr)
        return;
    const QPoint global = event->globalPosition().toPoint();
    // The global position is kept because the bar itself moves as its target resizes, and a
    // position local to the bar would shift under the cursor.
    pressOffset_ = side_ == Side::Left ? global.x() : global.y();
    pressSize_ = side_ == Side::Left ? target_->width() : target_->height();
}

void TSplitter::mouseMoveEvent(QMouseEvent* event)
{
    // Moves are ignored unless the left button is held, so hovering never resizes anything.
    if (target_ == nullptr || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint global = event->globalPosition().toPoint();
    // A bar left of the view grows its target to the right; one above a bottom-aligned
    // control grows it upwards.
    const int moved = side_ == Side::Left ? global.x() - pressOffset_ : pressOffset_ - global.y();
    // For a bottom bar pressed at y 500 with a target 100 high, dragging up to y 460 gives a move
    // of 40 and a size of 140. A size below the minimum, 30 by default, is raised to it.
    const int size = std::max(minSize_, pressSize_ + moved);
    if (OnSizeAsked)
        OnSizeAsked(size);
    else if (side_ == Side::Left)
        target_->setFixedWidth(size);
    else
        target_->setFixedHeight(size);
}

TEventWatcher::TEventWatcher(QObject* owner, QEvent::Type type, std::function<void()> onEvent)
    : QObject(owner), type_(type), onEvent_(std::move(onEvent))
{
}

bool TEventWatcher::eventFilter(QObject* watched, QEvent* event)
{
    // The handler runs before the watched object handles the event.
    if (event->type() == type_)
        onEvent_();
    return QObject::eventFilter(watched, event);
}
