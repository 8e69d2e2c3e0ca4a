// The document's overlays in the main window: only in the flat view with a document, the Option
// menu's switches with their enabling and marks, notation and background, and the link buttons:
// the right window for each, none left from an old document, with Show data off or during auto
// scroll.
#include "MainFormFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/MediaPlayer.h"
#include "platform/ui/QtStrings.h"
#include "tests/support/MixedEncodingFolders.h"
#include "tools/BoreholeDocument.h"
#include "tools/DocumentSample.h"
#include "tools/MoxSample.h"
#include "viewer/document/LinkWindowFactory.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/window/FormControls.h"
#include "viewer/window/ImgPly.h"
#include "viewer/window/LinkWindows.h"
#include "viewer/window/MdaPly.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

namespace {

// 3 m of borehole from 5 m at 1 mm a line, with the demo document, its picture and its clip.
samplegen::MoxSampleOptions BoreholeImage()
{
    // Only topDepth and lineCount are set; every other option keeps the sample's default.
    samplegen::MoxSampleOptions options;
    options.topDepth = 5.0;
    options.lineCount = 3000;
    return options;
}

// The view's paint; the paint box may reach further right, where a link button lies.
QImage PaintView(TMainForm& form)
{
    // The bitmap spans PaintBoxWidth and is prefilled silver, so pixels the paint leaves untouched
    // compare as a fixed color.
    platform::Bitmap bitmap(form.View.Layout.PaintBoxWidth(), form.Image->height(), platform::colors::Silver);
    form.ImagePaint(bitmap.GetCanvas());
    // The buttons a draw asks for are placed once the paint is over.
    QApplication::processEvents();
    // copy() returns an image that shares no data with the bitmap, which ends with this function.
    return bitmap.Image().copy();
}

std::vector<QToolButton*> ButtonsOnTheView(TMainForm& form)
{
    std::vector<QToolButton*> buttons;
    // findChildren searches the whole viewport tree. Only tool buttons whose object name starts
    // with NoDE count as link buttons.
    for (QToolButton* button : form.ImageBox->viewport()->findChildren<QToolButton*>())
        if (button->objectName().startsWith("NoDE"))
            buttons.push_back(button);
    return buttons;
}

// The view's button of the demo borehole's picture link, or none.
QToolButton* PictureButton(TMainForm& form)
{
    for (QToolButton* button : ButtonsOnTheView(form)) {
        std::string file;
        // The button's Tag plus one is the link number that GetLinkFileName takes.
        MxrqManager->GetLinkFileName(button->property("Tag").toInt() + 1, file);
        if (QString::fromStdString(file).endsWith(samplegen::kBoreholePictureName))
            return button;
    }
    return nullptr;
}

// The picture window that the view's picture button opens; null when there is none.
TImagePlayerForm* OpenPictureWindow(TMainForm& form)
{
    // Painting first lets the draw ask for its buttons, so the lookup below can find them.
    PaintView(form);
    QToolButton* pictureButton = PictureButton(form);
    if (pictureButton == nullptr)
        return nullptr;
    // The click goes through the installed link window factory. processEvents lets the window
    // appear before ImagePlayerForm is read, and data() is null when no window exists.
    pictureButton->click();
    QApplication::processEvents();
    return ImagePlayerForm.data();
}

// The next file dialog to open chooses `path`.
void ChooseInNextFileDialog(const std::string& path)
{
    // The zero-delay timer runs once an event loop next turns, which includes the modal file
    // dialog's own loop after the caller opens it.
    QTimer::singleShot(0, [path] {
        // The poll keeps a shared pointer to itself so each retry can schedule the same function
        // again. It retries every 10 ms until a file dialog is the active modal widget.
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [path, poll] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialog->selectFile(QString::fromStdString(path));
                static_cast<QDialog*>(dialog)->accept();
            } else {
                QTimer::singleShot(10, *poll);
            }
        };
        (*poll)();
    });
}

