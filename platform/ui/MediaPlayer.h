#pragma once
// The class library's media player control on Qt Multimedia: a row of buttons (Play, Pause, Stop,
// Next, Prev) that drives one clip, shown on a display widget of the caller's choice.

#include "platform/system/File.h"
#include "platform/system/ScreenText.h"

#include <QWidget>

#include <string>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;

namespace platform {

// Qt's default media backend here needs GStreamer plugins that are not installed; its FFmpeg
// backend plays the clips. Sets QT_MEDIA_BACKEND=ffmpeg unless the user chose one; call before
// the application object is made.
void ChooseMediaBackend();

class MediaPlayer : public QWidget {
    Q_OBJECT
public:
    explicit MediaPlayer(QWidget* parent = nullptr);
    ~MediaPlayer() override;

    // The video is shown filling `display`.
    void SetDisplay(QWidget* display);
    // Opens the clip and waits until it is loaded. False, with the reason in `error`, for a
    // file that is missing, not a regular file or not playable.
    bool Open(const std::string& path, ScreenText& error);
    // The clip's source rectangle: right and bottom are the video's width and height (0 x 0
    // without video or before Open).
    QRect DisplayRect() const;

    void Play();
    void Pause();
    void Stop();
    // To the clip's last frame and back to its first, showing it also when stopped.
    void Next();
    void Prev();
    // One frame forward or back, paused.
    void Step();
    void Back();

private:
    qint64 FrameDuration() const;
    void ShowFrames();

    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QVideoWidget* video_ = nullptr;
    // The clip, open for as long as the player plays it: Qt names files in Unicode, which the
    // bytes of a name copied from Windows (code page 932) are not, so the player is given the
    // descriptor's name instead.
    File clip_;
};

}  // namespace platform
