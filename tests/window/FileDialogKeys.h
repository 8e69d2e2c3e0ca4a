#pragma once
// A user at the form's file dialogs: waits for the next one to show and types into it key by
// key, each key going where a keyboard's goes (the completer's list while it shows, which hands
// it on to the name field).

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Calls `answer` with the next file dialog once it is the active modal window, from within its
// event loop. Called again before that dialog has ended, it waits for the dialog after it.
inline void OnNextFileDialog(std::function<void(QFileDialog&)> answer)
{
    static QPointer<QFileDialog> answered;
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog == answered) {
        QTimer::singleShot(10, [answer = std::move(answer)]() mutable { OnNextFileDialog(std::move(answer)); });
        return;
    }
    answered = dialog;
    answer(*dialog);
}

// Its name field, focused in its active window, as the dialog shows it to a user (the
// completer's list may show over it).
inline QLineEdit& FocusNameField(QFileDialog& dialog)
{
    if (QApplication::activeWindow() != &dialog) {
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
    field->setFocus();
    return *field;
}

// A key pressed and released on whatever has the keyboard.
inline void PressKey(Qt::Key key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {})
{
    QTest::sendKeyEvent(QTest::Click, static_cast<QWidget*>(nullptr), key, text, modifiers);
}

inline void TypeKeys(const QString& text)
{
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        PressKey(code < 0x80 ? QTest::asciiToKey(static_cast<char>(code)) : Qt::Key_unknown, QString(character));
    }
}

inline void PressReturn()
{
    PressKey(Qt::Key_Return, "\r");
}

// Types each of `names` over the next file dialog's name field (Ctrl+A, the name, Return), as
// long as the dialog stays open; one still open after the last is cancelled.
inline void TypeIntoNextFileDialog(const QStringList& names)
{
    QTimer::singleShot(0, [names] {
        OnNextFileDialog([names](QFileDialog& dialog) {
            for (const QString& name : names) {
                if (!dialog.isVisible())
                    return;
                FocusNameField(dialog);
                PressKey(Qt::Key_A, {}, Qt::ControlModifier);
                TypeKeys(name);
                PressReturn();
            }
            if (dialog.isVisible())
                dialog.reject();
        });
    });
}

// Presses `button` of the next message box once it is the active modal window, if one comes
// within `deadline`.
inline void AnswerNextMessageBox(QMessageBox::StandardButton button, QDeadlineTimer deadline = QDeadlineTimer(10000))
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box != nullptr)
        box->button(button)->click();
    else if (!deadline.hasExpired())
        QTimer::singleShot(10, [button, deadline] { AnswerNextMessageBox(button, deadline); });
}