// Records the link number each factory call receives instead of opening a window, so a button's
// routing can be checked without any window.
class RecordingFactory : public TLinkWindowFactory {
public:
    void ShowPictureWindow(TMainForm*, int linkNumber) override { pictures.push_back(linkNumber); }
    void ShowMediaWindow(TMainForm*, int linkNumber) override { clips.push_back(linkNumber); }
    std::vector<int> pictures;
    std::vector<int> clips;
};

class MainOverlaysTest : public MainFormTest {
protected:
    // Writes HOLE1.MOX into the program folder. Unless withDocument is false, it also writes the
    // demo document files beside it, with a header record built from the same options.
    std::string WriteBorehole(bool withDocument = true)
    {
        const samplegen::MoxSampleOptions options = BoreholeImage();
        const std::string folder = programFolder.path().toStdString();
        const std::string path = folder + "/HOLE1.MOX";
        EXPECT_TRUE(samplegen::WriteMoxSample(path, options));
        if (withDocument) {
            EXPECT_TRUE(samplegen::WriteBoreholeDocumentFiles(folder, "HOLE1.MOX",
                                                              samplegen::SampleHeaderRecord(options)));
        }
        return path;
    }

    // Resizes and shows the form before opening the file. The path check confirms the open was
    // accepted.
    std::unique_ptr<TMainForm> OpenedForm(bool withDocument = true)
    {
        const std::string path = WriteBorehole(withDocument);
        auto form = MakeForm();
        form->resize(900, 800);
        ShowAndSettle(*form);
        form->OpenImageFile(path);
        EXPECT_EQ(form->Files.ImagePath, path);
        return form;
    }

    static void Trigger(TMainForm& form, const char* name) { form.MenuItem(name)->trigger(); }
};

TEST_F(MainOverlaysTest, OverlaysOnlyInTheFlatViewWithADocument)
{
    const auto form = OpenedForm();
    ASSERT_TRUE(MxrqManager->DocumentLoaded);
    const QImage shown = PaintView(*form);
    // moShowData toggles: the first trigger turns the overlays off, the second turns them back on.
    Trigger(*form, "moShowData");
    const QImage hidden = PaintView(*form);
    EXPECT_NE(shown, hidden) << "the document's labels and leaders are drawn in the flat view";
    Trigger(*form, "moShowData");
    PaintView(*form);
    // Buttons appear only after a paint, hence the paint before the check.
    EXPECT_FALSE(ButtonsOnTheView(*form).empty());

    Trigger(*form, "mvOuterMode");
    ASSERT_EQ(form->View.Choices.ViewMode, 1);
    const QImage outerShown = PaintView(*form);
    // In the cylinder view (ViewMode 1) no link buttons are placed, and toggling Show data leaves
    // the paint unchanged.
    EXPECT_TRUE(ButtonsOnTheView(*form).empty());
    Trigger(*form, "moShowData");
    EXPECT_EQ(outerShown, PaintView(*form)) << "no overlays on the cylinder";
}

TEST_F(MainOverlaysTest, NoOverlaysWithoutADocument)
{
    const auto form = OpenedForm(false);
    ASSERT_FALSE(MxrqManager->DocumentLoaded);
    const QImage shown = PaintView(*form);
    EXPECT_TRUE(ButtonsOnTheView(*form).empty());
    Trigger(*form, "moShowData");
    // Without a document, Show data changes nothing in the paint.
    EXPECT_EQ(shown, PaintView(*form));
}

