// The linked picture and media windows: picture choice, size, caption, silent close, damaged
// files; the clip window's size and its error for a missing clip; the box their errors show.
#include "viewer/window/ImgPly.h"
#include "viewer/window/LinkWindows.h"
#include "viewer/window/MdaPly.h"

#include "platform/system/PathText.h"
#include "platform/ui/MediaPlayer.h"
#include "platform/ui/QtStrings.h"
#include "tests/support/MessageBoxLines.h"
#include "tools/BoreholeDocument.h"
#include "tools/ClipSample.h"
#include "tools/DocumentSample.h"
#include "tools/TempFolder.h"
#include "viewer/document/LinkWindowFactory.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/window/model/LinkedPicture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace {

// A front end whose links name files chosen by the test.
class FakeLinks : public TMxrqManager {
public:
    FakeLinks() : TMxrqManager(nullptr) {}
    int GetLinkFileName(int linkNumber, std::string& fileName) const override
    {
        const auto found = files.find(linkNumber);
        if (found == files.end())
            return -1;
        fileName = found->second;
        return 1;
    }
    std::map<int, std::string> files;
};

bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QTest::qWait(10);
    }
    return true;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class LinkWindows : public testing::Test {
protected:
    void SetUp() override
    {
        platform::ChooseMediaBackend();
        previousFactory = InstallLinkWindows();
        previousReporter = InstallLinkErrorReporter(
            [this](const platform::ScreenText& text) { errors.push_back(platform::ToQString(text)); });
    }
    void TearDown() override
    {
        InstallLinkErrorReporter(previousReporter);
        InstallLinkWindowFactory(previousFactory);
    }

    QPointer<TImagePlayerForm> OpenPicture(int linkNumber)
    {
        InstalledLinkWindowFactory()->ShowPictureWindow(nullptr, linkNumber);
        QPointer<TImagePlayerForm> form = ImagePlayerForm;
        QApplication::processEvents();
        return form;
    }

    samplegen::TempFolder folder;
    FakeLinks links;
    std::vector<QString> errors;
    TLinkWindowFactory* previousFactory = nullptr;
    LinkErrorReporter previousReporter;
};

TEST_F(LinkWindows, PictureAtItsOwnSizeWithTheLinkedPathAsCaption)
{
    WriteFile(folder.File("PHOTO.BMP"), samplegen::MakePictureBmp(640, 480));
    links.files[1] = folder.File("photo.tif");
    QPointer<TImagePlayerForm> form = OpenPicture(1);
    ASSERT_TRUE(form);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form->size(), QSize(640, 480));
    EXPECT_EQ(form->windowTitle().toStdString(), folder.File("photo.tif"));
    EXPECT_EQ(form->TheImage->size(), QSize(640, 480));
    EXPECT_EQ(form->TheImage->Picture().size(), QSize(640, 480));
    delete form;
}

// The window stays inside the free area of its screen: a picture that fits keeps its own size
// (the window moves in from the form's place if it must); a larger one is shown whole, stretched
// over a window as large as the area allows in the picture's proportions (to a pixel), and the
// picture itself stays whole. Its bottom right corner, the ramp's bluest and least green
// pixel, shows at the window's bottom right.
TEST_F(LinkWindows, PictureWindowStaysInsideTheScreen)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const int w = room.width();
    const int h = room.height();
    const struct {
        QSize picture;
        bool fits;
    } cases[] = {{{w * 4 / 5, h * 4 / 5}, true}, {{w * 2, h}, false}, {{w * 3 / 4, h * 5 / 2}, false}};
    int link = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture.width());
        const std::string name = "photo" + std::to_string(link) + ".bmp";
        WriteFile(folder.File(name), samplegen::MakePictureBmp(c.picture.width(), c.picture.height()));
        links.files[link] = folder.File(name);
        QPointer<TImagePlayerForm> form = OpenPicture(link++);
        ASSERT_TRUE(form);
        const QRect frame = form->frameGeometry();
        const QSize window = form->size();
        EXPECT_TRUE(room.contains(frame)) << frame.x() << ", " << frame.y() << ", " << frame.width() << " x "
                                          << frame.height();
        if (c.fits) {
            EXPECT_EQ(window, c.picture);
        } else {
            EXPECT_TRUE(frame.width() == w || frame.height() == h);
            const int skew = window.width() * c.picture.height() - window.height() * c.picture.width();
            EXPECT_LT(std::abs(skew), std::max(c.picture.width(), c.picture.height()));
        }
        EXPECT_EQ(form->TheImage->Picture().size(), c.picture);
        const QColor corner = form->TheImage->grab().toImage().pixelColor(window.width() - 1, window.height() - 1);
        EXPECT_NEAR(corner.blue(), 179, 2);
        EXPECT_NEAR(corner.green(), 90, 2);
        delete form;
    }
}

