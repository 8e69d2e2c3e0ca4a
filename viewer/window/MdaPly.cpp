/*
 * Builds a dialog with a video area above a fixed-height framed button row that holds the media
 * player, and the player draws into the video area. On the first show only, the clip is opened
 * through RunLinkWindowStep: FormShow opens the clip of LinkNo and resizes the window to fit its
 * video plus the button row. The event filter on the button row recentres the player each time the
 * row is resized, and Button1Click opens the clip again. A failed open throws ScreenError with the
 * player's message.
 */
#include "viewer/window/MdaPly.h"

#include "platform/system/PathLookup.h"
#include "platform/ui/MediaPlayer.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/window/LinkWindows.h"

#include <QEvent>
#include <QFrame>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

// A QPointer, so it reads as null once the form is destroyed.
QPointer<TMediaPlayerForm> MediaPlayerForm;

namespace {

constexpr int kControlerPanelHeight = 33;
constexpr int kPlayerWidth = 141;

}  // namespace

TMediaPlayerForm::TMediaPlayerForm(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName("MediaPlayerForm");
    setWindowTitle("MediaPlayerForm");
    setGeometry(280, 135, 470, 322);

    DisplayPanel = new QWidget(this);
    DisplayPanel->setObjectName("DisplayPanel");
    ControlerPanel = new QFrame(this);
    ControlerPanel->setObjectName("ControlerPanel");
    ControlerPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ControlerPanel->setFixedHeight(kControlerPanelHeight);
    // The dialog sees the row's resize events in eventFilter and recentres the player there.
    ControlerPanel->installEventFilter(this);
    Player = new platform::MediaPlayer(ControlerPanel);
    Player->setObjectName("Player");
    // The buttons' captions need more than the design's width in this font: the row grows by
    // what they need and stays centred.
    Player->setGeometry(156, 5, std::max(kPlayerWidth, Player->sizeHint().width()), 20);
    Player->SetDisplay(DisplayPanel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(DisplayPanel, 1);
    layout->addWidget(ControlerPanel);
}

bool TMediaPlayerForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ControlerPanel && event->type() == QEvent::Resize)
        ControlerPanelResize();
    return QDialog::eventFilter(watched, event);
}

void TMediaPlayerForm::ControlerPanelResize()
{
    // Example: a row 470 wide and a player 141 wide put the player at x 164, with the integer
    // division dropping the half pixel.
    Player->move((ControlerPanel->width() - Player->width()) / 2, Player->y());
}

void TMediaPlayerForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // std::exchange returns the old flag, so only the first show opens the clip and sizes the
    // window; showing it again after a hide changes neither.
    if (std::exchange(shown_, true))
        return;
    RunLinkWindowStep([this] { FormShow(); });
}

void TMediaPlayerForm::FormShow()
{
    OpenPlayer();
    const QRect rect = Player->DisplayRect();
    // A clip without video keeps the window's first size.
    if (rect.isEmpty())
        return;
    // A clip narrower than the player's buttons leaves them whole.
    resize(std::max(rect.width(), Player->width()), rect.height() + ControlerPanel->height());
}

void TMediaPlayerForm::Button1Click()
{
    OpenPlayer();
}

void TMediaPlayerForm::OpenPlayer()
{
    std::string linkedPath;
    if (MxrqManager != nullptr)
        MxrqManager->GetLinkFileName(LinkNo, linkedPath);
    platform::ScreenText error;
    if (!Player->Open(platform::FindPathOnDisk(linkedPath), error))
        throw platform::ScreenError(error);
}
