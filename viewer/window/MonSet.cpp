/*
 * Shows the gamma test: a striped pattern label with a grey panel over its centre, a slider and
 * two buttons. Each slider change, and each show, turns the bar's position into a gamma, colours
 * the panel with the grey level GreyLevelOfGamma gives for it and writes the gamma into the
 * panel's caption. SetGamma moves the bar with its signals blocked, so the panel is coloured only
 * once the dialog shows. AskMonitorGamma seeds the dialog from the monitor, runs it modally and
 * writes the chosen gamma back only when it ends with mrOk.
 */
#include "viewer/window/MonSet.h"

#include "platform/ui/QtStrings.h"
#include "viewer/imaging/KnMonitorA.h"
#include "viewer/window/DialogForm.h"
#include "viewer/window/FormControls.h"
#include "viewer/window/model/FloatPicture.h"
#include "viewer/window/model/MonitorGamma.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <cstring>

namespace {

constexpr int kPatternSize = 128;

// One bit per pixel, rows alternately white and black: 50 % brightness on any monitor.
QImage StripedPattern()
{
    // Format_Mono packs eight pixels into a byte, and a set bit picks colour-table entry 1, which
    // is white.
    QImage pattern(kPatternSize, kPatternSize, QImage::Format_Mono);
    pattern.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int row = 0; row < kPatternSize; ++row)
        std::memset(pattern.scanLine(row), row % 2 == 0 ? 0xFF : 0x00,
                    static_cast<std::size_t>(pattern.bytesPerLine()));
    return pattern;
}

}  // namespace

TMonsetForm::TMonsetForm(QWidget* owner) : QDialog(owner)
{
    SetUpDialogForm(*this, "MonsetForm", 239, 171);
    setWindowTitle("Gamma setting");

    GammaBar = new QSlider(Qt::Horizontal, this);
    GammaBar->setObjectName("GammaBar");
    GammaBar->setGeometry(8, 136, 128, 30);
    GammaBar->setRange(kGammaBarMin, kGammaBarMax);
    GammaBar->setTickInterval(1);
    GammaBar->setTickPosition(QSlider::TicksAbove);
    GammaBar->setValue(kGammaBarDefault);
    connect(GammaBar, &QSlider::valueChanged, this, [this] { GammaBarChange(); });

    GrayBase = new QLabel(this);
    GrayBase->setObjectName("GrayBase");
    GrayBase->setGeometry(8, 8, kPatternSize, kPatternSize);
    GrayBase->setPixmap(QPixmap::fromImage(StripedPattern()));

    GrayImage = new TPanel(this);
    GrayImage->setObjectName("GrayImage");
    GrayImage->setFrameShape(QFrame::NoFrame);
    // The 64-pixel patch at 40,40 shares its centre with the pattern's, since 40 + 32 = 8 + 64 =
    // 72.
    GrayImage->setGeometry(40, 40, 64, 64);
    GrayImage->setAutoFillBackground(true);
    QPalette silver = GrayImage->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    GrayImage->setPalette(silver);

    SetButton =
        MakeDialogButton(*this, this, "SetButton", platform::Cp932ToQString("\x90\xdd\x92\xe8(&S)"),
                         QRect(152, 16, 73, 25), 0);
    connect(SetButton, &QPushButton::clicked, this, [this] { SetButtonClick(); });
    AbortButton =
        MakeDialogButton(*this, this, "AbortButton", platform::Cp932ToQString("\x96\xdf\x82\xe9(&A)"),
                         QRect(152, 56, 73, 25), 0);
    connect(AbortButton, &QPushButton::clicked, this, [this] { AbortButtonClick(); });

    GammaBar->setFocus();
    // Puts the bar at 1.8's position; gamma_ is read from the bar again when the dialog shows.
    SetGamma(1.8);
}

void TMonsetForm::SetGamma(double gamma)
{
    gamma_ = gamma;
    // Moving the bar from code is no change by the user: the stored gamma stays as given.
    const QSignalBlocker quiet(GammaBar);
    GammaBar->setValue(BarPositionOfGamma(gamma));
}

void TMonsetForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The bar was set from code with its signals blocked, so the panel still has its silver colour
    // until this call. The call also replaces gamma_ with the bar's value.
    GammaBarChange();
}

void TMonsetForm::GammaBarChange()
{
    gamma_ = GammaOfBarPosition(GammaBar->value());
    // The mask keeps only the low byte, so QColor always gets a level from 0 to 255.
    const int level = GreyLevelOfGamma(gamma_) & 0xFF;
    QPalette grey = GrayImage->palette();
    grey.setColor(QPalette::Window, QColor(level, level, level));
    GrayImage->setPalette(grey);
    GrayImage->SetCaption(QString::fromStdString(FormatFloat("0.0", gamma_)));
}

void TMonsetForm::SetButtonClick()
{
    done(mrOk);
}

void TMonsetForm::AbortButtonClick()
{
    done(mrAbort);
}

bool AskMonitorGamma(QWidget* owner, TKnMonitorA& monitor)
{
    TMonsetForm dialog(owner);
    dialog.SetGamma(monitor.GetGamma());
    // Any other result, such as Abort's, leaves the monitor's gamma as it was.
    if (dialog.exec() != mrOk)
        return false;
    monitor.SetGamma(dialog.GetGamma());
    return true;
}
