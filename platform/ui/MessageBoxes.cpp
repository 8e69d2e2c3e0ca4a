#include "platform/ui/MessageBoxes.h"

#include "platform/ui/QtStrings.h"
#include "platform/ui/StandardIcons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

std::vector<std::pair<QMessageBox::StandardButton, MessageAnswer>> ButtonsOf(
    MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::YesNo:
        return {{QMessageBox::Yes, MessageAnswer::Yes}, {QMessageBox::No, MessageAnswer::No}};
    case MessageButtons::OkCancel:
        return {{QMessageBox::Ok, MessageAnswer::Ok}, {QMessageBox::Cancel, MessageAnswer::Cancel}};
    case MessageButtons::YesNoCancel:
        return {{QMessageBox::Yes, MessageAnswer::Yes},
                {QMessageBox::No, MessageAnswer::No},
                {QMessageBox::Cancel, MessageAnswer::Cancel}};
    case MessageButtons::Ok: break;
    }
    return {{QMessageBox::Ok, MessageAnswer::Ok}};
}

// The button that closing the box stands for: Cancel, else No, else the only button.
QMessageBox::StandardButton EscapeButtonOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel: return QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::No;
    case MessageButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

// The style's icon of a standard button.
QStyle::StandardPixmap IconOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Cancel: return QStyle::SP_DialogCancelButton;
    case QMessageBox::Yes: return QStyle::SP_DialogYesButton;
    case QMessageBox::No: return QStyle::SP_DialogNoButton;
    default: break;
    }
    return QStyle::SP_DialogOkButton;
}

// Qt's own hard limit for a message box on a screen this wide: a box that would need more
// wraps its text anywhere.
int MessageBoxWidthLimit(int screenWidth)
{
    return screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
}

// The width at which Qt starts to wrap a message box's text, on a screen this wide.
int MessageBoxWrapWidth(int screenWidth)
{
    return std::min(screenWidth / 2, 500);
}

// What the window system's frame adds to a box: the box's own frame once it is framed, else
// that of its parent's window, else what Qt itself allows for a frame when it places a dialog.
QSize FrameAround(const QWidget& box)
{
    const QSize unknown(10, 40);
    const QWidget* parent = box.parentWidget() != nullptr ? box.parentWidget()->window() : nullptr;
    for (const QWidget* framed : {&box, parent}) {
        if (framed != nullptr && framed->frameGeometry() != framed->geometry())
            return framed->frameGeometry().size() - framed->geometry().size();
    }
    return unknown;
}

// The width a label needs to show its text without wrapping, measured on a copy so that the
// label itself, and the box it sits in, are left as they are.
int UnwrappedWidth(const QLabel& label)
{
    QLabel probe;
    probe.setFont(label.font());
    probe.setTextFormat(label.textFormat());
    probe.setTextInteractionFlags(label.textInteractionFlags());
    probe.setContentsMargins(label.contentsMargins());
    probe.setMargin(label.margin());
    probe.setIndent(label.indent());
    probe.setText(label.text());
    return probe.sizeHint().width();
}

// A zero-width space: where a line may break although no space stands there.
constexpr char16_t kBreakOpportunity = 0x200B;

bool IsBreak(QChar c)
{
    return c.isSpace() || c == QChar(kBreakOpportunity);
}

// The text with places to break a line that word wrapping alone does not give: after each '/'
// of a path, so that a path wider than the box breaks at its separators, and after each character
// of a run that no line of `room` pixels holds (a folder's name longer than the box is wide).
QString BreakableText(const QString& text, const QFontMetrics& metrics, int room)
{
    QString separated;
    for (qsizetype at = 0; at < text.size(); ++at) {
        separated += text[at];
        if (text[at] == u'/' && at + 1 < text.size() && !IsBreak(text[at + 1]))
            separated += QChar(kBreakOpportunity);
    }
    QString breakable;
    for (qsizetype start = 0; start < separated.size();) {
        qsizetype end = start;
        while (end < separated.size() && !IsBreak(separated[end]))
            ++end;
        const QString run = separated.mid(start, end - start);
        if (metrics.horizontalAdvance(run) <= room) {
            breakable += run;
        } else {
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, run);
            for (qsizetype from = 0, to = characters.toNextBoundary(); to > 0;
                 from = to, to = characters.toNextBoundary())
                breakable += run.mid(from, to - from) + QChar(kBreakOpportunity);
        }
        if (end < separated.size())
            breakable += separated[end];
        start = end + 1;
    }
    return breakable;
}

