// Measurement and export through the main window: the pointer's reading in Loc1 and Loc2, the
// three clicks, Add and Retry with their buttons, the point file and its failures, the double
// click that drops the pairs, and the view saved as BMP (the view's own pixels) and as JPEG.
#include "FileDialogKeys.h"
#include "ImageFormFixture.h"

#include "platform/ui/DirectoryListBox.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/QtStrings.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/JapaneseLocale.h"
#include "tests/support/MixedEncodingFolders.h"
#include "viewer/window/render/Export.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

class MainMeasureTest : public ImageFormTest {
protected:
    // By bytes, so that a name in code page 932 stays one.
    std::string FilePath(const char* name) const { return programFolder.path().toStdString() + "/" + name; }

    // By bytes, as paths in code page 932 are no Unicode names for Qt.
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    static std::string Fixed(const char* format, double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }

    // Picks the points (left, top) and (middle, 10 rows down) and adds the pair.
    static void MeasureOnePair(TMainForm& form)
    {
        const TViewLayout& layout = form.View.Layout;
        emit form.Image->mouseMoved({}, layout.ImageLeft, layout.TopMargin);
        QTest::mouseClick(form.Image, Qt::LeftButton, {}, QPoint(layout.ImageLeft, layout.TopMargin));
        emit form.Image->mouseMoved({}, layout.ImageLeft + layout.ImageWidth / 2, layout.TopMargin + 10);
        form.ImageClick();
        ASSERT_TRUE(form.AddButton->isEnabled());
        QTest::mouseClick(form.AddButton, Qt::LeftButton);
    }

    std::string ExpectedLine(const TMainForm& form) const
    {
        const TViewLayout& layout = form.View.Layout;
        const double top = form.Files.CurrentDepth;
        const double second = top + 10 * layout.DepthStep / layout.PixelsPerStep;
        return Fixed("%.3f", top) + ", -180.0, " + Fixed("%.3f", second) + ", 0.0\n";
    }
};

TEST_F(MainMeasureTest, PointerAndClicksFillTheLocatePanel)
{
    const auto form = OpenedForm();
    const TViewLayout& layout = form->View.Layout;
    emit form->Image->mouseMoved({}, layout.ImageLeft + layout.ImageWidth, layout.TopMargin);
    EXPECT_EQ(form->Loc1->text().toStdString(), "10m   180(deg)");
    emit form->Image->mouseMoved({}, layout.ImageLeft - 1, layout.TopMargin);  // outside: kept
    EXPECT_EQ(form->Loc1->text().toStdString(), "10m   180(deg)");
    form->ImageClick();  // but no point is read there
    EXPECT_FALSE(form->RetryButton->isEnabled());

    emit form->Image->mouseMoved({}, layout.ImageLeft + layout.ImageWidth, layout.TopMargin);
    form->ImageClick();
    EXPECT_TRUE(form->RetryButton->isEnabled());
    EXPECT_FALSE(form->AddButton->isEnabled());
    emit form->Image->mouseMoved({}, layout.ImageLeft, layout.TopMargin);
    EXPECT_EQ(form->Loc2->text().toStdString(), "10m   -180(deg)");
    form->ImageClick();
    EXPECT_TRUE(form->AddButton->isEnabled());
    EXPECT_TRUE(form->MenuItem("ippAddDirec")->isEnabled());
    form->ImageClick();  // the third click drops both points
    EXPECT_TRUE(form->Loc1->text().isEmpty());
    EXPECT_TRUE(form->Loc2->text().isEmpty());
    EXPECT_FALSE(form->RetryButton->isEnabled());
    EXPECT_FALSE(form->AddButton->isEnabled());
    EXPECT_FALSE(form->MenuItem("ippAddDirec")->isEnabled());

    form->ImageClick();
    QTest::mouseClick(form->RetryButton, Qt::LeftButton);
    EXPECT_EQ(form->Measure.Clicks(), 0);
    EXPECT_FALSE(form->RetryButton->isEnabled());
}

