#pragma once
// The media clip window: the video above a row of player buttons, sized to the clip. Shown
// modally by the link that names the clip.

#include <QDialog>
#include <QPointer>

#include <cstdint>

class QFrame;
namespace platform {
class MediaPlayer;
}

class TMediaPlayerForm : public QDialog {
    Q_OBJECT
public:
    explicit TMediaPlayerForm(QWidget* owner);

    // Opens the clip of link LinkNo and sizes the window to its video; a clip that cannot be
    // opened throws, leaving the window at its first size.
    void FormShow();
    // Keeps the player's buttons centred.
    void ControlerPanelResize();
    // Opens the player again.
    void Button1Click();

    QFrame* ControlerPanel = nullptr;
    platform::MediaPlayer* Player = nullptr;
    QWidget* DisplayPanel = nullptr;
    std::int32_t LinkNo = 0;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenPlayer();

    bool shown_ = false;
};

// The newest media window; nothing reads it.
extern QPointer<TMediaPlayerForm> MediaPlayerForm;