// Where a window's grab differs from its background: the picture's extent.
QRect PictureExtent(const QImage& shown, const QColor& background)
{
    QRect extent;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixelColor(x, y) != background)
                extent |= QRect(x, y, 1, 1);
    return extent;
}

// A picture of a pixel, a line or a column opens a window a user sees and closes: at least
// 160 x 120, as large as the screen's free area allows along the picture's long side. The picture
// stands in it in its own proportions, centred, as large as the window holds it; so it stays when
// the user makes the window larger. The window is not made smaller than that least size.
TEST_F(LinkWindows, TinyOrThinPicturesOpenAWindowAUserSeesAndCloses)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        QSize picture;
        bool wide;
        bool tall;
        QRect shown;  // where a window side fills the room: -1
    } cases[] = {
        {{1, 1}, false, false, {20, 0, 120, 120}},
        {{30000, 20}, true, false, {0, 59, -1, 1}},
        {{20, 30000}, false, true, {79, 0, 1, -1}},
    };
    int link = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.picture.width()) + " x " + std::to_string(c.picture.height()));
        const std::string name = "tiny" + std::to_string(link) + ".bmp";
        WriteFile(folder.File(name), samplegen::MakePictureBmp(c.picture.width(), c.picture.height()));
        links.files[link] = folder.File(name);
        QPointer<TImagePlayerForm> form = OpenPicture(link++);
        ASSERT_TRUE(form);
        EXPECT_TRUE(errors.empty());
        const QRect frame = form->frameGeometry();
        EXPECT_TRUE(room.contains(frame));
        const QSize free = room.size() - (frame.size() - form->size());
        const QSize window(c.wide ? free.width() : 160, c.tall ? free.height() : 120);
        EXPECT_EQ(form->size(), window);
        const QRect shown(c.shown.topLeft(), QSize(c.wide ? window.width() : c.shown.width(),
                                                   c.tall ? window.height() : c.shown.height()));
        const QColor background = form->palette().color(QPalette::Window);
        EXPECT_EQ(PictureExtent(form->grab().toImage(), background), shown);
        form->resize(form->minimumSize() - QSize(50, 50));
        EXPECT_EQ(form->size(), QSize(160, 120));
        delete form;
    }
    // Made twice as large by the user, the pixel stays square.
    WriteFile(folder.File("pixel.bmp"), samplegen::MakePictureBmp(1, 1));
    links.files[link] = folder.File("pixel.bmp");
    QPointer<TImagePlayerForm> form = OpenPicture(link);
    ASSERT_TRUE(form);
    form->resize(320, 240);
    QApplication::processEvents();
    EXPECT_EQ(PictureExtent(form->grab().toImage(), form->palette().color(QPalette::Window)), QRect(40, 0, 240, 240));
    delete form;
}

TEST_F(LinkWindows, JpegPictureWhenNoBitmapLiesBeside)
{
    samplegen::WriteBytes(folder.File("photo.JPG"), samplegen::MakePictureJpeg(320, 200));
    links.files[3] = folder.File("photo.tif");
    QPointer<TImagePlayerForm> form = OpenPicture(3);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->LinkNo, 3);
    EXPECT_EQ(form->size(), QSize(320, 200));
    // Scaled with the window.
    form->resize(240, 150);
    QApplication::processEvents();
    EXPECT_EQ(form->TheImage->size(), QSize(240, 150));
    delete form;
}

