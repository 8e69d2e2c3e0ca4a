/*
 * Builds the about box and fills it from the calling program's version information. The
 * constructor lays out an OK button and four plain-text rows in dialog units, then widens rows and
 * the window for the font actually chosen. Setup stores the module path and runs OnInitDialog,
 * which converts the code page 932 version strings into the rows and picks the icon. paintEvent
 * draws that icon over the base painting. Setup has to run before the box is shown, or the rows
 * stay empty and no icon is drawn.
 */
#include "aboutlib/AboutDialog.h"

#include "aboutlib/DialogUnits.h"
#include "aboutlib/Faces.h"
#include "aboutlib/VersionInfo.h"
#include "platform/ui/QtStrings.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace corvana {
namespace {

// The icon is a 32-pixel square whose top-left corner sits 5 pixels in from the window's corner.
constexpr int kIconSize = 32;
constexpr int kIconPosition = 5;

// The program's icon: that of the window the box belongs to, else the application's.
QIcon ProgramIcon(QWidget* parent)
{
    // The parent may be null, and its window may have no icon of its own; both cases fall back to
    // the application icon.
    if (parent != nullptr && !parent->window()->windowIcon().isNull())
        return parent->window()->windowIcon();
    return QApplication::windowIcon();
}

}  // namespace

TAboutDialogInDll::TAboutDialogInDll(QWidget* parent)
    : TDialogPrototype(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("About ..."));
    setFont(DialogFont());
    // 202 units across give lround(353.5) = 354 pixels; 44 units down give lround(82.5) = 83
    // pixels, before FitTextRows adds any growth.
    setFixedSize(DialogUnitsToPixelsX(202), DialogUnitsToPixelsY(44));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(DialogUnitsToPixels(160, 4, 37, 11));
    // As the default button, OK also takes Enter. Since reject does nothing, this button is the
    // only way to close the box.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    nameText_ = AddStatic("nameText", DialogUnitsToPixels(27, 4, 123, 8), Qt::AlignLeft);
    subtitleText_ = AddStatic("subtitleText", DialogUnitsToPixels(34, 14, 121, 8), Qt::AlignRight);
    versionText_ = AddStatic("versionText", DialogUnitsToPixels(2, 23, 195, 8), Qt::AlignHCenter);
    legalText_ = AddStatic("legalText", DialogUnitsToPixels(2, 31, 195, 8), Qt::AlignHCenter);
    // This has to run after every label exists and after the dialog font is set, because it
    // measures each label's own font.
    FitTextRows();
}

// The rows are 8 dialog units high, which a face with a taller line than Arial's (Arial is
// often replaced by such a face) overfills: a row grows to its font's line, the rows below move
// down only as far as they must, and the box grows by as much.
void TAboutDialogInDll::FitTextRows()
{
    int previousBottom = 0;
    int growth = 0;
    for (QLabel* label : {nameText_, subtitleText_, versionText_, legalText_}) {
        QRect place = label->geometry();
        const int designBottom = place.bottom();
        // With 15-pixel rows and a 19-pixel font line, the name row (top 8) ends at 26 instead of
        // 22. The subtitle row, designed at top 26, then moves to 27 and ends at 45 instead of 40,
        // a growth of 5.
        place.moveTop(std::max(place.top(), previousBottom + 1));
        place.setHeight(std::max(place.height(), label->fontMetrics().height()));
        label->setGeometry(place);
        previousBottom = place.bottom();
        growth = std::max(growth, place.bottom() - designBottom);
    }
    // Only the window's height changes. Its width stays fixed, so long text is clipped rather than
    // widening the box.
    setFixedSize(width(), height() + growth);
}

void TAboutDialogInDll::Setup(const char* modulePath)
{
    // A null path is stored as an empty string.
    ModulePath = modulePath != nullptr ? modulePath : "";
    OnInitDialog();
}

void TAboutDialogInDll::OnInitDialog()
{
    VersionTexts texts;
    // If no version information can be read, all four rows stay empty, but the icon is still
    // chosen.
    if (ReadVersionInfo(ModulePath, texts)) {
        const ProductNameParts parts = SplitProductName(texts.productName);
        versionText_->setText(platform::Cp932ToQString(texts.versionText));
        nameText_->setText(platform::Cp932ToQString(parts.name));
        subtitleText_->setText(platform::Cp932ToQString(parts.subtitle));
        legalText_->setText(platform::Cp932ToQString(texts.legalText));
    }
    // The icon is taken once, here, from whatever the parent's window shows at that moment.
    Icon = ProgramIcon(parentWidget());
}

QLabel* TAboutDialogInDll::AddStatic(const char* name, const QRect& place, Qt::Alignment alignment)
{
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text makes product strings that look like markup show literally.
    label->setTextFormat(Qt::PlainText);
    // Top alignment keeps the text at the top of a row that FitTextRows has made taller.
    label->setAlignment(alignment | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

void TAboutDialogInDll::paintEvent(QPaintEvent* event)
{
    // The base painting runs first so the icon lands on top of it.
    TDialogPrototype::paintEvent(event);
    if (Icon.isNull())
        return;
    QPainter painter(this);
    Icon.paint(&painter, QRect(kIconPosition, kIconPosition, kIconSize, kIconSize));
}

}  // namespace corvana
