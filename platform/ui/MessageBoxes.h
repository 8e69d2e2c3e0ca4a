#pragma once
// Message boxes on the screen: the sink that the program installs for the code below the window
// layer, and the calls that window code uses for its own boxes. Every box fits its text the same
// way: a text a little wider than Qt's wrap width stays on one line while the box fits its screen.

#include "platform/system/Messages.h"

#include <QPointer>
#include <QWidget>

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

}  // namespace platform
