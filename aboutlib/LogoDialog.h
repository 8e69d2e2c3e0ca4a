#pragma once
// The timed logo window shown when the program starts: a stone frame, the logo picture in a
// black disc, two panels, the product name with its subtitle, the version, a two-line notice in
// Japanese (language 17) or English, and the legal notice. It closes when its time runs out, on
// a click or on Enter; Escape leaves it open.

#include "aboutlib/DialogPrototype.h"
#include "aboutlib/StaticText.h"
#include "aboutlib/VersionInfo.h"

#include <QImage>
#include <QTimer>
#include <array>
#include <string>

namespace corvana {

class TLogoDialogInDll : public TDialogPrototype {
public:
    explicit TLogoDialogInDll(QWidget* parent);

    void Setup(const char* modulePath, int displayTime, int language);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Client rectangles as the window system gives them: right and bottom lie outside.
    struct Box {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    void OnInitDialog();
    void LoadPictures();
    void CreateFonts(const std::string& name);
    void PlaceTexts(const VersionTexts& texts, const ProductNameParts& parts);
    void PaintClient(QPainter& painter, const QRect& client) const;
    void Finish();

    std::string ModulePath;
    int DisplayTime = 0;
    bool japaneseNotice_ = false;

    int width_ = 0;
    int height_ = 0;
    QImage logo_;
    QImage frameTile_;
    QImage badge_;
    QImage badgeMask_;
    QFont versionFont_;
    QFont legalFont_;
    QFont noticeFont_;
    QFont nameFont_;
    Box topPanel_;
    Box bottomPanel_;
    int step_ = 0;
    std::array<TStaticText, 6> texts_;
    QTimer timer_;
};

}  // namespace corvana
