/*
 * Builds the timed logo window. The constructor sizes the frameless window from dialog units plus
 * the modal frame, adds a clickable frame and a single-shot timer, and both of these end in
 * Finish. Setup records the path, time and language, then runs OnInitDialog. That reads the
 * version texts, loads the pictures, centres the window, derives fonts and panel boxes from the
 * window size, places the six texts and starts the timer. paintEvent draws the client area into an
 * offscreen image through PaintClient and copies it inside a drawn frame. An exception during
 * setup or painting brings up a small modal message box instead.
 */
#include "aboutlib/LogoDialog.h"

#include "aboutlib/DialogUnits.h"
#include "aboutlib/Faces.h"
#include "platform/system/Language.h"
#include "platform/ui/QtStrings.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <functional>

namespace corvana {
namespace {

const QColor kPanelColor(18, 142, 142);
const QColor kDialogFace(240, 240, 240);
// These are QFont weight values: 800 for the version, notice and legal texts, and 700 for the name
// and subtitle.
constexpr int kTextWeight = 800;
constexpr int kNameWeight = 700;
// A product name of 20 bytes or more has its font height derived from its measured width instead
// of the fixed height / 8.
constexpr int kFittedNameLength = 20;
// Only this 124 x 21 corner of the badge and badge mask pictures is drawn.
constexpr int kBadgeWidth = 124;
constexpr int kBadgeHeight = 21;

// The notice under the version line, in the language's own face and size (height / divisor).
struct Notice {
    const char* face;
    int divisor;
    const char* first;
    const char* second;
};

// The English notice is drawn in Arial at height / 15, which is 14 pixels for the 224-pixel
// window.
const Notice kEnglishNotice{"Arial", 15, "Protected by copyright law.", "Unauthorised copying is prohibited."};
// Code page 932: "This program is protected by copyright law." and "Copying or distributing it
// without permission is prohibited."
const Notice kJapaneseNotice{
    "IPAGothic", 19,
    "\x82\xb1\x82\xcc\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80\x82\xcd\x92\x98\x8d\xec\x8c\xa0"
    "\x96\x40\x82\xc5\x95\xdb\x8c\xec\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42",
    "\x96\xb3\x92\x66\x82\xc5\x95\xa1\x90\xbb\x81\x45\x94\x7a\x95\x7a\x82\xb7\x82\xe9\x82\xb1"
    "\x82\xc6\x82\xf0\x8b\xd6\x82\xb6\x82\xdc\x82\xb7\x81\x42"};

// The font of that face whose character cell (ascent + descent) is `cellHeight` pixels, as a
// positive font height asks of the window system.
QFont CellHeightFont(QFont font, int cellHeight, int weight, bool italic)
{
    // The weight is an integer cast straight to QFont::Weight, so any value in Qt's weight range
    // can be passed.
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    // A zero or negative cell height is raised to 1, since a pixel size has to be positive.
    const int height = std::max(cellHeight, 1);
    font.setPixelSize(height);
    const int measured = QFontMetrics(font).height();
    // Pixel size sets the em, not the cell, so the size is scaled by wanted / measured. A 30-pixel
    // cell that measures 36 becomes 30 * 30 / 36 = 25 pixels.
    if (measured > 0)
        font.setPixelSize(std::max(1, height * height / measured));
    return font;
}

QImage LoadPicture(const char* name)
{
    // The pictures come from the compiled-in resources. Converting them to RGB32 makes the raster
    // operations in PaintClient act on opaque pixels; a missing resource gives a null image.
    return QImage(QStringLiteral(":/corvana/") + QString::fromLatin1(name)).convertToFormat(QImage::Format_RGB32);
}

void ShowFault(QWidget* owner)
{
    // The box runs modally over its owner until OK is pressed.
    QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("P 1"), QMessageBox::Ok, owner);
    box.exec();
}

// The black frame over the client area; a click on it closes the logo.
class ClickFrame : public QWidget {
public:
    ClickFrame(QWidget* parent, std::function<void()> onClick) : QWidget(parent), onClick_(std::move(onClick))
    {
        setObjectName(QStringLiteral("logoFrame"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(Qt::black);
        // The rectangle is shrunk by one pixel so the outline falls inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a left-button release inside the frame counts, so pressing and dragging off it does
        // nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onClick_();
    }

private:
    std::function<void()> onClick_;
};

}  // namespace

TLogoDialogInDll::TLogoDialogInDll(QWidget* parent)
    : TDialogPrototype(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("logoDialog"));
    // 319 units give lround(558.25) = 558 plus 6 for the frame, so 564. 116 units give
    // lround(217.5) = 218 plus 6, so 224.
    width_ = DialogUnitsToPixelsX(319) + 2 * kModalFrameWidth;
    height_ = DialogUnitsToPixelsY(116) + 2 * kModalFrameWidth;
    setFixedSize(width_, height_);
    setFont(DialogFont());
    auto* frame = new ClickFrame(this, [this] { Finish(); });
    // The frame lies 1 dialog unit inside the client area. Shifted by the frame width, it becomes
    // (5, 5, 555, 216).
    frame->setGeometry(DialogUnitsToPixels(1, 1, 317, 115).translated(kModalFrameWidth, kModalFrameWidth));
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Finish(); });
}

