/*
 * Wraps QMediaPlayer in a button row that plays one clip at a time. Open keeps the file open in
 * clip_ and gives the player the descriptor's /proc path. It then runs a local event loop until
 * the media is loaded, rejected or ten seconds pass, and on failure releases both the player's
 * source and the file. Frames are seen only after SetDisplay gives the player a video widget.
 * Next, Prev, Step and Back seek by whole frames, whose length is estimated from the frame-rate
 * metadata.
 */
#include "platform/ui/MediaPlayer.h"

#include "platform/system/File.h"
#include "platform/system/Messages.h"
#include "platform/ui/PressOnEnter.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <cstdlib>

namespace platform {

namespace {

// How long Open waits for the backend to read the clip's headers.
constexpr int kOpenTimeoutMilliseconds = 10000;

}  // namespace

void ChooseMediaBackend()
{
    // A backend the user already set is left alone.
    if (std::getenv("QT_MEDIA_BACKEND") == nullptr)
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

MediaPlayer::MediaPlayer(QWidget* parent)
    : QWidget(parent), player_(new QMediaPlayer(this)), audio_(new QAudioOutput(this))
{
    player_->setAudioOutput(audio_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Each entry ties a button's object name and text to the slot its click calls.
    const struct {
        const char* name;
        const char* text;
        void (MediaPlayer::*action)();
    } buttons[] = {
        {"btPlay", "Play", &MediaPlayer::Play}, {"btPause", "Pause", &MediaPlayer::Pause},
        {"btStop", "Stop", &MediaPlayer::Stop}, {"btNext", "Next", &MediaPlayer::Next},
        {"btPrev", "Prev", &MediaPlayer::Prev},
    };
    for (const auto& button : buttons) {
        auto* tool = new QToolButton(this);
        tool->setObjectName(button.name);
        tool->setText(button.text);
        tool->setAutoRaise(false);
        PressOnEnter(tool);
        row->addWidget(tool);
        connect(tool, &QToolButton::clicked, this, button.action);
    }
}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::SetDisplay(QWidget* display)
{
    // A second call replaces the previous video widget rather than adding another.
    delete video_;
    video_ = new QVideoWidget(display);
    // Reuses the display's layout when it has one, so the video fills the display either way.
    auto* layout = display->layout() != nullptr ? display->layout() : new QVBoxLayout(display);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(video_);
    player_->setVideoOutput(video_);
}

bool MediaPlayer::Open(const std::string& path, ScreenText& error)
{
    // The player lets go of the previous clip before clip_ is opened again.
    player_->setSource({});
    if (!clip_.Open(path, FileAccess::Read, FileDisposition::OpenExisting)) {
        error = FileCannotBeOpenedText(path);
        return false;
    }
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    // Loaded and invalid are the final states of loading, and an error also ends the wait.
    const auto settled = [this] {
        const QMediaPlayer::MediaStatus status = player_->mediaStatus();
        return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia ||
               player_->error() != QMediaPlayer::NoError;
    };
    connect(player_, &QMediaPlayer::mediaStatusChanged, &loop, [&] {
        if (settled())
            loop.quit();
    });
    connect(player_, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    player_->setSource(QUrl::fromLocalFile(QString("/proc/self/fd/%1").arg(clip_.Descriptor())));
    // The status may already be final when setSource returns, and then no signal would end the
    // loop, so it is checked first.
    if (!settled()) {
        timeout.start(kOpenTimeoutMilliseconds);
        loop.exec();
    }
    // A timeout leaves the status short of LoadedMedia, so a timeout also ends as a failure here.
    if (player_->mediaStatus() == QMediaPlayer::LoadedMedia && player_->error() == QMediaPlayer::NoError)
        return true;
    const QString reason = player_->errorString();
    // The backend's reason follows after ": " only when it gave one.
    error = ScreenText::FromCp932("The file ") + ScreenText::FromPath(path) + ScreenText::FromCp932(" cannot be played") +
            ScreenText::FromUtf8(reason.isEmpty() ? "" : ": " + reason.toStdString());
    player_->setSource({});
    clip_.Close();
    return false;
}

QRect MediaPlayer::DisplayRect() const
{
    const QList<QMediaMetaData> tracks = player_->videoTracks();
    // Falls back to the first video track's resolution when the media's metadata has none. An
    // invalid size gives an empty rectangle.
    QSize size = player_->metaData().value(QMediaMetaData::Resolution).toSize();
    if (!size.isValid() && !tracks.isEmpty())
        size = tracks.first().value(QMediaMetaData::Resolution).toSize();
    return size.isValid() ? QRect(QPoint(0, 0), size) : QRect();
}

void MediaPlayer::Play() { player_->play(); }
void MediaPlayer::Pause() { player_->pause(); }
void MediaPlayer::Stop() { player_->stop(); }
void MediaPlayer::Next()
{
    // Example: a 10000 ms clip at 25 frames per second has 40 ms frames, so Next seeks to 9960.
    // The max keeps a clip shorter than one frame at 0.
    ShowFrames();
    // The start of the last frame: a seek to the very end shows no frame at all.
    player_->setPosition(std::max<qint64>(0, player_->duration() - FrameDuration()));
}

void MediaPlayer::Prev()
{
    ShowFrames();
    player_->setPosition(0);
}

void MediaPlayer::ShowFrames()
{
    // A stopped player shows no frame; a paused one shows the frame it is sought to.
    if (player_->playbackState() == QMediaPlayer::StoppedState)
        player_->pause();
}

qint64 MediaPlayer::FrameDuration() const
{
    const double rate = player_->metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
    // The division truncates, so 30 frames per second gives 33 ms. Without a frame rate, a 40 ms
    // frame is assumed.
    return rate > 0 ? static_cast<qint64>(1000 / rate) : 40;
}

void MediaPlayer::Step()
{
    player_->pause();
    // Clamped to the clip's end, just as Back clamps at 0.
    player_->setPosition(std::min(player_->duration(), player_->position() + FrameDuration()));
}

void MediaPlayer::Back()
{
    player_->pause();
    player_->setPosition(std::max<qint64>(0, player_->position() - FrameDuration()));
}

}  // namespace platform
