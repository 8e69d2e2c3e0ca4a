#pragma once
// The base of the library's two dialogs: modal, owned by the caller's window, run until closed.

#include <QDialog>

namespace corvana {

class TDialogPrototype : public QDialog {
public:
    TDialogPrototype(QWidget* parent, Qt::WindowFlags flags);

    // Runs the dialog modally until it closes.
    int Show();
};

}  // namespace corvana
