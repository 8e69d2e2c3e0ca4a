#pragma once
// The about box: the calling program's icon, its product name and subtitle, its version and its
// legal notice, and an OK button. A caption without a close button; only OK and Enter close it.

#include "aboutlib/DialogPrototype.h"

#include <QIcon>
#include <string>

class QLabel;

namespace corvana {

class TAboutDialogInDll : public TDialogPrototype {
public:
    explicit TAboutDialogInDll(QWidget* parent);

    void Setup(const char* modulePath);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnInitDialog();
    QLabel* AddStatic(const char* name, const QRect& place, Qt::Alignment alignment);
    void FitTextRows();

    std::string ModulePath;
    QIcon Icon;
    QLabel* nameText_ = nullptr;
    QLabel* subtitleText_ = nullptr;
    QLabel* versionText_ = nullptr;
    QLabel* legalText_ = nullptr;
};

}  // namespace corvana