// Qt wraps every text wider than 500 pixels, so a sentence a little longer leaves its last
// characters on a line of their own. This box gives its label the width of the unwrapped text
// as long as the box stays within Qt's hard limit; beyond, it lets Qt wrap the text, with places
// to break added where words alone would leave a line wider than the box (BreakableText), so
// that every character shows. Qt makes a box as tall as its text, past the screen's foot and
// its buttons with it: a text too tall for the screen's free area at Qt's wrap width takes the
// hard limit's width, and one still too tall scrolls in the room that is left above the
// buttons. It fits once per text, font and screen size: Qt sizes the box again on every layout
// request, and a fit that changed the label each time would post the next request itself.
class TextFittingMessageBox : public QMessageBox {
public:
    explicit TextFittingMessageBox(QWidget* parent) : QMessageBox(parent)
    {
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
                [this](QClipboard::Mode mode) { CleanOwnCopy(mode); });
    }

    void SetFittedText(const QString& text)
    {
        text_ = text;
        setText(text);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        FitText();
        QMessageBox::showEvent(event);
        KeepOnScreen();
    }

    bool event(QEvent* event) override
    {
        const bool laidOut = event->type() == QEvent::LayoutRequest && isVisible();
        if (laidOut)
            FitText();
        const bool handled = QMessageBox::event(event);
        if (laidOut)
            KeepOnScreen();
        return handled;
    }

private:
    struct FittedFor {
        QString text;
        QFont font;
        QSize screen;
        bool operator==(const FittedFor&) const = default;
    };

    // Qt placed the box before its text was fitted (or fitted again): the fitted box, frame and
    // all, is moved inside the screen's free area as far as it stands out.
    void KeepOnScreen()
    {
        if (screen() == nullptr)
            return;
        const QRect room = screen()->availableGeometry();
        const QSize framed = size() + FrameAround(*this);
        const int left = std::max(room.left(), std::min(pos().x(), room.right() + 1 - framed.width()));
        const int top = std::max(room.top(), std::min(pos().y(), room.bottom() + 1 - framed.height()));
        if (QPoint(left, top) != pos())
            move(left, top);
    }

    // Text selected and copied from the box leaves the added breaks behind, so that a path pasted
    // elsewhere names its file. Only the box's own copy is rewritten, the selection of its text as
    // it stands: what another program puts on the clipboard stays its own, with its owner.
    void CleanOwnCopy(QClipboard::Mode mode)
    {
        const auto* label = findChild<QLabel*>("qt_msgbox_label");
        if (label == nullptr || !label->hasSelectedText())
            return;
        // The selection as a copy gives it: plain text with its line ends and ordinary spaces.
        QString selected = label->selectedText();
        selected.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
        selected.replace(QChar::Nbsp, u' ');
        if (!selected.contains(QChar(kBreakOpportunity)))
            return;
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->text(mode) == selected)
            clipboard->setText(selected.remove(QChar(kBreakOpportunity)), mode);
    }

    void FitText()
    {
        auto* label = findChild<QLabel*>("qt_msgbox_label");
        if (label == nullptr || layout() == nullptr || screen() == nullptr)
            return;
        FittedFor now{text_, label->font(), screen()->availableGeometry().size()};
        if (fitted_ == now)
            return;
        Unscroll(*label);
        label->setText(text_);
        const int unwrapped = UnwrappedWidth(*label);
        label->setMinimumWidth(unwrapped);
        layout()->activate();
        const QSize frame = FrameAround(*this);
        const int limit = std::min(MessageBoxWidthLimit(now.screen.width()), now.screen.width() - frame.width());
        const int needed = layout()->totalMinimumSize().width();
        int widestLine = 0;
        for (const QString& line : text_.split(u'\n'))
            widestLine = std::max(widestLine, label->fontMetrics().horizontalAdvance(line));
        // What the box needs besides the text itself: its margins, the icon, the label's own
        // margins; and besides the label alone.
        const int besideText = needed - widestLine;
        const int besideLabel = needed - unwrapped;
        const int room = now.screen.height() - frame.height();
        int width = needed;
        if (needed > limit) {
            label->setMinimumWidth(0);
            label->setText(BreakableText(text_, label->fontMetrics(), limit - besideText));
            width = std::max(MessageBoxWrapWidth(now.screen.width()), MinimumWidthWrapped(*label));
            if (HeightAt(*label, width) > room) {
                width = limit;
                label->setMinimumWidth(limit - besideLabel);
            }
        }
        if (HeightAt(*label, width) > room)
            ScrollText(*label, std::min(unwrapped + ScrollBarWidth(), limit - besideLabel), besideLabel, room,
                       besideText - besideLabel);
        fitted_ = std::move(now);
    }

    // The box's least width and its height when it is `width` wide, its label wrapping, as Qt
    // lays it out.
    int MinimumWidthWrapped(QLabel& label)
    {
        return WhileWrapping(label, [this] { return layout()->totalMinimumSize().width(); });
    }
    int HeightAt(QLabel& label, int width)
    {
        return WhileWrapping(label, [this, width] { return layout()->totalHeightForWidth(width); });
    }
    template <typename Measure>
    int WhileWrapping(QLabel& label, const Measure& measure)
    {
        const bool wrapped = label.wordWrap();
        label.setWordWrap(true);
        const int measured = measure();
        label.setWordWrap(wrapped);
        return measured;
    }

    int ScrollBarWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

    // Puts the label into a scroll area `width` wide in its place, as tall as leaves the box
    // `room` high. `besideLabel` is the width that the box needs besides the label, `besideLine`
    // what the label needs besides a line of text.
    void ScrollText(QLabel& label, int width, int besideLabel, int room, int besideLine)
    {
        label.setMinimumWidth(0);
        label.setText(BreakableText(text_, label.fontMetrics(), width - ScrollBarWidth() - besideLine));
        const int besideScroll = WhileWrapping(label, [&] {
            return layout()->totalHeightForWidth(width + besideLabel) - label.heightForWidth(width);
        });
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll_->setMinimumSize(width, std::max(room - besideScroll, label.fontMetrics().lineSpacing()));
        delete layout()->replaceWidget(&label, scroll_);
        scroll_->setWidget(&label);
        scroll_->show();
    }

    // Takes the label out of its scroll area again, back to its place in the box.
    void Unscroll(QLabel& label)
    {
        if (scroll_ == nullptr)
            return;
        scroll_->takeWidget();
        label.setParent(this);
        delete layout()->replaceWidget(scroll_, &label);
        label.show();
        delete scroll_.data();
    }

    QString text_;
    std::optional<FittedFor> fitted_;
    QPointer<QScrollArea> scroll_;
};

