/*
 * Shows a modal JPEG quality dialog: a slider from 10 to 100 whose value a percent label mirrors,
 * and Ok and Cancel buttons. AskJpegQuality builds the dialog on the stack, publishes it through
 * CmpJpegDlgForm while it runs, seeds the slider with the caller's quality and reads the slider
 * back after exec.
 */
#include "viewer/window/CmpJpegDlg.h"

#include "platform/system/Language.h"
#include "platform/ui/QtStrings.h"
#include "viewer/window/DialogForm.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

// Null except while AskJpegQuality's dialog exists; CurrentDialog sets and clears it.
TCmpJpegDlgForm* CmpJpegDlgForm = nullptr;

namespace {

// Points CmpJpegDlgForm at the dialog for as long as it exists.
class CurrentDialog {
public:
    explicit CurrentDialog(TCmpJpegDlgForm& dialog) { CmpJpegDlgForm = &dialog; }
    ~CurrentDialog() { CmpJpegDlgForm = nullptr; }
    CurrentDialog(const CurrentDialog&) = delete;
    CurrentDialog& operator=(const CurrentDialog&) = delete;
};

}  // namespace

TCmpJpegDlgForm::TCmpJpegDlgForm(QWidget* owner) : QDialog(owner)
{
    SetUpDialogForm(*this, "CmpJpegDlgForm", 357, 82);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle("Jpeg compress dlg");

    ImgCmpLabel = new QLabel(this);
    ImgCmpLabel->setObjectName("ImgCmpLabel");
    ImgCmpLabel->move(48, 8);

    CmpTrackBar = new QSlider(Qt::Horizontal, this);
    CmpTrackBar->setObjectName("CmpTrackBar");
    CmpTrackBar->setGeometry(0, 24, 233, 45);
    CmpTrackBar->setRange(10, 100);
    CmpTrackBar->setSingleStep(1);
    CmpTrackBar->setPageStep(5);
    CmpTrackBar->setTickInterval(5);
    CmpTrackBar->setTickPosition(QSlider::TicksBothSides);
    CmpTrackBar->setValue(75);
    connect(CmpTrackBar, &QSlider::valueChanged, this, [this] { CmpTrackBarChange(); });

    OkButton = MakeDialogButton(*this, this, "OkButton", "&Ok", QRect(272, 8, 75, 25), mrOk);

    // Starts as "75%" by hand, because the slider was set to 75 before the slot was connected, so
    // no change signal filled it.
    CmpRateBox = new QLabel("75%", this);
    CmpRateBox->setObjectName("CmpRateBox");
    CmpRateBox->move(136, 8);

    CancelButton =
        MakeDialogButton(*this, this, "CancelButton", "&Cancel", QRect(272, 48, 75, 25), mrCancel);
    CmpTrackBar->setFocus();
}

void TCmpJpegDlgForm::CmpTrackBarChange()
{
    CmpRateBox->setText(QString::number(CmpTrackBar->value()) + '%');
    CmpRateBox->adjustSize();
}

bool AskJpegQuality(QWidget* owner, int languageId, int& quality)
{
    TCmpJpegDlgForm dialog(owner);
    const CurrentDialog current(dialog);
    dialog.ImgCmpLabel->setText(platform::IsJapanese(languageId)
                                    ? platform::Cp932ToQString("\x95\xdb\x91\xb6\x89\xe6\x8e\xbf")
                                    : QStringLiteral("Image Quality"));
    dialog.ImgCmpLabel->adjustSize();
    // A change fires CmpTrackBarChange and refreshes the label; QSlider clamps a value outside 10
    // to 100, so 5 becomes 10.
    dialog.CmpTrackBar->setValue(quality);
    const int result = dialog.exec();
    // Written back on Cancel too; only the return value tells Ok from Cancel.
    quality = dialog.CmpTrackBar->value();
    return result == mrOk;
}