TEST_F(MainOverlaysTest, ShowDataGreysTheDetailSwitchesAndRestoresThem)
{
    const auto form = OpenedForm();
    const auto checked = [&](const char* name) { return form->MenuItem(name)->isChecked(); };
    const auto enabled = [&](const char* name) { return form->MenuItem(name)->isEnabled(); };
    EXPECT_TRUE(checked("moShowData"));
    EXPECT_TRUE(checked("moShowWidth"));
    EXPECT_FALSE(checked("moShowCuttingLine"));
    EXPECT_TRUE(checked("moShowComment"));

    // Cutting line is turned on and width off, so the restore below can be told apart from the
    // defaults.
    Trigger(*form, "moShowCuttingLine");
    Trigger(*form, "moShowWidth");
    EXPECT_TRUE(form->Overlays.Switches.ShowCuttingLine());
    EXPECT_FALSE(form->Overlays.Switches.ShowWidth());
    EXPECT_TRUE(checked("moShowCuttingLine"));
    EXPECT_FALSE(checked("moShowWidth"));

    Trigger(*form, "moShowData");
    EXPECT_FALSE(checked("moShowData"));
    for (const char* name : {"moShowWidth", "moShowCuttingLine", "moShowComment"})
        EXPECT_FALSE(enabled(name)) << name;
    // While Show data is off, these switches report false even though their marks stay set.
    EXPECT_FALSE(form->Overlays.Switches.ShowCuttingLine());
    EXPECT_FALSE(form->Overlays.Switches.ShowComment());
    // The marks keep the choice while the items are greyed.
    EXPECT_TRUE(checked("moShowCuttingLine"));
    EXPECT_TRUE(checked("moShowComment"));

    Trigger(*form, "moShowData");
    EXPECT_TRUE(checked("moShowData"));
    for (const char* name : {"moShowWidth", "moShowCuttingLine", "moShowComment"})
        EXPECT_TRUE(enabled(name)) << name;
    // Turning Show data back on restores each switch from its mark, so width stays off as chosen
    // earlier.
    EXPECT_TRUE(form->Overlays.Switches.ShowCuttingLine());
    EXPECT_FALSE(form->Overlays.Switches.ShowWidth());
    EXPECT_TRUE(form->Overlays.Switches.ShowComment());
}

TEST_F(MainOverlaysTest, NotationAndBackgroundFollowTheirItems)
{
    const auto form = OpenedForm();
    struct Case {
        const char* item;
        int notation;
    };
    // The cases end on modStrikeDip, so the grey paint below is taken with that notation chosen.
    for (const Case& c : {Case{"modDirDip", 6}, Case{"modSKB", 7}, Case{"modStrikeDip", 5}}) {
        Trigger(*form, c.item);
        EXPECT_EQ(form->Overlays.Notation, c.notation) << c.item;
        for (const char* name : {"modStrikeDip", "modDirDip", "modSKB"})
            EXPECT_EQ(form->MenuItem(name)->isChecked(), std::string(name) == c.item) << c.item << " " << name;
    }
    // This default-background paint is the reference that returning to grey must reproduce
    // exactly.
    const QImage grey = PaintView(*form);
    Trigger(*form, "mobBlack");
    EXPECT_EQ(form->Overlays.BackgroundChoice, 2);
    EXPECT_EQ(form->ViewState().Background, platform::colors::Black);
    EXPECT_TRUE(form->ViewState().BlackBackground);
    EXPECT_TRUE(form->MenuItem("mobBlack")->isChecked());
    EXPECT_FALSE(form->MenuItem("mobGray")->isChecked());
    EXPECT_EQ(TMainForm::Tag(form->MenuItem("moBackGroundColor")), 2);
    const QImage black = PaintView(*form);
    // Pixel (2, 2) lies in the background, which the chosen color fills.
    EXPECT_EQ(black.pixel(2, 2), qRgb(0, 0, 0));
    // The scale's labels turn white on black.
    const QRect scale(0, 0, form->View.Layout.ImageLeft - 5, form->Image->height());
    bool whiteText = false;
    // The scan stops at the first pure white pixel found.
    for (int y = scale.top(); y < scale.bottom() && !whiteText; ++y)
        for (int x = scale.left(); x < scale.right() && !whiteText; ++x)
            whiteText = black.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(whiteText);
    Trigger(*form, "mobWhite");
    EXPECT_EQ(PaintView(*form).pixel(2, 2), qRgb(255, 255, 255));
    Trigger(*form, "mobGray");
    EXPECT_EQ(PaintView(*form), grey);
}

