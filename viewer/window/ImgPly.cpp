/*
 * Implements the linked-picture window. A TImagePlayerForm is created with its LinkNo set and then
 * shown. On its first show it runs FormShow through RunLinkWindowStep, which asks the document
 * manager for the linked file name, finds the picture beside it, loads it into the TStretchedImage
 * child, and sizes and places the window for it. When no picture is found the window closes itself
 * after the show; a picture that cannot be loaded throws, and the guarded step reports the error.
 * ImagePlayerForm holds the newest window through a QPointer, which becomes null once that window
 * is deleted.
 */
#include "viewer/window/ImgPly.h"

#include "platform/system/Messages.h"
#include "platform/system/PathLookup.h"
#include "platform/ui/PictureFile.h"
#include "platform/ui/QtStrings.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/window/LinkWindows.h"
#include "viewer/window/model/LinkedPicture.h"

#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <string>

QPointer<TImagePlayerForm> ImagePlayerForm;

namespace {

// A name or path longer than the system allows cannot be looked up at all: no picture is known
// to be missing there.
bool LongerThanTheSystemAllows(const std::string& path)
{
    // The error_code overload does not throw, and only the error kind matters: a missing file
    // reports a different error and yields false, while a path the system rejects as too long
    // yields true.
    std::error_code error;
    static_cast<void>(std::filesystem::status(path, error));
    return error == std::errc::filename_too_long;
}

}  // namespace

TStretchedImage::TStretchedImage(QWidget* parent) : QWidget(parent) {}

void TStretchedImage::SetPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void TStretchedImage::paintEvent(QPaintEvent*)
{
    // Paints nothing at all until a picture has been set.
    if (picture_.isNull())
        return;
    const TPictureArea area =
        PictureAreaInClient({picture_.width(), picture_.height()}, {width(), height()});
    QPainter painter(this);
    // drawImage scales the picture into the computed area; the widget is repainted on each resize,
    // so the picture follows the window's size.
    painter.drawImage(QRect(area.Left, area.Top, area.Width, area.Height), picture_);
}

TImagePlayerForm::TImagePlayerForm(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName("ImagePlayerForm");
    // Closing deletes the window, so no other code may keep a plain pointer to it past its close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("ImagePlayerForm");
    setGeometry(268, 108, 118, 137);
    TheImage = new TStretchedImage(this);
    TheImage->setObjectName("TheImage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TheImage);
}

void TImagePlayerForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // std::exchange returns the old flag, so only the first show loads the picture; later shows,
    // such as a restore after minimising, do nothing.
    if (std::exchange(shown_, true))
        return;
    RunLinkWindowStep([this] { FormShow(); });
}

void TImagePlayerForm::FormShow()
{
    std::string linkedPath;
    if (MxrqManager != nullptr)
        MxrqManager->GetLinkFileName(LinkNo, linkedPath);
    const std::optional<TLinkedPicture> found = FindLinkedPicture(linkedPath);
    if (!found) {
        // Only a path the system refuses as too long is reported as an error; an ordinary missing
        // picture just closes the window.
        const std::string linkedFile = platform::FindPathOnDisk(linkedPath);
        if (LongerThanTheSystemAllows(linkedFile))
            throw platform::ScreenError(platform::FileCannotBeOpenedText(linkedFile));
        // Closed once the show has finished; WA_DeleteOnClose frees the window.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    QImage picture;
    platform::ScreenText error;
    // The error text comes back through `error`, and throwing leaves the window open with no
    // picture for RunLinkWindowStep to report.
    if (!platform::LoadPictureFile(found->Path, found->Format == LinkedPictureFormat::Bitmap, picture, error))
        throw platform::ScreenError(error);
    TheImage->SetPicture(picture);
    PlaceForPicture(picture.size());
    setWindowTitle(platform::PathToQString(linkedPath));
}

TFrameMargins TImagePlayerForm::FrameMargins() const
{
    // Before the window manager has framed this window, its owner's frame is the best guess.
    const QWidget* framed = this;
    // Equal frame and client geometry means no frame is known yet. The margins are returned as
    // left, top, right and bottom: outer (100,80)-(500,600) with client (108,110)-(492,592) gives
    // {8, 30, 8, 8}.
    if (frameGeometry() == geometry() && parentWidget() != nullptr)
        framed = parentWidget()->window();
    const QRect outer = framed->frameGeometry();
    const QRect client = framed->geometry();
    return {client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
            outer.bottom() - client.bottom()};
}

void TImagePlayerForm::PlaceForPicture(const QSize& pictureSize)
{
    const QRect room = screen()->availableGeometry();
    // QRect's right and bottom are the last pixels, so one is added to get exclusive edges: a
    // 1920-wide screen starting at 0 reports right 1919, which is passed as 1920. The current left
    // and top are passed as the place to start from.
    const TClientPlace place = PictureWindowPlace({pictureSize.width(), pictureSize.height()}, FrameMargins(),
                                                  {room.left(), room.top(), room.right() + 1, room.bottom() + 1},
                                                  geometry().left(), geometry().top());
    // Keeps the minimum no larger than the place just computed, so the window can still be given
    // the size PictureWindowPlace chose.
    setMinimumSize(std::min(kLeastPictureClient.width, place.Width),
                   std::min(kLeastPictureClient.height, place.Height));
    setGeometry(place.Left, place.Top, place.Width, place.Height);
}
