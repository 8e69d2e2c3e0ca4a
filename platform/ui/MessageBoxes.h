#pragma once
// Message boxes on the screen: the sink that the program installs for the code below the window
// layer, and the calls that window code uses for its own boxes. Every box fits its text the same
// way: a text a little wider than the usual wrap width stays on one line while the box fits its
// screen, a wider one wraps, and one too tall for the screen scrolls above the buttons.

#include "platform/system/Messages.h"

#include <QClipboard>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QScrollArea;

namespace platform {

// Shows a modal message box and returns the button pressed. Closing the box without a button
// answers Cancel where there is one, else No, else Ok. The default caption is the application's
// display name.
MessageAnswer ShowMessageBox(QWidget* parent, const Message& message);

// Shows a modal error box (an exception's): the application's name as its caption and an Ok
// button.
void ShowErrorBox(QWidget* parent, const ScreenText& text);

class QtMessageSink : public MessageSink {
public:
    explicit QtMessageSink(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    MessageAnswer Show(const Message& message) override;

private:
    QPointer<QWidget> parent_;
};

// The box itself: an icon, the text, a row of buttons. Return presses the focused button, the
// first button is the default; the text can be selected and copied.
class MessageBoxWindow : public QDialog {
    Q_OBJECT

public:
    MessageBoxWindow(QWidget* parent, MessageIcon icon, const QString& caption, const QString& text,
                     MessageButtons buttons);

    MessageIcon Icon() const { return icon_; }
    // The text as given; the label may show it with places to break a line added.
    const QString& Text() const { return text_; }
    QLabel& TextLabel() const { return *label_; }
    // The buttons in the order they stand for the answers; nullptr for an answer without one.
    QAbstractButton* Button(MessageAnswer answer) const;
    std::vector<MessageAnswer> Answers() const;
    // The button pressed, or what closing the box stands for.
    MessageAnswer Answer() const { return answer_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct FittedFor {
        QFont font;
        QSize screen;
        bool operator==(const FittedFor&) const = default;
    };
    // Between the icon and the text.
    static constexpr int kIconGap = 12;

    void FitText();
    void FitAgain();
    int TextToButtons() const;
    void KeepOnScreen();
    void CleanOwnCopy(QClipboard::Mode mode);

    MessageIcon icon_;
    QString text_;
    std::vector<std::pair<QAbstractButton*, MessageAnswer>> buttons_;
    MessageAnswer escape_;
    MessageAnswer answer_;
    QLabel* iconLabel_ = nullptr;
    QLabel* label_;
    QScrollArea* scroll_;
    QDialogButtonBox* buttonBox_;
    std::optional<FittedFor> fitted_;
};

}  // namespace platform