TEST_F(MainOverlaysTest, LinkButtonsOpenTheirOwnLinks)
{
    RecordingFactory factory;
    // The recording factory replaces the installed one; the previous factory is put back at the
    // end.
    TLinkWindowFactory* previous = InstallLinkWindowFactory(&factory);
    const auto form = OpenedForm();
    // At 1/5 the view reaches the clip links further down.
    Trigger(*form, "N151");
    PaintView(*form);
    const auto buttons = ButtonsOnTheView(*form);
    ASSERT_GE(buttons.size(), 2u);
    int pictureButtons = 0;
    int clipButtons = 0;
    for (QToolButton* button : buttons) {
        // Each link button is 15 by 15 pixels, and its object name ends in x followed by its Tag.
        EXPECT_EQ(button->size(), QSize(15, 15));
        const int link = button->property("Tag").toInt();
        EXPECT_TRUE(button->objectName().endsWith(QString("x%1").arg(link))) << button->objectName().toStdString();
        // Both records are cleared, so the check after the click sees only this button's call.
        factory.pictures.clear();
        factory.clips.clear();
        button->click();
        std::string file;
        // A result of 0 or more is required before the file name is used.
        ASSERT_GE(MxrqManager->GetLinkFileName(link + 1, file), 0);
        // Picture links must reach ShowPictureWindow and every other link ShowMediaWindow, each
        // with Tag + 1.
        if (QString::fromStdString(file).endsWith(samplegen::kBoreholePictureName)) {
            EXPECT_EQ(factory.pictures, std::vector<int>{link + 1});
            ++pictureButtons;
        } else {
            EXPECT_EQ(factory.clips, std::vector<int>{link + 1}) << file;
            ++clipButtons;
        }
    }
    EXPECT_GT(pictureButtons, 0);
    EXPECT_GT(clipButtons, 0);
    InstallLinkWindowFactory(previous);
}

TEST_F(MainOverlaysTest, PictureLinkOpensThePictureWindow)
{
    // InstallLinkWindows puts in the factory that opens real windows and returns the one it
    // replaced.
    TLinkWindowFactory* previous = InstallLinkWindows();
    const auto form = OpenedForm();
    TImagePlayerForm* window = OpenPictureWindow(*form);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowTitle().endsWith(samplegen::kBoreholePictureName));
    // A width over 15 shows the window has its own size, not a link button's.
    EXPECT_GT(window->width(), 15);
    window->close();
    InstallLinkWindowFactory(previous);
}

// A borehole copied from Windows (地表調査/表ソ/能十.MOX, code page 932) into a Japanese desktop's
// own folder (ダウンロード, UTF-8): each title reads every name as the folder list does.
TEST_F(MainOverlaysTest, TitlesReadFoldersOfBothEncodingsNameByName)
{
    namespace fs = std::filesystem;
    // Deep is the innermost folder the borehole is written into, and Shown gives the text expected
    // in titles for a path under the program folder.
    const MixedEncodingFolders folders(programFolder.path().toStdString());
    const std::string& folder = folders.Deep;
    // The image's base name is kept as raw bytes and goes into every path unchanged.
    const std::string able = "\x94\x5c\x8f\x5c";
    const QString shownFolder = folders.Shown("地表調査/表ソ");
    const samplegen::MoxSampleOptions options = BoreholeImage();
    ASSERT_TRUE(samplegen::WriteMoxSample(folder + "/" + able + ".MOX", options));
    ASSERT_TRUE(samplegen::WriteBoreholeDocumentFiles(folder, able + ".MOX", samplegen::SampleHeaderRecord(options)));
    // The document is renamed to the image's base name with an MXE extension, so it is found as
    // that image's document.
    fs::rename(folder + "/" + samplegen::kBoreholeDocumentName, folder + "/" + able + ".MXE");

    TLinkWindowFactory* previous = InstallLinkWindows();
    auto form = MakeForm();
    form->resize(900, 800);
    ShowAndSettle(*form);
    form->OpenImageFile(folder + "/" + able + ".MOX");
    // The title is "[scale] - " followed by the folders and file name, each readable.
    EXPECT_EQ(form->windowTitle(), "[scale] - " + shownFolder + QString::fromUtf8("/能十.MOX"));
    TImagePlayerForm* window = OpenPictureWindow(*form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), shownFolder + "/" + samplegen::kBoreholePictureName);
    window->close();
    form.reset();
    InstallLinkWindowFactory(previous);
}

