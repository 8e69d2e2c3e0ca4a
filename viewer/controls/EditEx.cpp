#include "viewer/controls/EditEx.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {

constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kEscape = 27;

// The key code of Tab, Enter and Escape without Ctrl or Alt, and of the arrow keys without Alt
// (Ctrl moves the caret by words and still asks the control); 0 for any other.
int SpecialKeyCode(const QKeyEvent& event)
{
    if (event.modifiers() & Qt::AltModifier)
        return 0;
    const bool control = event.modifiers() & Qt::ControlModifier;
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return control ? 0 : kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return control ? 0 : kEnter;
    case Qt::Key_Escape: return control ? 0 : kEscape;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return 0;
    }
}

bool IsFocusTarget(const QWidget& widget)
{
    return widget.isVisible() && widget.isEnabled() && widget.focusPolicy() != Qt::NoFocus &&
           widget.focusProxy() == nullptr;
}

// A container (a panel, a group, a spin box around its edit) hands the focus to a child.
bool HasChildControls(const QWidget& widget)
{
    const auto children = widget.findChildren<QWidget*>();
    for (const QWidget* child : children)
        if (!child->isWindow() && IsFocusTarget(*child))
            return true;
    return false;
}

}  // namespace

TCustomEditEx::TCustomEditEx(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

void TCustomEditEx::SetAlignment(TAlignment value)
{
    if (value == alignment_)
        return;
    alignment_ = value;
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (value == taRightJustify)
        horizontal = Qt::AlignRight;
    else if (value == taCenter)
        horizontal = Qt::AlignHCenter;
    setAlignment(horizontal | Qt::AlignVCenter);
}

void TCustomEditEx::SetEscToExit(bool value)
{
    escToExit_ = value;
    if (value)
        escToReset_ = true;
}

QWidget* TCustomEditEx::SearchNextControl() const
{
    QWidget* const top = window();
    // One pass round the window's tab order, bounded even if the chain were broken.
    qsizetype steps = top->findChildren<QWidget*>().size() + 1;
    for (QWidget* candidate = nextInFocusChain(); candidate && candidate != this && steps-- > 0;
         candidate = candidate->nextInFocusChain()) {
        if (candidate->window() == top && candidate != top && IsFocusTarget(*candidate) &&
            !HasChildControls(*candidate))
            return candidate;
    }
    return const_cast<TCustomEditEx*>(this);
}

void TCustomEditEx::ExitExEvent()
{
    SearchNextControl()->setFocus(Qt::TabFocusReason);
}

void TCustomEditEx::CursorKey(char key)
{
    if (OnCursorKey) {
        char copy = key;
        OnCursorKey(*this, copy);
    }
}

void TCustomEditEx::EnterKey()
{
    if (OnEnterKey)
        OnEnterKey(*this);
    ExitExEvent();
}

bool TCustomEditEx::EscapeKey()
{
    bool canReset = escToReset_;
    bool canExit = escToExit_;
    if (OnEscapeKey)
        OnEscapeKey(*this, canReset, canExit);
    if (canReset) {
        setText(entryText_);
        modified_ = false;
    }
    if (canExit) {
        ExitExEvent();
        return false;
    }
    return true;
}

void TCustomEditEx::TabKey()
{
    if (OnTabKey)
        OnTabKey(*this);
}

bool TCustomEditEx::CharEvent(int character)
{
    if (character == kEnter && enterKeyToExit_) {
        EnterKey();
        return false;
    }
    return true;
}

void TCustomEditEx::Change()
{
    if (OnChange)
        OnChange(*this);
    modified_ = true;
}

void TCustomEditEx::DoEnter()
{
    if (OnEnter)
        OnEnter(*this);
    entryText_ = text();
    editMode_ = true;
    modified_ = false;
}

void TCustomEditEx::DoExit()
{
    if (OnExit)
        OnExit(*this);
    editMode_ = false;
}

bool TCustomEditEx::WantSpecialKey(int key)
{
    switch (key) {
    case kTab:
        TabKey();
        return !tabKeyToExit_;
    case kEnter: return true;
    case kEscape: return EscapeKey();
    default:
        CursorKey(static_cast<char>(key));
        return false;
    }
}

bool TCustomEditEx::PassCharacter(int character)
{
    if (!CharEvent(character))
        return false;
    if (OnKeyPress && character < 0x80) {
        char key = static_cast<char>(character);
        OnKeyPress(*this, key);
        return key != 0;
    }
    return true;
}

bool TCustomEditEx::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = SpecialKeyCode(*keyEvent);
        if (key != 0 && WantSpecialKey(key)) {
            // The control keeps the key (never an arrow key): the window's dialog handling
            // never sees it, and the character goes on to the control's own handling.
            PassCharacter(key);
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TCustomEditEx::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const int key = SpecialKeyCode(*event);
    // Tab, Enter and Escape that the control did not keep belong to the window.
    const bool dialogKey = key == kTab || key == kEnter || key == kEscape;
    if (!dialogKey && !typed.isEmpty() && !PassCharacter(typed.at(0).unicode())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TCustomEditEx::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (editMode_)
        return;
    DoEnter();
    if (!autoSelect_)
        end(false);
    else if (event->reason() != Qt::MouseFocusReason)
        selectAll();
}

void TCustomEditEx::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A pop-up menu or another window taking the activation does not end the edit.
    const Qt::FocusReason reason = event->reason();
    if (editMode_ && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        DoExit();
}