// The same BMP file with an info header of `infoSize` bytes: the 40 bytes and zero colour masks.
std::string WithLongerInfoHeader(const std::string& bmp, std::uint32_t infoSize)
{
    std::string longer = bmp.substr(0, 54) + std::string(infoSize - 40, '\0') + bmp.substr(54);
    const auto put32 = [&longer](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            longer[at + i] = static_cast<char>(value >> (8 * i));
    };
    put32(2, static_cast<std::uint32_t>(longer.size()));
    put32(10, static_cast<std::uint8_t>(bmp[10]) + infoSize - 40);
    put32(14, infoSize);
    return longer;
}

// Info headers of 52 and 56 bytes without bit fields, at 24 bits and at 16 bits 5-5-5: the
// picture shows as that of the 40-byte header does, with no error.
TEST_F(LinkWindows, PicturesWithInfoHeadersOf52Or56BytesShow)
{
    int link = 1;
    for (const auto pixels : {samplegen::BmpPixels::Rgb24, samplegen::BmpPixels::Rgb555}) {
        const std::string plain = samplegen::MakePictureBmp(64, 48, pixels);
        WriteFile(folder.File("plain.BMP"), plain);
        links.files[100] = folder.File("plain.BMP");
        QPointer<TImagePlayerForm> plainForm = OpenPicture(100);
        ASSERT_TRUE(plainForm);
        const QImage expected = plainForm->TheImage->grab().toImage();
        delete plainForm;
        for (const std::uint32_t infoSize : {52u, 56u}) {
            SCOPED_TRACE(std::to_string(infoSize) + (pixels == samplegen::BmpPixels::Rgb24 ? ", 24 bits" : ", 5-5-5"));
            const std::string name = "photo" + std::to_string(link) + ".BMP";
            WriteFile(folder.File(name), WithLongerInfoHeader(plain, infoSize));
            links.files[link] = folder.File(name);
            errors.clear();
            QPointer<TImagePlayerForm> form = OpenPicture(link++);
            ASSERT_TRUE(form);
            EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front().toStdString());
            EXPECT_EQ(form->TheImage->Picture().size(), QSize(64, 48));
            EXPECT_EQ(form->TheImage->grab().toImage(), expected);
            delete form;
        }
    }
}

TEST_F(LinkWindows, TwoOpensMakeTwoWindows)
{
    WriteFile(folder.File("photo.bmp"), samplegen::MakePictureBmp(20, 10));
    links.files[1] = folder.File("photo.bmp");
    QPointer<TImagePlayerForm> first = OpenPicture(1);
    QPointer<TImagePlayerForm> second = OpenPicture(1);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.data(), second.data());
    first->close();
    EXPECT_TRUE(WaitFor([&] { return first.isNull(); }));  // frees itself on close
    EXPECT_TRUE(second);
    delete second;
}

TEST_F(LinkWindows, PictureWindowClosesSilentlyWithoutAPicture)
{
    WriteFile(folder.File("photo.png"), "x");
    links.files[1] = folder.File("photo.tif");
    QPointer<TImagePlayerForm> form = OpenPicture(1);
    EXPECT_TRUE(WaitFor([&] { return form.isNull(); }));
    EXPECT_TRUE(errors.empty());
}

