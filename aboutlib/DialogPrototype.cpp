/*
 * Gives both dialogs modality and makes cancel do nothing, so only their own commands close them.
 */
#include "aboutlib/DialogPrototype.h"

namespace corvana {

TDialogPrototype::TDialogPrototype(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setModal(true);
}

int TDialogPrototype::Show()
{
    return exec();
}

void TDialogPrototype::reject() {}

}  // namespace corvana
