/*
 * Builds and runs the go-to-depth dialog. AskDepth makes the dialog, sets the field's range and
 * starting value through SetDepthRange, sets the language, and reads the field only when the
 * dialog ends with OK. The field's Enter key ends the dialog with OK through a queued call, so the
 * value read afterwards is the one the field holds once its own Enter handling is done.
 */
#include "viewer/window/DepthDlg.h"

#include "platform/system/Language.h"
#include "platform/ui/QtStrings.h"
#include "viewer/controls/NumEdit.h"
#include "viewer/window/DialogForm.h"
#include "viewer/window/model/FloatPicture.h"

#include <QLabel>
#include <QPushButton>

TDepthSetDlg::TDepthSetDlg(QWidget* owner) : QDialog(owner)
{
    SetUpDialogForm(*this, "DepthSetDlg", 254, 73);
    setWindowTitle("Depth...");

    Depth = new TNumEdit(this);
    Depth->setObjectName("Depth");
    Depth->setGeometry(8, 8, 121, 20);
    Depth->SetEnterKeyToExit(true);
    Depth->SetEscToExit(true);
    Depth->SetEscToReset(true);
    // A wide range that holds until SetDepthRange narrows it to the image's depths.
    Depth->SetMin(-1e9);
    Depth->SetMax(1e9);
    Depth->SetNumDecimals(3);
    Depth->SetReal(0);
    Depth->OnEnterKey = [this](TCustomEditEx&) { DepthEnterKey(); };

    DepthRangeLabel = new QLabel(this);
    DepthRangeLabel->setObjectName("DepthRangeLabel");
    DepthRangeLabel->move(8, 40);

    BitBtn1 =
        MakeDialogButton(*this, this, "BitBtn1", "OK", QRect(168, 8, 75, 25), mrOk, ButtonKind::Ok);
    CancelButton = MakeDialogButton(*this, this, "CancelButton", "Cancel", QRect(168, 40, 75, 25),
                                    mrCancel, ButtonKind::Cancel);
    Depth->setFocus();
}

void TDepthSetDlg::SetDepthRange(double max, double min, double value)
{
    Depth->SetMax(max);
    Depth->SetMin(min);
    Depth->SetReal(value);
    DepthRangeLabel->setText(
        QString::fromStdString(FormatFloat("0.000m ->", min) + FormatFloat("0.000m", max)));
    DepthRangeLabel->adjustSize();
}

void TDepthSetDlg::SetLanguage(int languageId)
{
    CancelButton->setText(platform::IsJapanese(languageId)
                              ? platform::Cp932ToQString("\xb7\xac\xdd\xbe\xd9(&C)")
                              : QStringLiteral("&Cancel"));
}

void TDepthSetDlg::DepthEnterKey()
{
    // Closes once the field has handed the focus on and read the typed depth.
    QMetaObject::invokeMethod(
        this, [this] { done(mrOk); }, Qt::QueuedConnection);
}

std::optional<double> AskDepth(QWidget* owner, int languageId, double bottom, double top,
                               double current)
{
    TDepthSetDlg dialog(owner);
    // The bottom goes in as the maximum and the top as the minimum. With a top of 12.5 and a
    // bottom of 57.318, the field takes 12.5 to 57.318.
    dialog.SetDepthRange(bottom, top, current);
    dialog.SetLanguage(languageId);
    // Any result but OK counts as cancelling, and that includes closing with the close box.
    if (dialog.exec() != mrOk)
        return std::nullopt;
    return dialog.Depth->Real();
}