// A click beside the picture (on the depth scale, the label column, the margin below it or the
// view's background past the paint box) is no point: the point waits for a click on the
// picture, and the file holds the two points clicked there. Real pointer moves and clicks.
TEST_F(MainMeasureTest, ClickBesideThePictureIsNoPoint)
{
    const auto form = OpenedForm();
    const TViewLayout& layout = form->View.Layout;
    const QPoint first(layout.ImageLeft + 10, layout.TopMargin + 20);
    const QPoint second(layout.ImageLeft + layout.ImageWidth / 2, layout.TopMargin + 40);
    struct Place {
        const char* name;
        QWidget* widget;
        QPoint at;
    };
    const Place beside[] = {
        {"depth scale", form->Image, {layout.ImageLeft - 20, first.y()}},
        {"label column", form->Image, {layout.LabelLeft + 10, first.y()}},
        {"margin below", form->Image, {first.x(), layout.TopMargin + layout.ViewHeight + 5}},
        {"background", form->ImageBox->viewport(), {form->Image->width() + 20, first.y()}},
    };
    const auto clickAt = [](QWidget* widget, const QPoint& at) {
        QTest::mouseMove(widget, at);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    };
    for (const Place& place : beside) {
        SCOPED_TRACE(place.name);
        ASSERT_LT(place.at.x(), place.widget->width());
        clickAt(place.widget, place.at);
        EXPECT_FALSE(form->RetryButton->isEnabled());
        clickAt(form->Image, first);
        clickAt(place.widget, place.at);
        EXPECT_EQ(form->Measure.Clicks(), 1);
        EXPECT_TRUE(form->Loc2->text().isEmpty());
        EXPECT_FALSE(form->AddButton->isEnabled());
        clickAt(form->Image, second);
        clickAt(place.widget, place.at);
        ASSERT_TRUE(form->AddButton->isEnabled()) << "the pair stays";
        QTest::mouseClick(form->AddButton, Qt::LeftButton);
    }
    // Two clicks on one spot with no move between fix that spot twice.
    clickAt(form->Image, first);
    QTest::mouseClick(form->Image, Qt::LeftButton, {}, first);
    EXPECT_EQ(form->Loc2->text(), form->Loc1->text());
    QTest::mouseClick(form->AddButton, Qt::LeftButton);

    const std::string path = FilePath("points.txt");
    form->SavePointData(path);
    const double metresPerRow = layout.DepthStep / layout.PixelsPerStep;
    const std::string firstPoint = Fixed("%.3f", form->Files.CurrentDepth + 20 * metresPerRow) + ", -170.0";
    const std::string secondPoint = Fixed("%.3f", form->Files.CurrentDepth + 40 * metresPerRow) + ", 0.0";
    std::string expected;
    for (std::size_t i = 0; i < std::size(beside); ++i)
        expected += firstPoint + ", " + secondPoint + "\n";
    expected += firstPoint + ", " + firstPoint + "\n";
    EXPECT_EQ(ReadAll(path), expected);
}

TEST_F(MainMeasureTest, PointsFixedOnOneImageDoNotPairWithTheNextOnesPoints)
{
    const auto form = OpenedForm();
    const TViewLayout& layout = form->View.Layout;
    const QPoint onPicture(layout.ImageLeft + 10, layout.TopMargin + 20);
    emit form->Image->mouseMoved({}, onPicture.x(), onPicture.y());
    QTest::mouseClick(form->Image, Qt::LeftButton, {}, onPicture);
    ASSERT_EQ(form->Measure.Clicks(), 1);

    form->OpenImageFile(WriteImage("OTHER.MOX", 2000));
    EXPECT_EQ(form->Measure.Clicks(), 0);
    EXPECT_FALSE(form->RetryButton->isEnabled());
    emit form->Image->mouseMoved({}, onPicture.x(), onPicture.y());
    QTest::mouseClick(form->Image, Qt::LeftButton, {}, onPicture);
    EXPECT_EQ(form->Measure.Clicks(), 1) << "a click on the new image fixes its first point";
    EXPECT_TRUE(form->Loc2->text().isEmpty());
    EXPECT_FALSE(form->AddButton->isEnabled());
}

TEST_F(MainMeasureTest, PairsGoToThePointFileOnlyWhenItIsComplete)
{
    const auto form = OpenedForm();
    MeasureOnePair(*form);
    EXPECT_TRUE(form->MenuItem("mfSaveXY")->isEnabled());
    EXPECT_FALSE(form->AddButton->isEnabled());

    const std::string unwritable = FilePath("missing-folder/points.txt");
    form->SavePointData(unwritable);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(platform::ToQString(messages.shown[0].text).contains("points.txt"));
    EXPECT_TRUE(form->MenuItem("mfSaveXY")->isEnabled()) << "the pairs stay for another try";
    EXPECT_EQ(form->Measure.Pairs().size(), 1u);

    // A folder named in code page 932 shows in the message as the file browser shows it.
    form->SavePointData(programFolder.path().toStdString() + "/\x8c\x8a/points.txt");
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(platform::ToQString(messages.shown[1].text).contains(QString::fromUtf8("/穴/points.txt")));
    messages.texts.pop_back();

    MeasureOnePair(*form);
    const std::string path = FilePath("points.txt");
    form->SavePointData(path);
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(ReadAll(path), ExpectedLine(*form) + ExpectedLine(*form));
    EXPECT_FALSE(form->MenuItem("mfSaveXY")->isEnabled());
    EXPECT_TRUE(form->Measure.Pairs().empty());
}