// A linked name longer than the system allows (over 255 bytes) or a path over its 4096 bytes: no
// picture can be looked up there, and the window says so as the clip window does for a clip in
// the same place, in the program's language; the window stays open without a picture.
TEST_F(LinkWindows, PictureWithAPathLongerThanTheSystemAllowsCannotBeOpened)
{
    std::string deep = folder.Path();
    while (deep.size() <= 4096)
        deep += "/" + std::string(200, 'd');
    const struct {
        const char* kind;
        std::string path;
    } links_[] = {
        {"name over 255 bytes", folder.File(std::string(300, 'n') + ".TIF")},
        {"path over 4096 bytes", deep + "/photo.TIF"},
    };
    for (const auto& link : links_) {
        // The window library's texts, the same in every language.
        for (const int language : {9, 17}) {
            SCOPED_TRACE(std::string(link.kind) + ", language " + std::to_string(language));
            links.SetLanguageAndUnit(language, 0);
            links.files[1] = link.path;
            errors.clear();
            QPointer<TImagePlayerForm> form = OpenPicture(1);
            QTest::qWait(20);
            ASSERT_TRUE(form);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].toStdString(), "The file " + link.path + " cannot be opened.");
            EXPECT_TRUE(form->TheImage->Picture().isNull());
            delete form;
        }
        errors.clear();
        TMediaPlayerForm clip(nullptr);
        clip.LinkNo = 1;
        clip.show();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].toStdString(), "The file " + link.path + " cannot be opened.");
    }
}

TEST_F(LinkWindows, DamagedOrHugePictureGivesOneMessageAndAnEmptyWindow)
{
    std::string huge = samplegen::MakePictureBmp(4, 4);
    huge[18] = '\xFF';  // width 0x7FFF00FF...
    huge[21] = '\x7F';
    const std::pair<const char*, std::string> files[] = {
        {"bad.JPG", "\xFF\xD8\xFF\xE0 damaged"},
        {"short.BMP", samplegen::MakePictureBmp(64, 64).substr(0, 20)},
        {"huge.BMP", huge},
    };
    int link = 1;
    for (const auto& [name, bytes] : files) {
        WriteFile(folder.File(name), bytes);
        links.files[link] = folder.File(name);
        errors.clear();
        QPointer<TImagePlayerForm> form = OpenPicture(link++);
        ASSERT_TRUE(form) << name;
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_TRUE(errors[0].contains(QString::fromStdString(folder.File(name)))) << errors[0].toStdString();
        EXPECT_TRUE(form->TheImage->Picture().isNull()) << name;
        EXPECT_EQ(form->windowTitle(), "ImagePlayerForm");
        delete form;
    }
}

TEST_F(LinkWindows, MediaWindowTakesTheClipsSizeWithButtonsCentred)
{
    ASSERT_TRUE(samplegen::WriteBytes(folder.File("CLIP.AVI"), samplegen::MakeMjpegAvi()));
    links.files[2] = folder.File("clip.avi");
    TMediaPlayerForm form(nullptr);
    form.LinkNo = 2;
    form.show();
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(form.size(), QSize(320, 240 + 33));
    EXPECT_EQ(form.ControlerPanel->height(), 33);
    EXPECT_EQ(form.windowTitle(), "MediaPlayerForm");
    // The buttons' row: the design's 141 pixels, or what their captions need in this font.
    const int row = form.Player->width();
    EXPECT_GE(row, 141);
    EXPECT_TRUE(WaitFor([&] { return form.Player->x() == (320 - row) / 2; })) << form.Player->x();
    form.resize(501, 273);
    EXPECT_TRUE(WaitFor([&] { return form.Player->x() == (501 - row) / 2; })) << form.Player->x();
}

TEST_F(LinkWindows, MediaWindowForANarrowClipKeepsItsButtonsWhole)
{
    samplegen::ClipOptions narrow;
    narrow.width = 64;
    narrow.height = 48;
    ASSERT_TRUE(samplegen::WriteBytes(folder.File("NARROW.AVI"), samplegen::MakeMjpegAvi(narrow)));
    links.files[2] = folder.File("NARROW.AVI");
    TMediaPlayerForm form(nullptr);
    form.LinkNo = 2;
    form.show();
    EXPECT_TRUE(errors.empty());
    EXPECT_GE(form.Player->width(), 141);
    EXPECT_EQ(form.size(), QSize(form.Player->width(), 48 + 33));
    EXPECT_TRUE(WaitFor([&] { return form.Player->x() == 0; })) << form.Player->x();
}