void TLogoDialogInDll::Setup(const char* modulePath, int displayTime, int language)
{
    ModulePath = modulePath != nullptr ? modulePath : "";
    DisplayTime = displayTime;
    japaneseNotice_ = platform::IsJapanese(language);
    // A failure inside setup shows the message box, but the caller still shows the logo window
    // afterwards.
    try {
        OnInitDialog();
    } catch (...) {
        ShowFault(this);
    }
}

void TLogoDialogInDll::OnInitDialog()
{
    VersionTexts texts;
    // The result is ignored, so the logo window is shown whether or not version information was
    // found.
    ReadVersionInfo(ModulePath, texts);
    const ProductNameParts parts = SplitProductName(texts.productName);
    LoadPictures();

    const QRect screen = QGuiApplication::primaryScreen() != nullptr
                             ? QGuiApplication::primaryScreen()->geometry()
                             : QRect(0, 0, width_, height_);
    // On a 1920 x 1080 screen, the 564 x 224 window moves to (678, 428).
    move(screen.x() + (screen.width() - width_) / 2, screen.y() + (screen.height() - height_) / 2);

    CreateFonts(parts.name);
    // For 564 x 224: the panels start at x 225, the top panel is {225, 10, 549, 89}, the bottom
    // panel is {225, 184, 549, 213}, and step_ = (224 - 40 - 89) / 6 = 15.
    const int panelLeft = static_cast<int>(0.4 * width_);
    topPanel_ = {panelLeft, 10, width_ - 15, static_cast<int>(0.4 * height_)};
    bottomPanel_ = {panelLeft, height_ - 40, width_ - 15, height_ - 11};
    step_ = (height_ - 40 - topPanel_.bottom) / 6;
    PlaceTexts(texts, parts);

    // A negative display time is clamped to 0, so the window closes as soon as the event loop
    // handles the timer.
    timer_.start(std::max(DisplayTime, 0));
}

void TLogoDialogInDll::LoadPictures()
{
    logo_ = LoadPicture("logo.png");
    frameTile_ = LoadPicture("frame_tile.png");
    badge_ = LoadPicture("badge.png");
    badgeMask_ = LoadPicture("badge_mask.png");
}

void TLogoDialogInDll::CreateFonts(const std::string& name)
{
    // The texts in Arial take the dialog's own font (its template's Arial) at their sizes.
    const QFont arial = font();
    const Notice& notice = japaneseNotice_ ? kJapaneseNotice : kEnglishNotice;
    // For a 224-pixel window, the version cell is 224 / 13 = 17 pixels and the legal cell is 224 /
    // 15 = 14 pixels. The Japanese notice gets 224 / 19 = 11.
    versionFont_ = CellHeightFont(arial, height_ / 13, kTextWeight, false);
    legalFont_ = CellHeightFont(arial, height_ / 15, kTextWeight, false);
    noticeFont_ = CellHeightFont(FaceFont(QString::fromLatin1(notice.face)), height_ / notice.divisor, kTextWeight,
                                 false);

    // A short name gets a 224 / 8 = 28 pixel cell.
    int nameHeight = height_ / 8;
    if (name.size() >= kFittedNameLength) {
        // A long name is fitted into the panel by its width in the version font.
        const int target = static_cast<int>(width_ * 0.6 - 20);
        const int nameWidth = QFontMetrics(versionFont_).horizontalAdvance(platform::Cp932ToQString(name));
        // The target is lround-free 564 * 0.6 - 20 = 318. A name 250 pixels wide in the version
        // font gets 224 * 318 / 3750 = 18 pixels. An empty measured width keeps height / 8.
        nameHeight = nameWidth > 0 ? height_ * target / (15 * nameWidth) : height_ / 8;
    }
    // The name and subtitle share this bold italic font.
    nameFont_ = CellHeightFont(arial, nameHeight, kNameWeight, true);
}