// Folders copied from Windows keep their code page 932 names, whose 表 (0x95 0x5C) and ソ
// (0x83 0x5C) end in the byte of a backslash.
TEST_F(MainMeasureTest, PointFileInAFolderNamedInCodePage932)
{
    const std::string folder = FilePath("\x95\x5c\x83\x5c");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const auto form = OpenedForm();
    MeasureOnePair(*form);
    const std::string path = folder + "/\x94\x5c.txt";  // 能.txt
    form->SavePointData(path);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(ReadAll(path), ExpectedLine(*form));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1) << "no temporary file stays";
}

// The save dialogs answered from the keyboard, into a folder copied from Windows (表ソ, code
// page 932), which Qt cannot show: a name typed whole writes there, and so does a name typed
// after the folder, once the dialog has come back inside it. A typed name of a file there asks
// before it is replaced; No keeps the file and the pairs.
TEST_F(MainMeasureTest, SaveDialogsWriteIntoAFolderNamedInCodePage932)
{
    const std::string folder = FilePath("\x95\x5c\x83\x5c");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const QString shownFolder = programFolder.path() + QString::fromUtf8("/表ソ");
    const auto form = OpenedForm();

    MeasureOnePair(*form);
    TypeIntoNextFileDialog({shownFolder + "/points.txt"});
    form->mfSaveXYClick();
    const std::string points = folder + "/points.txt";
    EXPECT_EQ(ReadAll(points), ExpectedLine(*form));

    QString inside;
    TypeIntoNextFileDialog({shownFolder});
    QTimer::singleShot(0, [&inside] {
        OnNextFileDialog([&inside](QFileDialog& dialog) {
            inside = FocusNameField(dialog).text();
            PressKey(Qt::Key_End);
            TypeKeys("view.bmp");
            PressReturn();
        });
    });
    form->mfCutBMPClick();
    EXPECT_EQ(inside, QString::fromUtf8("表ソ/"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/view.bmp"));

    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        MeasureOnePair(*form);
        TypeIntoNextFileDialog({shownFolder + "/points.txt"});
        QTimer::singleShot(0, [answer] { AnswerNextMessageBox(answer); });
        form->mfSaveXYClick();
        const bool replaced = answer == QMessageBox::Yes;
        EXPECT_EQ(form->Measure.Pairs().size(), replaced ? 0u : 1u);
        EXPECT_EQ(ReadAll(points), ExpectedLine(*form) + (replaced ? ExpectedLine(*form) : ""));
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(MainMeasureTest, DoubleClickInTheFileListDropsThePairsOnlyOnAnEntry)
{
    const auto form = OpenedForm();
    form->DirectoryTree->SetDirectory(programFolder.path().toStdString());
    ASSERT_GT(form->FileList->Count(), 0);
    MeasureOnePair(*form);
    ASSERT_TRUE(form->MenuItem("mfSaveXY")->isEnabled());

    // No entry selected: nothing happens.
    form->FileList->SetItemIndex(-1);
    form->FileListDblClick();
    EXPECT_EQ(form->Measure.Pairs().size(), 1u);
    EXPECT_TRUE(form->MenuItem("mfSaveXY")->isEnabled());

    form->FileList->SetItemIndex(0);
    form->FileListDblClick();
    EXPECT_TRUE(form->Measure.Pairs().empty());
    EXPECT_FALSE(form->MenuItem("mfSaveXY")->isEnabled());
}

TEST_F(MainMeasureTest, SavedBitmapHoldsTheViewsPixelsWithItsOverlays)
{
    const auto form = OpenedForm();
    form->DrawOverlays = [](platform::Canvas& canvas) {
        canvas.SetBrushColor(platform::colors::Red);
        canvas.FillRect({2, 2, 6, 6});
    };
    const std::string path = FilePath("view.Bmp");
    form->SaveViewImage(path);
    EXPECT_TRUE(messages.texts.empty());
    const QImage saved(QString::fromStdString(path), "BMP");
    ASSERT_FALSE(saved.isNull());
    const QImage view = PaintView(*form).convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(saved.size(), form->Image->size());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB888), view);
    EXPECT_EQ(saved.pixel(3, 3), qRgb(255, 0, 0));
}

TEST_F(MainMeasureTest, SavedJpegHasTheViewsSizeAndACancelWritesNothing)
{
    const auto form = OpenedForm();
    const std::string path = FilePath("view.jpeg");
    CloseNextDialog(QDialog::Accepted);
    form->SaveViewImage(path);
    const QImage saved(QString::fromStdString(path), "JPEG");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), form->Image->size());

    const std::string cancelled = FilePath("none");
    CloseNextDialog(QDialog::Rejected);
    form->SaveViewImage(cancelled);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(cancelled)));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(MainMeasureTest, PictureThatCannotBeWrittenGivesTheReasonAndNoFile)
{
    const auto form = OpenedForm();
    for (const char* name : {"missing-folder/view.bmp", "missing-folder/view.jpg"}) {
        messages.texts.clear();
        if (ExportFormatFor(name) == ExportFormat::Jpeg)
            CloseNextDialog(QDialog::Accepted);
        form->SaveViewImage(FilePath(name));
        ASSERT_EQ(messages.texts.size(), 1u) << name;
        EXPECT_TRUE(platform::ToQString(messages.shown.back().text).contains("view.")) << name;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(FilePath(name)))) << name;
    }
}

