/*
 * Gives the viewer's dialogs a common frame and common buttons. SetUpDialogForm sets a form's
 * name, font, title-bar buttons and fixed size. MakeDialogButton adds buttons that end that form
 * through done() with their modal result.
 */
#include "viewer/window/DialogForm.h"

#include "platform/ui/FormFont.h"
#include "platform/ui/PressOnEnter.h"
#include "platform/ui/StandardIcons.h"

#include <QDialog>
#include <QPushButton>

void SetUpDialogForm(QDialog& form, const char* name, int clientWidth, int clientHeight)
{
    form.setObjectName(name);
    form.setFont(platform::FormFont());
    // Customising the hints leaves only the title, the system menu and the close box, so the
    // dialog has no minimise or maximise button.
    form.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    form.setFixedSize(clientWidth, clientHeight);
}

QPushButton* MakeDialogButton(QDialog& form, QWidget* parent, const char* name,
                              const QString& caption, const QRect& bounds, int modalResult,
                              ButtonKind kind)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(bounds);
    // With auto-default off, a button does not become the default when it takes the focus, so only
    // the OK kind is ever the default.
    button->setAutoDefault(false);
    // With the focus elsewhere the dialog hands Enter to its default button, if it has one.
    platform::PressOnEnter(button);
    if (kind == ButtonKind::Ok) {
        button->setIcon(platform::StandardIcon(QStyle::SP_DialogOkButton));
        button->setDefault(true);
    } else if (kind == ButtonKind::Cancel) {
        button->setIcon(platform::StandardIcon(QStyle::SP_DialogCancelButton));
    }
    // With a result of 0 nothing is connected, and the click is left to the caller.
    if (modalResult != 0)
        QObject::connect(button, &QPushButton::clicked, &form,
                         [&form, modalResult] { form.done(modalResult); });
    return button;
}
