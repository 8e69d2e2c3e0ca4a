#pragma once
// The base of the library's two dialogs: modal, owned by the caller's window, run until one of
// its own commands ends it.

#include <QDialog>

namespace corvana {

class TDialogPrototype : public QDialog {
public:
    TDialogPrototype(QWidget* parent, Qt::WindowFlags flags);

    // Runs the dialog modally until it closes.
    int Show();

    // Escape and a request to close the window come as a cancel, which neither dialog answers.
    void reject() override;
};

}  // namespace corvana