// A file under a Japanese desktop's own folder (UTF-8), folders copied from Windows (地表調査/表ソ, code
// page 932) and a folder named in a script that code page 932 lacks: the box names it as the
// folder list shows each name.
TEST_F(MainMeasureTest, FailedSaveNamesTheFileAsTheFolderListShowsIt)
{
    const auto form = OpenedForm();
    MeasureOnePair(*form);
    const MixedEncodingFolders folders(programFolder.path().toStdString());
    const std::string folder = folders.Deep + "/Überblick/missing";
    const QString shown = folders.Shown("地表調査/表ソ/Überblick/missing");
    for (const char* name : {"/points.txt", "/view.bmp"}) {
        messages.shown.clear();
        if (std::string(name) == "/view.bmp")
            form->SaveViewImage(folder + name);
        else
            form->SavePointData(folder + name);
        ASSERT_EQ(messages.shown.size(), 1u) << name;
        const QString text = platform::ToQString(messages.shown[0].text);
        EXPECT_TRUE(text.startsWith(shown + name + "\n")) << text.toStdString();
    }
}

// Under the Japanese locale the system gives its reasons in Japanese, in UTF-8: the box shows
// them as such below the file's name, for every save and every reason.
TEST_F(MainMeasureTest, FailedSaveShowsTheSystemsReasonInTheUsersLocale)
{
    const auto form = OpenedForm();
    MeasureOnePair(*form);
    ASSERT_TRUE(QFile(QString::fromStdString(FilePath("plain.txt"))).open(QIODevice::WriteOnly));
    const JapaneseLocale japanese;
    if (!japanese.Active())
        GTEST_SKIP() << "the ja_JP.UTF-8 locale is not installed (scripts/setup makes it)";
    struct Case {
        const char* name;
        bool picture;  // else point data
        bool sizeLimit;
        const char* reason;
    };
    const Case cases[] = {
        {"plain.txt/points.txt", false, false, "ディレクトリではありません"},
        {"plain.txt/view.bmp", true, false, "ディレクトリではありません"},
        {"points.txt", false, true, "ファイルが大きすぎます"},
        {"view.bmp", true, true, "ファイルが大きすぎます"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        messages.shown.clear();
        const std::string path = FilePath(row.name);
        {
            std::optional<FileSizeLimit> limit;
            if (row.sizeLimit)
                limit.emplace(10);
            if (row.picture)
                form->SaveViewImage(path);
            else
                form->SavePointData(path);
        }
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(platform::ToQString(messages.shown[0].text),
                  platform::PathToQString(path) + "\n" + QString::fromUtf8(row.reason))
            << platform::ToQString(messages.shown[0].text).toStdString();
    }
    EXPECT_EQ(form->Measure.Pairs().size(), 1u);
}

}  // namespace