// Folders and files copied from Windows keep their code page 932 names, many of whose characters
// end in the byte of a backslash: 表 0x95 0x5C, ソ 0x83 0x5C, 能 0x94 0x5C, 十 0x8F 0x5C.
struct ByteNamedLink {
    std::string folder;
    std::string name;
    const char* shownPath;  // the path as the picture window's caption reads
};

const ByteNamedLink kByteNamedLinks[] = {
    {"\x95\x5c\x83\x5c\x92\xb2\x8d\xb8", "\x95\x5c\x8e\x86.BMP", "/表ソ調査/表紙.BMP"},
    {"\x94\x5c", "\x8f\x5c", "/能/十"},
    {"\x8f\x5c/\x83\x5c", "\x94\x5c.jpg", "/十/ソ/能.jpg"},
};

TEST_F(LinkWindows, PictureInFoldersNamedInCodePage932)
{
    int link = 1;
    for (const ByteNamedLink& row : kByteNamedLinks) {
        std::filesystem::create_directories(folder.File(row.folder));
        const std::string linked = folder.File(row.folder + "/" + row.name);
        WriteFile(platform::ChangeFileExt(linked, ".BMP"), samplegen::MakePictureBmp(200, 150));
        links.files[link] = linked;
        QPointer<TImagePlayerForm> form = OpenPicture(link++);
        ASSERT_TRUE(form) << row.shownPath;
        EXPECT_TRUE(errors.empty()) << row.shownPath;
        EXPECT_EQ(form->size(), QSize(200, 150)) << row.shownPath;
        EXPECT_EQ(form->windowTitle(), QString::fromStdString(folder.Path() + row.shownPath));
        delete form;
    }
}

TEST_F(LinkWindows, ClipInAFolderNamedInCodePage932)
{
    const std::string clip = folder.File(kByteNamedLinks[0].folder + "/\x8f\x5c.AVI");
    std::filesystem::create_directories(folder.File(kByteNamedLinks[0].folder));
    ASSERT_TRUE(samplegen::WriteBytes(clip, samplegen::MakeMjpegAvi()));
    links.files[2] = clip;
    TMediaPlayerForm form(nullptr);
    form.LinkNo = 2;
    form.show();
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(form.size(), QSize(320, 240 + 33));
}

// A picture or clip that cannot be shown names its file as the file lists show it, each name
// decoded on its own: a Japanese desktop's folders (UTF-8) and below them names copied from
// Windows (code page 932).
TEST_F(LinkWindows, ErrorsNameTheFileAsTheFileListsShowIt)
{
    const std::vector<std::uint8_t> jpeg = samplegen::MakePictureJpeg(64, 64);
    const struct {
        const char* kind;
        const char* name;
        std::string bytes;  // none: the file is missing
    } failing[] = {
        {"cut JPEG", "SITE.JPG", std::string(jpeg.begin(), jpeg.begin() + 400)},
        {"cut BMP", "SITE.BMP", samplegen::MakePictureBmp(64, 64).substr(0, 100)},
        {"missing clip", "CLIP1.AVI", ""},
        {"unplayable clip", "CLIP2.AVI", "no clip"},
    };
    const struct {
        std::string bytes;
        const char* shown;
    } folders[] = {
        {"ダウンロード/孔", "ダウンロード/孔"},
        {"ダウンロード/\x95\x5c\x83\x5c", "ダウンロード/表ソ"},
    };
    for (const auto& in : folders) {
        std::filesystem::create_directories(folder.File(in.bytes));
        for (const auto& file : failing) {
            const std::string path = folder.File(in.bytes + "/" + file.name);
            if (!file.bytes.empty())
                WriteFile(path, file.bytes);
            links.files[1] = path;
            errors.clear();
            if (std::string(file.name).ends_with(".AVI")) {
                TMediaPlayerForm form(nullptr);
                form.LinkNo = 1;
                form.show();
            } else {
                delete OpenPicture(1).data();
            }
            const QString shown = QString::fromStdString(folder.Path() + "/") + QString::fromUtf8(in.shown) + "/" +
                                  file.name;
            ASSERT_EQ(errors.size(), 1u) << file.kind;
            EXPECT_TRUE(errors[0].contains(shown)) << file.kind << ": " << errors[0].toStdString();
        }
    }
}