// Folders and files copied from Windows keep their code page 932 names; 表 (0x95 0x5C),
// ソ (0x83 0x5C), 能 (0x94 0x5C) and 十 (0x8F 0x5C) end in the byte of a backslash. The demo
// borehole as ソ.MOX in 表ソ調査, its picture linked as %MXEDIR%\表紙.JPG and its clip as 能\十.AVI.
TEST_F(MainOverlaysTest, LinksOfADocumentInAFolderNamedInCodePage932)
{
    namespace fs = std::filesystem;
    const std::string folder = programFolder.path().toStdString() + "/\x95\x5c\x83\x5c\x92\xb2\x8d\xb8";
    const std::string image = folder + "/\x83\x5c.MOX";
    const std::string picture = folder + "/\x95\x5c\x8e\x86.JPG";
    const std::string clip = folder + "/\x94\x5c/\x8f\x5c.AVI";
    fs::create_directories(folder + "/\x94\x5c");
    const samplegen::MoxSampleOptions options = BoreholeImage();
    ASSERT_TRUE(samplegen::WriteMoxSample(image, options));
    ASSERT_TRUE(samplegen::WriteBoreholeDocumentFiles(folder, "\x83\x5c.MOX", samplegen::SampleHeaderRecord(options)));
    fs::rename(folder + "/" + samplegen::kBoreholePictureName, picture);
    fs::rename(folder + "/" + samplegen::kBoreholeClipName, clip);
    // The document text is generated again so its link lines can be rewritten to the renamed
    // files.
    std::string text = samplegen::MakeBoreholeDocument("\x83\x5c.MOX", samplegen::SampleHeaderRecord(options));
    const auto relink = [&](const std::string& from, const std::string& to) {
        // Each search resumes after the inserted text, so a replacement that contains the pattern
        // is not replaced again.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    // The picture link keeps its %MXEDIR% prefix. The clip link loses it, with a backslash between
    // the byte-named folder and the file.
    relink(std::string("Mxw, %MXEDIR%\\") + samplegen::kBoreholePictureName, "Mxw, %MXEDIR%\\\x95\x5c\x8e\x86.JPG");
    relink(std::string("Mov, %MXEDIR%\\") + samplegen::kBoreholeClipName, "Mov, \x94\x5c\\\x8f\x5c.AVI");
    ASSERT_TRUE(samplegen::WriteSampleFile(folder + "/\x83\x5c.MXE", text));
    // The generated document is removed, so only the renamed one can be picked up.
    fs::remove(folder + "/" + samplegen::kBoreholeDocumentName);

    // A media backend is chosen before any clip window can open.
    platform::ChooseMediaBackend();
    TLinkWindowFactory* previous = InstallLinkWindows();
    std::vector<QString> errors;
    // Link errors are collected instead of reported, so the test can require that none occurred.
    // The previous reporter is put back at the end.
    const LinkErrorReporter previousReporter =
        InstallLinkErrorReporter(
            [&](const platform::ScreenText& error) { errors.push_back(platform::ToQString(error)); });
    auto form = MakeForm();
    form->resize(900, 800);
    ShowAndSettle(*form);
    form->OpenImageFile(image);
    // The document found must be the one beside the image, with the same raw-byte base name.
    ASSERT_EQ(MxrqManager->DocumentPath, folder + "/\x83\x5c.MXE");
    bool labelled = false;
    tagImageComment comment;
    // Comments are numbered from 1 and the loop ends when GetComment fails. One comment must carry
    // the picture label with the raw-byte name.
    for (std::size_t index = 1; MxrqManager->GetComment(index, comment); ++index)
        labelled = labelled || std::string(comment.CommentText) == "MXW:\x95\x5c\x8e\x86.JPG";
    EXPECT_TRUE(labelled);

    // At 1/5 the view reaches the clip links further down.
    Trigger(*form, "N151");
    PaintView(*form);
    int pictures = 0;
    int clips = 0;
    for (QToolButton* button : ButtonsOnTheView(*form)) {
        std::string file;
        ASSERT_GE(MxrqManager->GetLinkFileName(button->property("Tag").toInt() + 1, file), 0);
        if (file == picture) {
            ++pictures;
            button->click();
            QApplication::processEvents();
            ASSERT_FALSE(ImagePlayerForm.isNull());
            EXPECT_EQ(ImagePlayerForm->windowTitle(), platform::PathToQString(picture));
            EXPECT_EQ(ImagePlayerForm->size(), QSize(640, 480));
            ImagePlayerForm->close();
            continue;
        }
        ASSERT_EQ(file, clip);
        ++clips;
        // Modal: the click returns once the window has closed, as soon as it shows the clip at
        // its size (or after a while without).
        QTimer closer;
        QElapsedTimer waited;
        waited.start();
        bool shown = false;
        // Every 10 ms the timer checks the media window. Once it is visible at 320 by 273 it is
        // closed, or after 10 s whatever its size.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!MediaPlayerForm || !MediaPlayerForm->isVisible())
                return;
            shown = MediaPlayerForm->size() == QSize(320, 240 + 33);
            if (shown || waited.elapsed() > 10000)
                MediaPlayerForm->close();
        });
        closer.start(10);
        // click() blocks inside the modal window's loop, where the closer timer still fires.
        button->click();
        EXPECT_TRUE(shown);
    }
    EXPECT_GT(pictures, 0);
    EXPECT_GT(clips, 0);
    // gtest evaluates the streamed message only on failure, so front() is read only when errors is
    // not empty.
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    InstallLinkErrorReporter(previousReporter);
    InstallLinkWindowFactory(previous);
}

