#pragma once
// The base of the library's two modal dialogs: the caller's instance, the parent window and the
// template that the dialog is built from.

#include <QDialog>

namespace corvana {

inline constexpr int kAboutTemplateId = 104;
inline constexpr int kLogoTemplateId = 105;

class TDialogPrototype : public QDialog {
public:
    explicit TDialogPrototype(QWidget* parent, Qt::WindowFlags flags = {});

    void Setup(void* instance, int templateId);
    // Runs the dialog modally until it closes.
    int Show();

    void* Instance() const { return Instance_; }
    int TemplateId() const { return TemplateId_; }

private:
    void* Instance_ = nullptr;
    int TemplateId_ = 0;
};

}  // namespace corvana
