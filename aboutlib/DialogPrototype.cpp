#include "aboutlib/DialogPrototype.h"

namespace corvana {

TDialogPrototype::TDialogPrototype(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setModal(true);
}

void TDialogPrototype::Setup(void* instance, int templateId)
{
    Instance_ = instance;
    TemplateId_ = templateId;
}

int TDialogPrototype::Show()
{
    return exec();
}

}  // namespace corvana
