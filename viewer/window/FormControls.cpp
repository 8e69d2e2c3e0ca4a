#include "viewer/window/FormControls.h"

#include "platform/ui/Canvas.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

void SetBackgroundColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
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
    QFrame::paintEvent(event);
    if (caption_.isEmpty())
        return;
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

void TPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

TFootClip::TFootClip(QWidget* parent) : QWidget(parent) {}

void TFootClip::SetContent(QWidget* content)
{
    content_ = content;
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
    if (event->type() == QEvent::LayoutRequest)
        PlaceContent();
    return QWidget::event(event);
}

void TFootClip::PlaceContent()
{
    if (content_ == nullptr)
        return;
    const int least = content_->layout() != nullptr ? content_->layout()->totalMinimumSize().height() : 0;
    content_->setGeometry(0, 0, width(), std::max(height(), least));
}

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setMouseTracking(true);
}

void TPaintBox::paintEvent(QPaintEvent*)
{
    if (!OnPaint)
        return;
    platform::Canvas canvas(*this);
    OnPaint(canvas);
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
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
    pressOffset_ = side_ == Side::Left ? global.x() : global.y();
    pressSize_ = side_ == Side::Left ? target_->width() : target_->height();
}

void TSplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (target_ == nullptr || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint global = event->globalPosition().toPoint();
    // A bar left of the view grows its target to the right; one above a bottom-aligned
    // control grows it upwards.
    const int moved = side_ == Side::Left ? global.x() - pressOffset_ : pressOffset_ - global.y();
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
    if (event->type() == type_)
        onEvent_();
    return QObject::eventFilter(watched, event);
}