TEST_F(MainOverlaysTest, NoStaleButtonsAfterShowDataOrAutoScroll)
{
    const auto form = OpenedForm();
    PaintView(*form);
    ASSERT_FALSE(ButtonsOnTheView(*form).empty());

    Trigger(*form, "moShowData");
    // Turning Show data off removes the buttons at once, before any paint.
    EXPECT_TRUE(ButtonsOnTheView(*form).empty());
    PaintView(*form);
    EXPECT_TRUE(ButtonsOnTheView(*form).empty());
    Trigger(*form, "moShowData");
    PaintView(*form);
    const std::size_t count = ButtonsOnTheView(*form).size();
    EXPECT_GT(count, 0u);
    // A repaint without a strip read keeps the same buttons.
    PaintView(*form);
    EXPECT_EQ(ButtonsOnTheView(*form).size(), count);

    Trigger(*form, "mvAutoScroll");
    // Starting auto scroll removes the buttons, and paints during the scroll place none.
    ASSERT_TRUE(form->Motion.Scroll.AutoScrollOn);
    EXPECT_TRUE(ButtonsOnTheView(*form).empty());
    PaintView(*form);
    EXPECT_TRUE(ButtonsOnTheView(*form).empty());
    // After the stop, the static view is read again and its paint brings back the same number of
    // buttons.
    form->StopClick();
    PaintView(*form);
    EXPECT_EQ(ButtonsOnTheView(*form).size(), count);
}

// Counts the link buttons shown or hidden: showing a widget waits on the display.
class ShowsAndHides : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The bool adds as 0 or 1. Returning false passes every event on to the button.
        count += event->type() == QEvent::Show || event->type() == QEvent::Hide;
        return false;
    }
    int count = 0;
};

