#include "platform/ui/MessageBoxes.h"

#include "platform/ui/QtStrings.h"
#include "platform/ui/StandardIcons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {
namespace {

QStyle::StandardPixmap IconKindOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QStyle::SP_MessageBoxInformation;
    case MessageIcon::Warning: return QStyle::SP_MessageBoxWarning;
    case MessageIcon::Error: return QStyle::SP_MessageBoxCritical;
    case MessageIcon::Question: return QStyle::SP_MessageBoxQuestion;
    case MessageIcon::None: break;
    }
    return QStyle::SP_CustomBase;
}

struct ButtonKind {
    QDialogButtonBox::StandardButton button;
    MessageAnswer answer;
    QStyle::StandardPixmap icon;
};

std::vector<ButtonKind> ButtonsOf(MessageButtons buttons)
{
    constexpr ButtonKind ok{QDialogButtonBox::Ok, MessageAnswer::Ok, QStyle::SP_DialogOkButton};
    constexpr ButtonKind cancel{QDialogButtonBox::Cancel, MessageAnswer::Cancel, QStyle::SP_DialogCancelButton};
    constexpr ButtonKind yes{QDialogButtonBox::Yes, MessageAnswer::Yes, QStyle::SP_DialogYesButton};
    constexpr ButtonKind no{QDialogButtonBox::No, MessageAnswer::No, QStyle::SP_DialogNoButton};
    switch (buttons) {
    case MessageButtons::YesNo: return {yes, no};
    case MessageButtons::OkCancel: return {ok, cancel};
    case MessageButtons::YesNoCancel: return {yes, no, cancel};
    case MessageButtons::Ok: break;
    }
    return {ok};
}

// What closing the box stands for: Cancel, else No, else the only button.
MessageAnswer EscapeAnswerOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::Ok: break;
    }
    return MessageAnswer::Ok;
}

// The widest a box may be on a screen this wide: the screen itself where it is small, else a
// fair part of it, so that a line stays short enough to read.
int BoxWidthLimit(int screenWidth)
{
    return screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
}

// The width at which a box's text starts to wrap, on a screen this wide.
int BoxWrapWidth(int screenWidth)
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

}  // namespace

MessageBoxWindow::MessageBoxWindow(QWidget* parent, MessageIcon icon, const QString& caption, const QString& text,
                                   MessageButtons buttons)
    : QDialog(parent),
      icon_(icon),
      text_(text),
      escape_(EscapeAnswerOf(buttons)),
      answer_(escape_),
      label_(new QLabel(this)),
      scroll_(new QScrollArea(this)),
      buttonBox_(new QDialogButtonBox(this))
{
    setWindowTitle(caption);
    if (icon != MessageIcon::None) {
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        iconLabel_ = new QLabel(this);
        iconLabel_->setPixmap(StandardIcon(IconKindOf(icon)).pixmap(QSize(size, size), devicePixelRatio()));
    }
    // Plain text: a file's name is shown as it is, never taken for markup.
    label_->setTextFormat(Qt::PlainText);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label_->setText(text);
    // The text always stands in a scroll area; its bar shows only where the text is too tall.
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(label_);
    buttonBox_->setCenterButtons(style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this) != 0);
    for (const ButtonKind& kind : ButtonsOf(buttons)) {
        QPushButton* button = buttonBox_->addButton(kind.button);
        // Where the style puts icons on the buttons, the box takes the ones made once for the run.
        if (!button->icon().isNull())
            button->setIcon(StandardIcon(kind.icon));
        buttons_.emplace_back(button, kind.answer);
    }
    auto* first = static_cast<QPushButton*>(buttons_.front().first);
    first->setDefault(true);
    first->setFocus();
    connect(buttonBox_, &QDialogButtonBox::clicked, this, [this](QAbstractButton* clicked) {
        for (const auto& [button, answer] : buttons_)
            if (button == clicked)
                answer_ = answer;
        accept();
    });
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
            [this](QClipboard::Mode mode) { CleanOwnCopy(mode); });

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // Without an icon its column, and the gap beside it, are left out.
    const int textColumn = iconLabel_ != nullptr ? 1 : 0;
    if (iconLabel_ != nullptr)
        grid->addWidget(iconLabel_, 0, 0, Qt::AlignTop);
    grid->addWidget(scroll_, 0, textColumn);
    grid->addWidget(buttonBox_, 1, 0, 1, textColumn + 1);
    grid->setHorizontalSpacing(kIconGap);
}

QAbstractButton* MessageBoxWindow::Button(MessageAnswer answer) const
{
    for (const auto& [button, its] : buttons_)
        if (its == answer)
            return button;
    return nullptr;
}

std::vector<MessageAnswer> MessageBoxWindow::Answers() const
{
    std::vector<MessageAnswer> answers;
    for (const auto& [button, answer] : buttons_)
        answers.push_back(answer);
    return answers;
}

void MessageBoxWindow::reject()
{
    answer_ = escape_;
    QDialog::reject();
}

