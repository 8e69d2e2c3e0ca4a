#include "viewer/window/PropDlg.h"

#include "platform/ui/QtStrings.h"
#include "viewer/window/DialogForm.h"
#include "viewer/window/FormControls.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kClientWidth = 281;
constexpr int kClientHeight = 364;
constexpr int kCaptionColumnWidth = 82;
constexpr int kCaptionWidth = 80;
// Room left beside a caption that needs more than the design's width, so that it does not
// touch the column's line.
constexpr int kCaptionMargin = 4;
constexpr std::size_t kLocalityRow = 2;
constexpr std::size_t kBoringRow = 3;

constexpr int kRowTops[kPropertyRowCount] = {8,   28,  48,  67,  87,  107, 127, 146, 166,
                                             186, 206, 225, 245, 265, 285, 304, 324, 344};

const char* const kCaptionNames[kPropertyRowCount] = {
    "DateLabel",     "TimeLabel",     "LocalityLabel",    "BoringLabel",   "OpNameLabel",
    "DiameterLabel", "RecStartLabel", "RecEndDepth",      "ProbeDirLabel", "ProbeIncLabel",
    "MagDecLabel",   "MagIncLabel",   "DirCtrlModeLabel", "ScanDirLabel",  "ExpandModeLabel",
    "SpanLabel",     "EndPrecLabel",  "PixelLineLabel"};

const char* const kValueNames[kPropertyRowCount] = {
    "moxDate",     "moxTime", "Locality",   "Boring",   "OpName",  "Diameter",
    "RecStart",    "RecEnd",  "ProbeDir",   "ProbeInc", "MagDec",  "MagInc",
    "DirCtrlMode", "ScanDir", "ExpandMode", "Span",     "EncPrec", "PixelLine"};

// Value labels that size themselves to their text; the others keep a fixed width.
bool SizesItself(std::size_t row)
{
    return row < kLocalityRow;
}

int ValueWidth(std::size_t row)
{
    return row == kLocalityRow || row == kBoringRow ? 185 : 100;
}

// The language of the value texts outlives the dialog, as the callers set it before each fill.
int keptLanguage = 0;

// The caption column's bevel: a lowered line along its right edge.
class RightLineBevel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int right = width() - 1;
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(right - 1, 0, right - 1, height());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(right, 0, right, height());
    }
};

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width,
                  Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Header texts come from files: never taken as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setGeometry(left, top, width, label->fontMetrics().height());
    return label;
}

// A hint that shows the text as it is, whatever markup it seems to hold.
QString PlainHint(const QString& text)
{
    return "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

}  // namespace

TPropertyDlg::TPropertyDlg(QWidget* owner) : QDialog(owner)
{
    SetUpDialogForm(*this, "PropertyDlg", kClientWidth, kClientHeight);

    Bevel1 = new RightLineBevel(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setGeometry(0, 0, kCaptionColumnWidth, kClientHeight);
    for (std::size_t row = 0; row < kPropertyRowCount; ++row)
        CaptionLabels[row] =
            MakeLabel(this, kCaptionNames[row], 0, kRowTops[row], kCaptionWidth, Qt::AlignHCenter);

    Panel1 = new TPanel(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setGeometry(kCaptionColumnWidth, 0, kClientWidth - kCaptionColumnWidth, kClientHeight);
    for (std::size_t row = 0; row < kPropertyRowCount; ++row)
        ValueLabels[row] =
            MakeLabel(Panel1, kValueNames[row], 8, kRowTops[row], ValueWidth(row), Qt::AlignLeft);

    BitBtn1 = MakeDialogButton(*this, Panel1, "BitBtn1", "OK", QRect(112, 8, 75, 25), mrOk,
                               ButtonKind::Ok);
}

void TPropertyDlg::SetLanguage(int languageId)
{
    keptLanguage = languageId;
    setWindowTitle(platform::Cp932ToQString(PropertyWindowCaption(languageId)));
    const TPropertyTexts captions = PropertyCaptions(languageId);
    for (std::size_t row = 0; row < kPropertyRowCount; ++row)
        CaptionLabels[row]->setText(platform::Cp932ToQString(captions[row]));
    FitCaptionColumn();
}

void TPropertyDlg::FitCaptionColumn()
{
    int widest = 0;
    for (const QLabel* label : CaptionLabels)
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(label->text()));
    // The design's column unless a caption needs more in this font; the value column and the
    // dialog move and grow by as much.
    const int grow = widest > kCaptionWidth ? widest + kCaptionMargin - kCaptionWidth : 0;
    for (QLabel* label : CaptionLabels)
        label->resize(kCaptionWidth + grow, label->height());
    Bevel1->setGeometry(0, 0, kCaptionColumnWidth + grow, kClientHeight);
    Panel1->move(kCaptionColumnWidth + grow, 0);
    setFixedSize(kClientWidth + grow, kClientHeight);
}

void TPropertyDlg::SetProperty(const tagMoxImageHeader& header)
{
    const TPropertyTexts values = PropertyValues(header, keptLanguage);
    for (std::size_t row = 0; row < kPropertyRowCount; ++row) {
        QLabel* label = ValueLabels[row];
        label->setText(platform::Cp932ToQString(values[row]));
        if (SizesItself(row))
            label->adjustSize();
    }
    for (std::size_t row : {kLocalityRow, kBoringRow})
        ValueLabels[row]->setToolTip(PlainHint(ValueLabels[row]->text()));
}

void ShowImageProperty(QWidget* owner, int languageId, const tagMoxImageHeader& header)
{
    TPropertyDlg dialog(owner);
    dialog.SetLanguage(languageId);
    dialog.SetProperty(header);
    dialog.exec();
}