// A strip read that leaves the overlays where they were (a brighter picture) places the buttons
// again where they stand: they move, none is hidden and shown again.
TEST_F(MainOverlaysTest, ButtonsPlacedAgainMoveWithoutBeingShownAgain)
{
    const auto form = OpenedForm();
    PaintView(*form);
    const std::vector<QToolButton*> before = ButtonsOnTheView(*form);
    ASSERT_FALSE(before.empty());
    ShowsAndHides watcher;
    // The filter sits on the old buttons, so hiding and reshowing any of them would raise the
    // count.
    for (QToolButton* button : before)
        button->installEventFilter(&watcher);
    Trigger(*form, "mvbBrightness");
    // StripReread confirms that the brightness change reread the strip, the case in which buttons
    // are placed again.
    ASSERT_TRUE(form->Overlays.StripReread);
    PaintView(*form);
    const std::vector<QToolButton*> after = ButtonsOnTheView(*form);
    EXPECT_EQ(after.size(), before.size());
    for (QToolButton* button : after)
        EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(watcher.count, 0);
}

TEST_F(MainOverlaysTest, OpenDataFileReplacesTheButtons)
{
    const auto form = OpenedForm();
    PaintView(*form);
    ASSERT_FALSE(ButtonsOnTheView(*form).empty());

    // A document without links for the same image.
    samplegen::DocumentSampleOptions options;
    options.imageFileName = "HOLE1.MOX";
    options.startDepth = 5.0;
    options.endDepth = 8.0;
    options.links = 0;
    const std::string other = programFolder.filePath("OTHER.MXE").toStdString();
    ASSERT_TRUE(samplegen::WriteSampleFile(other, samplegen::MakeDocumentSample(options)));
    // The choice is queued before the call, since mfOpenDataClick opens a modal file dialog and
    // returns only after it closes.
    ChooseInNextFileDialog(other);
    form->mfOpenDataClick();
    ASSERT_EQ(MxrqManager->DocumentPath, other);
    // The old buttons go as soon as the document changes, before any paint.
    EXPECT_TRUE(ButtonsOnTheView(*form).empty());
    PaintView(*form);
    EXPECT_TRUE(ButtonsOnTheView(*form).empty()) << "the new document has no links";
}

TEST_F(MainOverlaysTest, OlderDataFileWithTheImageShowsWidthsWithOneDecimal)
{
    // The older data file holds no decimals of its own (0): opened with the image the widths
    // still show one decimal, chosen through File > Open data file they show the file's own.
    const samplegen::MoxSampleOptions image = BoreholeImage();
    const std::string path = programFolder.filePath("HOLE2.MOX").toStdString();
    ASSERT_TRUE(samplegen::WriteMoxSample(path, image));
    samplegen::MxkSampleOptions data;
    data.startDepth = 5.0;
    data.endDepth = 8.0;
    // HOLE2.MXK beside HOLE2.MOX must be picked up as the document when the image opens, as the
    // check below requires.
    const std::string mxk = programFolder.filePath("HOLE2.MXK").toStdString();
    ASSERT_TRUE(samplegen::WriteSampleFile(mxk, samplegen::MakeMxkSample(data)));
    auto form = MakeForm();
    form->resize(900, 800);
    ShowAndSettle(*form);
    form->OpenImageFile(path);
    ASSERT_EQ(MxrqManager->DocumentPath, mxk);
    ASSERT_EQ(MxrqManager->DocWidthDecimals, 0);
    // Opened with the image, the widths show 1 decimal although the document holds 0.
    EXPECT_EQ(form->Overlays.WidthDecimals, 1);

    // Opening the same file through the menu keeps its own 0 decimals.
    ChooseInNextFileDialog(mxk);
    form->mfOpenDataClick();
    EXPECT_EQ(form->Overlays.WidthDecimals, 0);
}

}  // namespace