// A document whose folder's path is longer than the old platform's 259 characters: its picture
// and its clip are found under their whole paths.
TEST_F(LinkWindows, PictureAndClipInAFolderPastTheOldPathLimit)
{
    const std::string deep = folder.File(std::string(150, 'F') + "/FieldCopyOfBorehole" + std::string(120, 'e'));
    ASSERT_GT(deep.size(), 259u);
    std::filesystem::create_directories(deep);
    tagMoxImageHeader header = DefaultMoxImageHeader();
    header.RecStart = 10.0;
    header.RecEnd = 20.0;
    ASSERT_TRUE(samplegen::WriteBoreholeDocumentFiles(deep, "HOLE1.MOX", header));
    TMxrqManager document(nullptr);
    document.SetImage(deep + "/HOLE1.MOX", header);
    ASSERT_TRUE(document.LoadDocument(deep + "/" + samplegen::kBoreholeDocumentName));
    int pictureLink = 0;
    int clipLink = 0;
    std::string file;
    for (int link = 1; document.GetLinkFileName(link, file) >= 0; ++link) {
        if (file == deep + "/" + samplegen::kBoreholePictureName)
            pictureLink = link;
        if (file == deep + "/" + samplegen::kBoreholeClipName)
            clipLink = link;
    }
    ASSERT_NE(pictureLink, 0);
    ASSERT_NE(clipLink, 0);

    QPointer<TImagePlayerForm> picture = OpenPicture(pictureLink);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->TheImage->Picture().isNull());
    delete picture;
    TMediaPlayerForm clip(nullptr);
    clip.LinkNo = clipLink;
    clip.show();
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_FALSE(clip.Player->DisplayRect().isEmpty());
}

// The frame the clip window shows now; null before the first.
QImage ShownFrame(const TMediaPlayerForm& form)
{
    const auto* video = form.DisplayPanel->findChild<QVideoWidget*>();
    return video != nullptr ? video->videoSink()->videoFrame().toImage() : QImage();
}

// The left edge of the sample clip's light bar in a frame, or -1.
int BarLeft(const QImage& frame)
{
    if (frame.isNull())
        return -1;
    const int y = frame.height() / 2;
    for (int x = 0; x < frame.width(); ++x) {
        const QColor colour = frame.pixelColor(x, y);
        if (colour.red() > 220 && colour.green() > 220 && colour.blue() < 100)
            return x;
    }
    return -1;
}

TEST_F(LinkWindows, NextWhilePausedShowsTheClipsLastFrame)
{
    // Ten frames whose bar stands 16 pixels further right in each: the last at 144.
    ASSERT_TRUE(samplegen::WriteBytes(folder.File("CLIP.AVI"), samplegen::MakeMjpegAvi()));
    links.files[2] = folder.File("CLIP.AVI");
    TMediaPlayerForm form(nullptr);
    form.LinkNo = 2;
    form.show();
    ASSERT_TRUE(errors.empty());
    auto press = [&](const char* name) { form.Player->findChild<QToolButton*>(name)->click(); };
    press("btPause");
    EXPECT_TRUE(WaitFor([&] { return BarLeft(ShownFrame(form)) == 0; })) << BarLeft(ShownFrame(form));
    press("btNext");
    EXPECT_TRUE(WaitFor([&] { return std::abs(BarLeft(ShownFrame(form)) - 144) <= 2; }))
        << BarLeft(ShownFrame(form));
    press("btPrev");
    EXPECT_TRUE(WaitFor([&] { return BarLeft(ShownFrame(form)) == 0; })) << BarLeft(ShownFrame(form));
    // From a stopped player too.
    press("btStop");
    press("btNext");
    EXPECT_TRUE(WaitFor([&] { return std::abs(BarLeft(ShownFrame(form)) - 144) <= 2; }))
        << BarLeft(ShownFrame(form));
    // Enter presses the focused button.
    auto* previous = form.Player->findChild<QToolButton*>("btPrev");
    previous->setFocus(Qt::TabFocusReason);
    QTest::keyClick(previous, Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return BarLeft(ShownFrame(form)) == 0; })) << BarLeft(ShownFrame(form));
}