void MessageBoxWindow::showEvent(QShowEvent* event)
{
    // Fitted before the dialog places itself, so that it places the box in its fitted size.
    FitText();
    QDialog::showEvent(event);
    KeepOnScreen();
}

void MessageBoxWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The text takes the new font after the box: fitted once both have it.
    if (event->type() == QEvent::FontChange && isVisible())
        QMetaObject::invokeMethod(this, [this] { FitAgain(); }, Qt::QueuedConnection);
}

bool MessageBoxWindow::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::ScreenChangeInternal && isVisible())
        FitAgain();
    return handled;
}

void MessageBoxWindow::FitAgain()
{
    FitText();
    KeepOnScreen();
}

// A text a little wider than the wrap width stays on one line as long as the box stays within its
// width limit; beyond, it wraps at the wrap width, with places to break added where words alone
// would leave a line wider than the box (BreakableText), so that every character shows. A text
// too tall for the screen's free area at the wrap width takes the limit's width, and one still
// too tall scrolls in the room that is left above the buttons. Each size is set, not left to the
// layout, so the box fits once per font and screen: a box left alone takes no layout requests.
void MessageBoxWindow::FitText()
{
    if (screen() == nullptr)
        return;
    const FittedFor now{label_->font(), screen()->availableGeometry().size()};
    if (fitted_ == now)
        return;
    fitted_ = now;
    const QSize frame = FrameAround(*this);
    const QMargins margins = layout()->contentsMargins();
    // What the box needs besides its text: beside it its margins and the icon, above and below it
    // its margins and the buttons.
    const int besideText = margins.left() + margins.right() +
                           (iconLabel_ != nullptr ? iconLabel_->sizeHint().width() + kIconGap : 0);
    const int aboveAndBelow = margins.top() + margins.bottom() + TextToButtons() + buttonBox_->sizeHint().height();
    const int widthRoom =
        std::min(BoxWidthLimit(now.screen.width()), now.screen.width() - frame.width()) - besideText;
    const int heightRoom = now.screen.height() - frame.height() - aboveAndBelow;

    // The label measures its text within the size it was given last.
    label_->setMinimumSize(0, 0);
    label_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    label_->setWordWrap(false);
    label_->setText(text_);
    const int unwrapped = label_->sizeHint().width();
    int width = unwrapped;
    if (unwrapped > widthRoom) {
        label_->setText(BreakableText(text_, label_->fontMetrics(), widthRoom));
        label_->setWordWrap(true);
        width = std::max(BoxWrapWidth(now.screen.width()) - besideText, label_->minimumSizeHint().width());
        if (label_->heightForWidth(width) > heightRoom)
            width = widthRoom;
    }
    const int height = label_->wordWrap() ? label_->heightForWidth(width) : label_->sizeHint().height();
    if (height <= heightRoom) {
        label_->setFixedSize(width, height);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setFixedSize(width, height);
    } else {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
        const int scrolled = std::min(unwrapped + bar, widthRoom) - bar;
        label_->setText(BreakableText(text_, label_->fontMetrics(), scrolled));
        label_->setWordWrap(true);
        label_->setFixedSize(scrolled, label_->heightForWidth(scrolled));
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll_->setFixedSize(scrolled + bar, std::max(heightRoom, label_->fontMetrics().lineSpacing()));
    }
    layout()->activate();
}

int MessageBoxWindow::TextToButtons() const
{
    const auto* grid = static_cast<const QGridLayout*>(layout());
    return std::max(grid->verticalSpacing(), 0);
}

// The box, frame and all, is moved inside the screen's free area as far as it stands out.
void MessageBoxWindow::KeepOnScreen()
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
// elsewhere names its file. Only the box's own copy is rewritten, the selection of its text as it
// stands: what another program puts on the clipboard stays its own, with its owner.
void MessageBoxWindow::CleanOwnCopy(QClipboard::Mode mode)
{
    if (!label_->hasSelectedText())
        return;
    // The selection as a copy gives it: plain text with its line ends and ordinary spaces.
    QString selected = label_->selectedText();
    selected.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    selected.replace(QChar::Nbsp, u' ');
    if (!selected.contains(QChar(kBreakOpportunity)))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->text(mode) == selected)
        clipboard->setText(selected.remove(QChar(kBreakOpportunity)), mode);
}

MessageAnswer ShowMessageBox(QWidget* parent, const Message& message)
{
    MessageBoxWindow box(parent, message.icon,
                         message.defaultCaption ? QGuiApplication::applicationDisplayName() : ToQString(message.caption),
                         ToQString(message.text), message.buttons);
    box.exec();
    return box.Answer();
}

void ShowErrorBox(QWidget* parent, const ScreenText& text)
{
    MessageBoxWindow box(parent, MessageIcon::Error, QGuiApplication::applicationDisplayName(), ToQString(text),
                         MessageButtons::Ok);
    box.exec();
}

MessageAnswer QtMessageSink::Show(const Message& message)
{
    return ShowMessageBox(parent_, message);
}

}  // namespace platform
