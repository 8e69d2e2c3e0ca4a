#include "platform/ui/MessageBoxes.h"

#include "platform/ui/ScreenText.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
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

// Qt wraps every text wider than 500 pixels, so a sentence a little longer leaves its last
// characters on a line of their own. This box keeps a text on one line as long as the box stays
// within Qt's own hard limit for its screen.
class TextFittingMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        FitText();
    }

    bool event(QEvent* event) override
    {
        const bool handled = QMessageBox::event(event);
        // Qt sizes the box again on every layout request.
        if (event->type() == QEvent::LayoutRequest)
            FitText();
        return handled;
    }

private:
    void FitText()
    {
        auto* label = findChild<QLabel*>("qt_msgbox_label");
        if (label == nullptr || !label->wordWrap() || layout() == nullptr || screen() == nullptr)
            return;
        label->setWordWrap(false);
        layout()->activate();
        const QSize unwrapped = layout()->totalMinimumSize();
        if (unwrapped.width() > MessageBoxWidthLimit(screen()->availableGeometry().width())) {
            label->setWordWrap(true);
            layout()->activate();
            return;
        }
        setFixedSize(unwrapped);
    }
};

}  // namespace

QString MessageScreenText(const Message& message)
{
    QString text = message.screenText.empty() ? ToScreenText(message.text) : QString::fromStdString(message.screenText);
    if (!message.detail.empty())
        text += '\n' + QString::fromStdString(message.detail);
    return text;
}

int MessageBoxWidthLimit(int screenWidth)
{
    return screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
}

MessageAnswer ShowMessageBox(QWidget* parent, const Message& message)
{
    TextFittingMessageBox box(parent);
    box.setIcon(ToQtIcon(message.icon));
    box.setWindowTitle(message.defaultCaption ? QGuiApplication::applicationDisplayName()
                                              : ToScreenText(message.caption));
    box.setText(MessageScreenText(message));
    const auto buttons = ButtonsOf(message.buttons);
    QMessageBox::StandardButtons shown;
    for (const auto& [button, answer] : buttons)
        shown |= button;
    box.setStandardButtons(shown);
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

MessageAnswer QtMessageSink::Show(const Message& message)
{
    return ShowMessageBox(parent_, message);
}

}  // namespace platform
