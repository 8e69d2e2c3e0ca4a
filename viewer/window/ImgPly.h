#pragma once
// The linked-picture window: shows the picture beside a linked file at its own size, or smaller
// with its proportions where the screen's free area holds no window that large; never a window
// smaller than a user sees and closes, the picture standing in it in its proportions; scaled
// with the window when the user resizes it. Modeless; frees itself when closed; several may be
// open.

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>

#include "viewer/window/model/LinkedPicture.h"

// The picture, as large as the client area holds it in its proportions, centred.
class TStretchedImage : public QWidget {
    Q_OBJECT
public:
    explicit TStretchedImage(QWidget* parent = nullptr);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

class TImagePlayerForm : public QWidget {
    Q_OBJECT
public:
    explicit TImagePlayerForm(QWidget* owner);

    // Loads the picture of link LinkNo; without one the window closes. A picture that cannot be
    // read throws, leaving the window empty.
    void FormShow();

    TStretchedImage* TheImage = nullptr;
    std::int32_t LinkNo = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFrameMargins FrameMargins() const;
    // Sizes and places the window for a picture of that size.
    void PlaceForPicture(const QSize& pictureSize);

    bool shown_ = false;
};

// The newest picture window; nothing reads it.
extern QPointer<TImagePlayerForm> ImagePlayerForm;
