#pragma once
// Small controls that the forms are built from and Qt lacks as such: a panel with an optional
// centred caption and a click, a paint box whose painting is a handler, and a splitter bar that
// resizes the control on its one side.

#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QWidget>

#include <functional>
#include <vector>

namespace platform {
class Canvas;
}  // namespace platform

class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);
    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString caption_;
};

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);
    // Paints the box through the platform canvas, as every view paint does; nothing is
    // painted while it is empty.
    std::function<void(platform::Canvas&)> OnPaint;

signals:
    void clicked();
    void mouseMoved(Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// Holds one control at the box's own size, but never shorter than the control's layout needs:
// a box made shorter than that cuts the control at its foot instead of pushing its parts over one
// another.
class TFootClip : public QWidget {
public:
    explicit TFootClip(QWidget* parent = nullptr);
    void SetContent(QWidget* content);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The content asks for another size when what it holds changes.
    bool event(QEvent* event) override;

private:
    void PlaceContent();

    QWidget* content_ = nullptr;
};

// Lays a tool bar's buttons and separators out in rows. Where the bar is narrower than a row the
// row wraps, and the bar asks for the height of the rows it then has, as the window library's
// tool bar grows by a row; hidden tools take no room.
class TToolRowsLayout : public QLayout {
public:
    explicit TToolRowsLayout(QWidget* parent);
    ~TToolRowsLayout() override;
    // A button, or a separator (a gap at which a row may wrap); after one that ends its row, the
    // next starts a row of its own.
    void AddTool(QWidget* tool, bool separator = false, bool endsRow = false);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Tool {
        QLayoutItem* Item = nullptr;
        bool Separator = false;
        bool EndsRow = false;
    };
    struct Placed {
        QLayoutItem* Item = nullptr;
        QRect Place;  // within the rows' area
    };
    // The shown tools placed in rows `width` wide (without the margins), and the rows' height.
    std::vector<Placed> PlaceTools(int width, int* height) const;

    std::vector<Tool> tools_;
};

// A bar between two controls of a box layout. Dragging it resizes `Target` (the control the
// bar is aligned against): its width for a vertical bar, its height for a horizontal one,
// never below `MinSize`.
class TSplitter : public QWidget {
    Q_OBJECT
public:
    enum class Side { Left, Bottom };
    TSplitter(Side side, QWidget* parent = nullptr);
    void SetTarget(QWidget* target) { target_ = target; }
    QWidget* Target() const { return target_; }
    void SetMinSize(int size) { minSize_ = size; }
    int MinSize() const { return minSize_; }
    // When set, a drag hands the size it asks for (never below `MinSize`) to this instead of
    // resizing the target, whose owner decides.
    std::function<void(int size)> OnSizeAsked;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Side side_;
    QWidget* target_ = nullptr;
    int minSize_ = 30;
    int pressOffset_ = 0;
    int pressSize_ = 0;
};

// Runs `onEvent` whenever a watched object gets an event of `type`; the event goes on as usual.
class TEventWatcher : public QObject {
public:
    TEventWatcher(QObject* owner, QEvent::Type type, std::function<void()> onEvent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QEvent::Type type_;
    std::function<void()> onEvent_;
};

// Fills the widget's background with the colour.
void SetBackgroundColour(QWidget* widget, const QColor& colour);
