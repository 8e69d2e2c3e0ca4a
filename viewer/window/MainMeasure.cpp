// Two-point measurement in the flat view (the pointer's depth and azimuth, the clicks that fix a
// pair, the collected pairs and their point file) and the export of the view as a picture.
#include "viewer/window/Main.h"

#include "platform/system/Messages.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Cursor.h"
#include "viewer/window/CmpJpegDlg.h"
#include "viewer/window/FormControls.h"
#include "viewer/window/model/DepthNavigation.h"
#include "viewer/window/render/Export.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

void ShowSaveFailure(const std::string& path, const std::string& reason)
{
    platform::ShowMessage(SaveFailureMessage(path, reason));
}

// A left click on the view's background around the picture; clicks on the picture itself reach
// the background too, and are left to the picture.
class TBackgroundClickWatcher : public QObject {
public:
    TBackgroundClickWatcher(QObject* owner, const QWidget* picture, std::function<void()> onClick)
        : QObject(owner), picture_(picture), onClick_(std::move(onClick))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && !picture_->geometry().contains(mouse->position().toPoint()))
                onClick_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QWidget* picture_;
    std::function<void()> onClick_;
};

}  // namespace

void TMainForm::ConnectMeasureHandlers()
{
    const auto offPaintBox = [this] { pointerOnPaintBox_.reset(); };
    Image->installEventFilter(new TEventWatcher(this, QEvent::Leave, offPaintBox));
    // A click on the background is off the paint box, whatever the pointer last read on it.
    ImageBox->viewport()->installEventFilter(new TBackgroundClickWatcher(this, Image, [this, offPaintBox] {
        offPaintBox();
        ImageClick();
    }));
    connect(Image, &TPaintBox::mouseMoved, this, [this](Qt::KeyboardModifiers, int x, int y) { ImageMouseMove(x, y); });
    connect(Image, &TPaintBox::clicked, this, &TMainForm::ImageClick);
    connect(RetryButton, &QToolButton::clicked, this, &TMainForm::RetryButtonClick);
    connect(AddButton, &QToolButton::clicked, this, &TMainForm::AddButtonClick);
}

void TMainForm::ShowMeasureState()
{
    Loc1->setText(QString::fromStdString(Measure.Loc1Text()));
    Loc2->setText(QString::fromStdString(Measure.Loc2Text()));
    // The labels are placed by hand: they grow with the reading, up to the panel's edge.
    for (QLabel* label : {Loc1, Loc2})
        label->resize(std::max(label->sizeHint().width(), label->minimumWidth()), label->height());
    PlacePanelTexts();
    RetryButton->setEnabled(Measure.RetryEnabled());
    AddButton->setEnabled(Measure.AddEnabled());
    MenuItem("ippAddDirec")->setEnabled(Measure.AddEnabled());
    MenuItem("mfSaveXY")->setEnabled(Measure.SaveEnabled());
}

TPointerGeometry TMainForm::PointerGeometry() const
{
    const TViewLayout& layout = View.Layout;
    return {View.Choices.ViewMode, layout.ImageLeft,    layout.ImageWidth,
            layout.TopMargin,      layout.ViewHeight,   layout.DepthStep,
            layout.PixelsPerStep,  Files.CurrentDepth,  Files.ImageHeader.ExpandMode};
}

std::optional<TPointerReading> TMainForm::PointUnderPointer() const
{
    if (!pointerOnPaintBox_)
        return std::nullopt;
    return ReadPointer(PointerGeometry(), pointerOnPaintBox_->x(), pointerOnPaintBox_->y());
}

void TMainForm::ImageMouseMove(int x, int y)
{
    pointerOnPaintBox_ = QPoint(x, y);
    const auto reading = PointUnderPointer();
    if (!reading)
        return;
    Measure.PointerMoved(*reading);
    ShowMeasureState();
}

void TMainForm::ImageClick()
{
    Measure.Click(Files.ImageOpen, PointUnderPointer());
    ShowMeasureState();
    // A click in the file list may have put another file's header on the panel.
    ShowHeaderInfo(Files.ImageHeader);
    StopClick();
}

void TMainForm::RetryButtonClick()
{
    Measure.Retry();
    ShowMeasureState();
}

void TMainForm::AddButtonClick()
{
    Measure.Add();
    ShowMeasureState();
}

void TMainForm::mfSaveXYClick()
{
    if (const auto path = AskFile(this, XYSaveDialog, {}, {}))
        SavePointData(*path);
}

void TMainForm::SavePointData(const std::string& path)
{
    platform::SetScreenCursor(platform::ScreenCursor::HourGlass);
    const TPointFileResult result = Measure.SavePairs(path);
    ShowMeasureState();
    platform::SetScreenCursor(platform::ScreenCursor::Default);
    if (!result.Saved)
        ShowSaveFailure(path, result.Reason);
}

void TMainForm::mfCutBMPClick()
{
    if (const auto path = AskFile(this, SavePictureDialog1, {}, {}))
        SaveViewImage(*path);
}

void TMainForm::SaveViewImage(const std::string& path)
{
    StopClick();
    platform::SetScreenCursor(platform::ScreenCursor::HourGlass);
    // The whole paint, overlays included, on a picture as large as the view (link buttons
    // beside long labels may widen the paint box, not the view); the overlay hook gets the
    // picture's canvas for this one call only.
    platform::Bitmap picture(std::max(View.Layout.PaintBoxWidth(), 1), std::max(Image->height(), 1),
                             platform::colors::Silver);
    ImagePaint(picture.GetCanvas());
    std::string reason;
    bool saved = true;
    if (ExportFormatFor(path) == ExportFormat::Bitmap) {
        saved = SaveBitmapFile(path, picture.Image(), reason);
    } else {
        int quality = 75;
        platform::SetScreenCursor(platform::ScreenCursor::Default);
        if (!AskJpegQuality(this, Language.LanguageId, quality))
            return;
        platform::SetScreenCursor(platform::ScreenCursor::HourGlass);
        saved = SaveJpegFile(path, picture.Image(), quality, reason);
    }
    platform::SetScreenCursor(platform::ScreenCursor::Default);
    if (!saved)
        ShowSaveFailure(path, reason);
}