void TLogoDialogInDll::PlaceTexts(const VersionTexts& texts, const ProductNameParts& parts)
{
    const Notice& notice = japaneseNotice_ ? kJapaneseNotice : kEnglishNotice;
    const int centre = (topPanel_.left + topPanel_.right) / 2;
    const int bottom = topPanel_.bottom;
    // With bottom 89 and step 15, row(0.5) = 96, row(2.2) = 122, row(3.4) = 140 and row(5) = 164.
    const auto row = [&](double steps) { return static_cast<int>(bottom + steps * step_); };
    using Anchor = TStaticText::Anchor;
    // The binding fixes which slot of texts_ holds which text; PaintClient unpacks the slots in
    // the same order.
    auto& [name, subtitle, version, notice1, notice2, legal] = texts_;
    // Only the name and subtitle have shadows. The name hangs from the panel's left, the subtitle
    // from its right, in the panel's lower half.
    name = {platform::Cp932ToQString(parts.name), true, Anchor::Left, nameFont_, topPanel_.left + 15,
            topPanel_.top + 5, Qt::white};
    subtitle = {platform::Cp932ToQString(parts.subtitle), true, Anchor::Right, nameFont_, topPanel_.right - 15,
                (topPanel_.top + topPanel_.bottom) / 2 + 5, Qt::white};
    version = {platform::Cp932ToQString(texts.versionText), false, Anchor::Centre, versionFont_, centre, row(0.5),
               Qt::black};
    notice1 = {platform::Cp932ToQString(notice.first), false, Anchor::Left, noticeFont_, topPanel_.left + 10,
               row(2.2), Qt::black};
    notice2 = {platform::Cp932ToQString(notice.second), false, Anchor::Left, noticeFont_, topPanel_.left + 10,
               row(3.4), Qt::black};
    legal = {platform::Cp932ToQString(texts.legalText), false, Anchor::Centre, legalFont_, centre, row(5), Qt::black};
}

void TLogoDialogInDll::paintEvent(QPaintEvent*)
{
    try {
        // The client area is the window less the 3-pixel frame on each side, so 558 x 218.
        const QRect client(0, 0, width_ - 2 * kModalFrameWidth, height_ - 2 * kModalFrameWidth);
        // The client is first painted into an RGB32 image so that the raster operations act on
        // plain opaque pixels before the result is copied.
        QImage image(client.size(), QImage::Format_RGB32);
        image.fill(kDialogFace);
        QPainter clientPainter(&image);
        PaintClient(clientPainter, client);
        clientPainter.end();

        QPainter painter(this);
        painter.fillRect(rect(), kDialogFace);
        painter.setPen(Qt::black);
        // The black outer line and white inner line fill two of the three frame pixels; the image
        // starts at the third.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(Qt::white);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
        painter.drawImage(kModalFrameWidth, kModalFrameWidth, image);
    } catch (...) {
        ShowFault(this);
    }
}

void TLogoDialogInDll::PaintClient(QPainter& painter, const QRect& client) const
{
    const int right = client.width();
    const int bottom = client.height();

    // The tiled stone fills the client inside a 1-pixel margin, with a black outline drawn around
    // it.
    painter.fillRect(QRect(1, 1, right - 1, bottom - 2), QBrush(frameTile_));
    painter.setPen(Qt::black);
    painter.drawRect(QRect(1, 1, right - 2, bottom - 3));
    for (const Box& panel : {topPanel_, bottomPanel_})
        painter.fillRect(QRect(panel.left, panel.top, panel.right - panel.left, panel.bottom - panel.top), kPanelColor);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // With bottom 218 this is a 208 x 208 disc at (11, 6), sitting under the logo.
    painter.drawEllipse(QRect(11, 6, bottom + 1 - 11, bottom - 4 - 6));
    painter.setBrush(Qt::NoBrush);

    painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    // The logo is stretched to 218 x 213 and ORed onto the disc, so over black pixels it shows
    // unchanged.
    painter.drawImage(10, 5, logo_.scaled(bottom, bottom - 5, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    const QPoint badgeAt(bottomPanel_.right - 130, bottomPanel_.top + 5);
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    // The mask is ANDed in first to clear the destination where it is dark, then the badge is ORed
    // in. For the 564-pixel window the badge sits at (419, 189).
    painter.drawImage(badgeAt, badgeMask_, QRect(0, 0, kBadgeWidth, kBadgeHeight));
    painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    painter.drawImage(badgeAt, badge_, QRect(0, 0, kBadgeWidth, kBadgeHeight));
    // Normal drawing is restored so the lines and texts are not ORed into the background.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // With bottom 89 and step 15, the rules are at y 116 and 158. They separate the version from
    // the notice, and the notice from the legal text.
    const int firstLine = static_cast<int>(topPanel_.bottom + 1.8 * step_);
    const int secondLine = static_cast<int>(firstLine + 2.8 * step_);
    painter.setPen(Qt::black);
    for (const int y : {firstLine, secondLine})
        painter.drawLine(topPanel_.left + 5, y, topPanel_.right - 6, y);

    const auto& [name, subtitle, version, notice1, notice2, legal] = texts_;
    // The name and subtitle are drawn last, so they sit on top of everything else.
    for (const TStaticText* text : {&notice1, &notice2, &legal, &version, &name, &subtitle})
        text->Draw(painter);
}

void TLogoDialogInDll::keyPressEvent(QKeyEvent* event)
{
    // No button takes Enter here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Finish();
    else
        TDialogPrototype::keyPressEvent(event);
}

void TLogoDialogInDll::Finish()
{
    // The timer is stopped first, so a later timeout cannot end the dialog a second time after a
    // click or Enter.
    timer_.stop();
    done(0);
}

}  // namespace corvana