// A box's contents once its texts are the screen's.
struct ScreenMessage {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
};

MessageAnswer ShowFittedBox(QWidget* parent, const ScreenMessage& message)
{
    TextFittingMessageBox box(parent);
    box.setIcon(message.icon);
    box.setWindowTitle(message.title);
    box.SetFittedText(message.text);
    const auto buttons = ButtonsOf(message.buttons);
    QMessageBox::StandardButtons shown;
    for (const auto& [button, answer] : buttons)
        shown |= button;
    box.setStandardButtons(shown);
    // Where the style puts icons on the buttons, the box takes the ones made once for the run.
    for (const auto& [button, answer] : buttons)
        if (QAbstractButton* made = box.button(button); !made->icon().isNull())
            made->setIcon(StandardIcon(IconOf(button)));
    box.setDefaultButton(buttons.front().first);
    box.setEscapeButton(EscapeButtonOf(message.buttons));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    const auto pressed = clicked ? box.standardButton(clicked) : EscapeButtonOf(message.buttons);
    for (const auto& [button, answer] : buttons)
        if (button == pressed)
            return answer;
    return buttons.front().second;
}

}  // namespace

MessageAnswer ShowMessageBox(QWidget* parent, const Message& message)
{
    return ShowFittedBox(parent, {ToQtIcon(message.icon),
                                  message.defaultCaption ? QGuiApplication::applicationDisplayName()
                                                         : ToQString(message.caption),
                                  ToQString(message.text), message.buttons});
}

void ShowErrorBox(QWidget* parent, const ScreenText& text)
{
    ShowFittedBox(parent, {QMessageBox::Critical, QGuiApplication::applicationDisplayName(), ToQString(text),
                           MessageButtons::Ok});
}

MessageAnswer QtMessageSink::Show(const Message& message)
{
    return ShowMessageBox(parent_, message);
}

}  // namespace platform