TEST_F(LinkWindows, MissingClipShowsItsErrorOnceAndTheEmptyWindow)
{
    links.files[1] = folder.File("missing.avi");
    bool closed = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (MediaPlayerForm && MediaPlayerForm->isVisible()) {
            EXPECT_EQ(MediaPlayerForm->size(), QSize(470, 322));
            MediaPlayerForm->close();
            closed = true;
        }
    });
    closer.start(10);
    // Modal: returns once the window has closed.
    InstalledLinkWindowFactory()->ShowMediaWindow(nullptr, 1);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(MediaPlayerForm.isNull());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains("missing.avi"));
}

// The text of the first message box that `open` shows and how many lines it takes. The box is
// closed, and so is every modal window that stays up after it, so that `open` returns.
struct ShownError {
    QString text;
    int lines = 0;
    bool whole = false;
};

ShownError FirstBoxOf(const std::function<void()>& open)
{
    ShownError shown;
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        auto* box = qobject_cast<platform::MessageBoxWindow*>(modal);
        if (seen || box == nullptr) {
            modal->close();
            return;
        }
        seen = true;
        const TextLines lines = LinesOf(*box);
        shown = {box->Text(), lines.lines, lines.whole};
        box->Button(platform::MessageAnswer::Ok)->click();
    });
    poll.start(10);
    open();
    return shown;
}

// An error a little wider than Qt's wrap width, of a picture or a clip in a folder whose name is
// made as long as that takes, shows on one line of the application's box.
TEST_F(LinkWindows, ErrorsOfAPictureOrClipShowOnOneLine)
{
    struct FailingLink {
        const char* kind;
        std::function<void(const std::string& folder)> write;
        std::function<void()> open;
    };
    const FailingLink failing[] = {
        {"damaged picture",
         [](const std::string& path) {
             WriteFile(path + "/short.BMP", samplegen::MakePictureBmp(64, 64).substr(0, 20));
         },
         [this] { delete OpenPicture(1).data(); }},
        {"missing clip", [](const std::string&) {},
         [] { InstalledLinkWindowFactory()->ShowMediaWindow(nullptr, 2); }},
    };
    for (const FailingLink& link : failing) {
        const auto linkIn = [&](const std::string& path) {
            std::filesystem::create_directories(path);
            link.write(path);
            links.files[1] = path + "/short.BMP";
            links.files[2] = path + "/missing.avi";
        };
        // The error of a short folder tells how much longer the folder's name must be.
        errors.clear();
        linkIn(folder.File("a"));
        FirstBoxOf(link.open);
        ASSERT_EQ(errors.size(), 1u) << link.kind;
        const int more = 560 - TextWidth(errors[0]);
        std::string name = "a";
        while (TextWidth(QString::fromStdString(name)) < more)
            name += 'a';
        linkIn(folder.File(name));

        const LinkErrorReporter recorder = InstallLinkErrorReporter({});
        const ShownError shown = FirstBoxOf(link.open);
        InstallLinkErrorReporter(recorder);
        EXPECT_TRUE(shown.text.contains(QString::fromStdString(name))) << link.kind;
        EXPECT_GT(TextWidth(shown.text), 500) << shown.text.toStdString();
        EXPECT_EQ(shown.lines, 1) << shown.text.toStdString();
        EXPECT_TRUE(shown.whole) << shown.text.toStdString();
    }
}

}  // namespace
