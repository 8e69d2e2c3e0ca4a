// Start-up of the main window: language and window state from the switches, the hidden mode,
// the first show with the logo, the command-line image, Help and File > Open image file, and
// the close.
#include "FileDialogKeys.h"
#include "MainFormFixture.h"

#include "platform/ui/DirectoryListBox.h"
#include "platform/ui/DriveComboBox.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/QtStrings.h"
#include "tests/support/BlockWatchdog.h"
#include "tests/support/MixedEncodingFolders.h"
#include "tools/DocumentSample.h"
#include "tools/MoxSample.h"
#include "viewer/document/MxrqManager.h"

#include <QAction>
#include <QByteArray>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Answers the next file dialog as a user does: notes the name its field proposes (and the
// folder it shows, when asked), types `typed` over it when given (with the field focused: only
// then does a typed name replace the list's selection) and presses Open. A dialog that does not
// take the name is cancelled, and a message it shows over itself is closed. Called again before
// that dialog has ended, it answers the dialog after it.
void AnswerNextFileDialog(QString& proposed, const QString& typed = {}, QString* folder = nullptr)
{
    QTimer::singleShot(0, [&proposed, typed, folder] {
        OnNextFileDialog([&proposed, typed, folder](QFileDialog& dialog) {
            auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
            proposed = field->text();
            if (folder != nullptr)
                *folder = dialog.directory().absolutePath();
            if (!typed.isEmpty())
                FocusNameField(dialog).setText(typed);
            QTimer::singleShot(200, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->reject();
            });
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
            if (dialog.isVisible())
                dialog.reject();
        });
    });
}

}  // namespace

struct SwitchCase {
    std::vector<std::string> switches;
    std::uint16_t userLanguage;
    int language;
    Qt::WindowStates state;
    const char* helpFile;
};

TEST_F(MainFormTest, SwitchesSetLanguageAndWindowState)
{
    const SwitchCase cases[] = {
        {{}, 0x0409, 9, Qt::WindowNoState, "Sorbix32E.HLP"},
        {{}, 0x0411, 17, Qt::WindowNoState, "Sorbix32J.HLP"},
        {{}, 0x0407, 9, Qt::WindowNoState, "Sorbix32E.HLP"},
        {{"/JP"}, 0x0409, 17, Qt::WindowNoState, "Sorbix32J.HLP"},
        {{"/US"}, 0x0411, 9, Qt::WindowNoState, "Sorbix32E.HLP"},
        {{"/us"}, 0x0411, 17, Qt::WindowNoState, "Sorbix32J.HLP"},
        {{"/MAX"}, 0x0409, 9, Qt::WindowMaximized, "Sorbix32E.HLP"},
        {{"/MIN"}, 0x0409, 9, Qt::WindowMinimized, "Sorbix32E.HLP"},
        {{"/ICON"}, 0x0409, 9, Qt::WindowMinimized, "Sorbix32E.HLP"},
        {{"/MIN", "/NORMAL"}, 0x0409, 9, Qt::WindowNoState, "Sorbix32E.HLP"},
        {{"/MAX", "/JP", "/FEET"}, 0x0409, 17, Qt::WindowMaximized, "Sorbix32J.HLP"},
    };
    for (const SwitchCase& row : cases) {
        const auto form = MakeForm(row.switches, row.userLanguage);
        const std::string context = row.switches.empty() ? "(none)" : row.switches.front();
        EXPECT_EQ(form->Language.LanguageId, row.language) << context;
        EXPECT_EQ(MxrqManager->GetLanguage(), row.language) << context;
        EXPECT_EQ(form->StartWindowState(), row.state) << context;
        EXPECT_EQ(form->windowState(), row.state) << context;
        EXPECT_EQ(form->HelpFile.GetPath(), programFolder.path().toStdString() + "/" + row.helpFile);
    }
    const auto feet = MakeForm({"/FEET"});
    EXPECT_EQ(feet->Language.LengthUnit, 6);
    EXPECT_EQ(MxrqManager->GetUnit(), 6);
}

TEST_F(MainFormTest, MarkerFileBesideTheProgramShowsTheInnerWallView)
{
    {
        const auto form = MakeForm();
        EXPECT_FALSE(form->HiddenModeOn());
        EXPECT_FALSE(form->MenuItem("mvInnerMode")->isVisible());
        EXPECT_FALSE(form->MenuItem("mvRotDir")->isVisible());
        EXPECT_TRUE(form->ImageInnerButton->isHidden());
        EXPECT_FALSE(form->RotLeftButton->isHidden());
    }
    // Written as Windows users copy it: any letter case.
    QFile marker(programFolder.filePath("duriva.dat"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    {
        const auto form = MakeForm();
        EXPECT_TRUE(form->HiddenModeOn());
        EXPECT_TRUE(form->MenuItem("mvInnerMode")->isVisible());
        EXPECT_TRUE(form->MenuItem("mvRotDir")->isVisible());
        EXPECT_FALSE(form->ImageInnerButton->isHidden());
        EXPECT_FALSE(form->RotLeftButton->isHidden());
        EXPECT_EQ(form->MenuItem("mvInnerMode")->text(), "3D &Inside");
    }
}

TEST_F(MainFormTest, FirstShowShowsTheLogoThenReadsTheSettings)
{
    const auto form = MakeForm({"/JP"});
    ShowAndSettle(*form);
    ASSERT_EQ(logoCalls.size(), 1u);
    EXPECT_EQ(logoCalls[0].milliseconds, 5000);
    EXPECT_EQ(logoCalls[0].language, 17);
    EXPECT_EQ(logoCalls[0].programPath, ProgramPath());
    EXPECT_EQ(logoCalls[0].parent, form.get());
    EXPECT_TRUE(form->MenuItem("momNone")->isChecked());
    EXPECT_EQ(TMainForm::Tag(form->MenuItem("mvZoom")), 1);
    // A second show (after a minimize, say) is no first show.
    form->hide();
    ShowAndSettle(*form);
    EXPECT_EQ(logoCalls.size(), 1u);
}

// Before the settings are read the window holds none of the user's values: a close during the
// logo keeps the stored placement as it was.
TEST_F(MainFormTest, ClosingDuringTheLogoSkipsTheRestOfTheFirstShow)
{
    const QByteArray stored = "[General]\nPos=true\nTop=50\nLeft=60\nHeight=500\nWidth=400\nMonitorSet=3\n";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(QString::fromStdString(SettingsFile())).absolutePath()));
    {
        QFile file(QString::fromStdString(SettingsFile()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stored);
    }
    auto startup = Startup();
    TMainForm* formPointer = nullptr;
    startup.ShowLogo = [&](int, int, const char*, void*, QWidget*) {
        formPointer->close();
        return 1;
    };
    TMainForm form(startup);
    formPointer = &form;
    ShowAndSettle(form);
    EXPECT_EQ(MxrqManager, nullptr);
    QFile file(QString::fromStdString(SettingsFile()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), stored);
}

TEST_F(MainFormTest, CloseStopsTheTimerBeforeReleasing)
{
    const auto form = MakeForm();
    ShowAndSettle(*form);
    form->RotTimer->start();
    EXPECT_NE(MxrqManager, nullptr);
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->RotTimer->isActive());
    EXPECT_EQ(MxrqManager, nullptr);
    // A second close query finds nothing left to release and still lets the window close.
    form->FormCloseQuery();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(SettingsFile())));
}

TEST_F(MainFormTest, AboutShowsTheLibraryDialogWithPathAndLanguage)
{
    const auto form = MakeForm({"/JP"});
    form->MenuItem("mhAbout")->trigger();
    ASSERT_EQ(aboutCalls.size(), 1u);
    EXPECT_EQ(aboutCalls[0].programPath, ProgramPath());
    EXPECT_EQ(aboutCalls[0].language, 17);
    EXPECT_EQ(aboutCalls[0].parent, form.get());
}

// The text of the help window that Help > Contents opened over the form; empty when none opened.
QString ShownHelp(const TMainForm& form)
{
    const QList<platform::HelpWindow*> windows = form.findChildren<platform::HelpWindow*>();
    return windows.size() == 1 ? windows[0]->Browser()->toPlainText() : QString();
}

TEST_F(MainFormTest, HelpContentsOpensTheHelpFileBesideTheProgram)
{
    {
        const auto form = MakeForm();
        form->MenuItem("mhContents")->trigger();
        EXPECT_TRUE(ShownHelp(*form).isEmpty());
        // The user learns which file was looked for.
        ASSERT_EQ(messages.shown.size(), 1u);
        const QString shown = platform::ToQString(messages.shown[0].text);
        EXPECT_TRUE(shown.endsWith("\n" + programFolder.filePath("Sorbix32E.HLP"))) << shown.toStdString();
    }
    QFile help(programFolder.filePath("sorbix32e.hlp"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("help");
    help.close();
    const auto form = MakeForm();
    form->MenuItem("mhContents")->trigger();
    EXPECT_EQ(ShownHelp(*form), "help");
}

// The program copied into a folder of any encoding finds its help file, in either language, and
// shows that file's contents.
TEST_F(MainFormTest, HelpContentsFindsTheHelpFileInAFolderOfAnyEncoding)
{
    const struct {
        const char* label;
        std::string folder;
    } rows[] = {
        {"UTF-8", "ダウンロード/地表"},
        // 表ソ copied from Windows: each character ends in the byte of a backslash.
        {"code page 932", "\x95\x5c\x83\x5c"},
        {"code page 932 under UTF-8", "ダウンロード/\x95\x5c\x83\x5c"},
        {"characters a URL reserves", "50% #1?"},
    };
    for (const auto& row : rows) {
        const std::string folder = programFolder.path().toStdString() + "/" + row.folder;
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/sorbix32e.hlp") << "English help";
        std::ofstream(folder + "/Sorbix32J.HLP") << "Japanese help";
        for (const auto& [language, text] : {std::pair{"/US", "English help"}, {"/JP", "Japanese help"}}) {
            messages.shown.clear();
            TMainFormStartup startup = Startup({language});
            startup.ProgramDirectory = folder;
            TMainForm form(startup);
            form.MenuItem("mhContents")->trigger();
            EXPECT_TRUE(messages.shown.empty()) << row.label << language;
            EXPECT_EQ(ShownHelp(form), text) << row.label << language;
        }
    }
}

TEST_F(MainFormTest, OpeningAFileWhoseHeaderCannotBeReadSaysSo)
{
    const auto form = MakeForm();
    const tagMoxImageHeader before = form->Files.ListHeader;
    form->OpenImageFile(programFolder.filePath("missing.MOX").toStdString());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0].Utf8(), "画像情報取得失敗。");
    EXPECT_EQ(std::memcmp(&before, &form->Files.ListHeader, sizeof before), 0);
    EXPECT_TRUE(form->Files.ImagePath.empty());
}

// A FIFO, a folder or a device named like an image, opened as File > Open ends, as the file
// list reads a header, or named on the command line: each fails at once as an unreadable
// header does. Should any of them block, the watchdog ends the test program.
TEST_F(MainFormTest, FilesThatAreNotRegularFailAtOnceOnEveryOpenPath)
{
    const std::string fifo = programFolder.filePath("fifo.MOX").toStdString();
    const std::string folder = programFolder.filePath("folder.MOX").toStdString();
    const std::string device = programFolder.filePath("device.MOX").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
    ASSERT_TRUE(QFile::link("/dev/zero", QString::fromStdString(device)));
    const BlockWatchdog watchdog("the window's open paths on files that are not regular", std::chrono::seconds(30));
    const auto form = MakeForm();
    for (const std::string& path : {fifo, folder, device}) {
        messages.texts.clear();
        form->OpenImageFile(path);
        EXPECT_EQ(messages.texts.size(), 1u) << path;
        EXPECT_TRUE(form->Files.ImagePath.empty()) << path;
        EXPECT_NE(form->ReadImageHeader(path), 1) << path;
        const auto named = MakeForm({path});
        ShowAndSettle(*named);
        EXPECT_TRUE(named->Files.ImagePath.empty()) << path;
    }
}

TEST_F(MainFormTest, OpeningAReadableFileTakesItsHeader)
{
    const std::string path = programFolder.filePath("HOLE1.MOX").toStdString();
    ASSERT_TRUE(samplegen::WriteMoxSample(path, samplegen::MoxSampleOptions{}));
    const auto form = MakeForm();
    form->OpenImageFile(path);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(form->Files.ImagePath, path);
    EXPECT_DOUBLE_EQ(form->Files.ImageHeader.RecStart, 10.0);
    EXPECT_EQ(MxrqManager->OpenImagePath(), path);
    EXPECT_EQ(std::memcmp(&MxrqManager->ImageHeaderCopy(), &form->Files.ImageHeader, 600), 0);
}

TEST_F(MainFormTest, CommandLineImageIsSelectedAndOpenedAtItsStartDepth)
{
    const std::string path = programFolder.filePath("HOLE1.MOX").toStdString();
    samplegen::MoxSampleOptions options;
    options.lineCount = 3000;  // 3 m: longer than one view, so the view can start below the top
    ASSERT_TRUE(samplegen::WriteMoxSample(path, options));
    // Written in another letter case, split at no blank: found all the same.
    const std::string named = programFolder.filePath("hole1.mox").toStdString();
    const auto form = MakeForm({"/D", "10.05", named});
    ShowAndSettle(*form);
    EXPECT_EQ(form->Files.ImagePath, path);
    EXPECT_EQ(form->FileList->FileName(), path);
    // The view starts at the grid depth at or just above the one asked for (steps of 0.02 m at
    // 1/1), and the strip is read at the depth the view shows.
    EXPECT_NEAR(form->Files.CurrentDepth, 10.04, 1e-9);
    ASSERT_TRUE(form->Opened.Strips.ReadDepth().has_value());
    EXPECT_DOUBLE_EQ(*form->Opened.Strips.ReadDepth(), form->Files.CurrentDepth);

    const auto outside = MakeForm({named, "/D", "99"});
    ShowAndSettle(*outside);
    EXPECT_EQ(outside->Files.ImagePath, path);
    EXPECT_DOUBLE_EQ(outside->Files.CurrentDepth, 10.0);
}

TEST_F(MainFormTest, OpenDialogsShowCodePage932NamesAndOpenThem)
{
    // "ボーリング2" as a name copied from Windows holds it: code page 932 bytes.
    const std::string folder = programFolder.path().toStdString() + "/";
    const std::string boring = folder + "\x83\x7b\x81\x5b\x83\x8a\x83\x93\x83\x4f" "2";
    samplegen::MoxSampleOptions image;
    image.lineCount = 3000;
    ASSERT_TRUE(samplegen::WriteMoxSample(boring + ".MOX", image));
    ASSERT_TRUE(samplegen::WriteMoxSample(folder + "HOLE1.MOX", image));
    ASSERT_TRUE(samplegen::WriteSampleFile(boring + ".MXE", samplegen::MakeDocumentSample({})));
    ASSERT_TRUE(samplegen::WriteSampleFile(folder + "OTHER.MXE", samplegen::MakeDocumentSample({})));
    const auto form = MakeForm();
    ShowAndSettle(*form);
    form->OpenImageFile(folder + "HOLE1.MOX");

    QString proposed;
    AnswerNextFileDialog(proposed, QString::fromUtf8("ボーリング2.MOX"));
    form->mfOpenMoxClick();
    EXPECT_EQ(proposed, "HOLE1.MOX");
    EXPECT_EQ(form->Files.ImagePath, boring + ".MOX");

    // The open image's name is proposed as it reads, and taking it opens the image again.
    form->mvNextClick();
    ASSERT_GT(form->Files.CurrentDepth, 10.0);
    AnswerNextFileDialog(proposed);
    form->mfOpenMoxClick();
    EXPECT_EQ(proposed, QString::fromUtf8("ボーリング2.MOX"));
    EXPECT_DOUBLE_EQ(form->Files.CurrentDepth, 10.0);

    ASSERT_TRUE(MxrqManager->LoadDocument(folder + "OTHER.MXE"));
    AnswerNextFileDialog(proposed);
    form->mfOpenDataClick();
    EXPECT_EQ(proposed, QString::fromUtf8("ボーリング2.MXE"));
    EXPECT_EQ(MxrqManager->DocumentPath, boring + ".MXE");
    EXPECT_TRUE(messages.texts.empty());
    // The temporary folder cannot remove names that are not UTF-8.
    std::filesystem::remove(boring + ".MOX");
    std::filesystem::remove(boring + ".MXE");
}

// A borehole copied from Windows (地表調査/表ソ/能十.MOX and .MXE, HOLE1.MOX, code page 932
// folders) into a Japanese desktop's own folder (ダウンロード, UTF-8), beside ソ.MOX in both
// encodings and two names that both show as "�x.MOX".
TEST_F(MainFormTest, OpenDialogsStartAtTheImageAndFindTypedNamesInAnyCase)
{
    const MixedEncodingFolders folders(programFolder.path().toStdString());
    const std::string& downloads = folders.Downloads;
    const std::string& deep = folders.Deep;
    const std::string able = deep + "/\x94\x5c\x8f\x5c";
    const std::string soCp932 = downloads + "/\x83\x5c.MOX";
    const std::string soUtf8 = downloads + "/ソ.MOX";
    const std::string first = downloads + "/\x80x.MOX";
    const std::string second = downloads + "/\xfdx.MOX";
    samplegen::MoxSampleOptions image;
    image.lineCount = 3000;
    for (const std::string& path : {able + ".MOX", deep + "/HOLE1.MOX", soCp932, soUtf8, first, second})
        ASSERT_TRUE(samplegen::WriteMoxSample(path, image));
    ASSERT_TRUE(samplegen::WriteSampleFile(able + ".MXE", samplegen::MakeDocumentSample({})));
    ASSERT_TRUE(samplegen::WriteSampleFile(downloads + "/OTHER.MXE", samplegen::MakeDocumentSample({})));
    const QString shownDownloads = QString::fromStdString(downloads);
    const auto form = MakeForm();
    ShowAndSettle(*form);

    // Qt cannot enter the code page 932 folders: the dialogs start above them, the rest of the
    // way in the field; taken as proposed, it is the open image again.
    form->OpenImageFile(able + ".MOX");
    form->mvNextClick();
    QString proposed;
    QString folder;
    AnswerNextFileDialog(proposed, {}, &folder);
    form->mfOpenMoxClick();
    EXPECT_EQ(folder, shownDownloads);
    EXPECT_EQ(proposed, QString::fromUtf8("地表調査/表ソ/能十.MOX"));
    EXPECT_EQ(form->Files.ImagePath, able + ".MOX");
    EXPECT_DOUBLE_EQ(form->Files.CurrentDepth, 10.0);

    ASSERT_TRUE(MxrqManager->LoadDocument(downloads + "/OTHER.MXE"));
    AnswerNextFileDialog(proposed, QString::fromUtf8("地表調査/表ソ/能十.mxe"), &folder);
    form->mfOpenDataClick();
    EXPECT_EQ(folder, shownDownloads);
    EXPECT_EQ(proposed, QString::fromUtf8("地表調査/表ソ/能十.MXE"));
    EXPECT_EQ(MxrqManager->DocumentPath, able + ".MXE");

    AnswerNextFileDialog(proposed, QString::fromUtf8("地表調査/表ソ/hole1.mox"));
    form->mfOpenMoxClick();
    EXPECT_EQ(form->Files.ImagePath, deep + "/HOLE1.MOX");
    // Without a document to propose, the field holds the way to the image's folder; that folder,
    // taken, brings the dialog back with it, ready for a name.
    ASSERT_TRUE(MxrqManager->LoadDocument(downloads + "/OTHER.MXE"));
    QString again;
    AnswerNextFileDialog(proposed, {}, &folder);
    AnswerNextFileDialog(again, QString::fromUtf8("地表調査/表ソ/能十.MXE"));
    form->mfOpenDataClick();
    EXPECT_EQ(folder, shownDownloads);
    EXPECT_EQ(proposed, QString::fromUtf8("地表調査/表ソ/"));
    EXPECT_EQ(again, QString::fromUtf8("地表調査/表ソ/"));
    EXPECT_EQ(MxrqManager->DocumentPath, able + ".MXE");

    // The proposal maps back to the open file's own bytes, whatever else shows alike; a typed
    // name takes the file of exactly its bytes first.
    for (const std::string& open : {soCp932, soUtf8, first, second}) {
        form->OpenImageFile(open);
        AnswerNextFileDialog(proposed, {}, &folder);
        form->mfOpenMoxClick();
        EXPECT_EQ(folder, shownDownloads) << open;
        EXPECT_EQ(form->Files.ImagePath, open) << open;
    }
    AnswerNextFileDialog(proposed, QString::fromUtf8("ソ.MOX"));
    form->mfOpenMoxClick();
    EXPECT_EQ(form->Files.ImagePath, soUtf8);
    EXPECT_TRUE(messages.texts.empty());
}

// Qt cannot show the folders copied from Windows, so typing is the only way into them: a typed
// folder, with or without a closing "/", in any letter case, brings the dialog back inside it,
// ready for a name (a name without extension takes the dialog's).
TEST_F(MainFormTest, OpenDialogsEnterTypedFoldersTheyCannotShow)
{
    const MixedEncodingFolders folders(programFolder.path().toStdString());
    const std::string mixed = folders.Survey + "/\x95\x5c" "Data";  // 表Data
    const std::string yopo = folders.Deep + "/\x97\x5c\x83\x7c";      // 予ポ
    const std::string start = folders.Downloads + "/START.MOX";
    ASSERT_TRUE(std::filesystem::create_directory(mixed));
    samplegen::MoxSampleOptions image;
    image.lineCount = 3000;
    for (const std::string& path : {start, yopo + ".MOX", mixed + "/HOLE1.MOX"})
        ASSERT_TRUE(samplegen::WriteMoxSample(path, image));
    ASSERT_TRUE(samplegen::WriteSampleFile(yopo + ".MXE", samplegen::MakeDocumentSample({})));
    const auto form = MakeForm();
    ShowAndSettle(*form);

    const struct {
        const char* typed;
        const char* inside;  // the field when the dialog is back
        const char* name;    // typed after it
        std::string opened;
    } rows[] = {
        {"地表調査/表ソ", "地表調査/表ソ/", "予ポ.MOX", yopo + ".MOX"},
        {"地表調査/表ソ/", "地表調査/表ソ/", "予ポ.mox", yopo + ".MOX"},
        {"地表調査/表data", "地表調査/表Data/", "hole1", mixed + "/HOLE1.MOX"},
        {"地表調査/表DATA/", "地表調査/表Data/", "Hole1.Mox", mixed + "/HOLE1.MOX"},
    };
    for (const auto& row : rows) {
        form->OpenImageFile(start);
        QString proposed;
        QString again;
        AnswerNextFileDialog(proposed, QString::fromUtf8(row.typed));
        AnswerNextFileDialog(again, QString::fromUtf8(row.inside) + QString::fromUtf8(row.name));
        form->mfOpenMoxClick();
        EXPECT_EQ(again, QString::fromUtf8(row.inside)) << row.typed;
        EXPECT_EQ(form->Files.ImagePath, row.opened) << row.typed;
    }

    form->OpenImageFile(start);
    QString proposed;
    QString again;
    AnswerNextFileDialog(proposed, QString::fromUtf8("地表調査/表ソ"));
    AnswerNextFileDialog(again, QString::fromUtf8("地表調査/表ソ/予ポ.mxe"));
    form->mfOpenDataClick();
    EXPECT_EQ(again, QString::fromUtf8("地表調査/表ソ/"));
    EXPECT_EQ(MxrqManager->DocumentPath, yopo + ".MXE");
    EXPECT_TRUE(messages.texts.empty());
}

// A path typed with "." and ".." opens as the command line opens it: whole and clean, in the
// title, the folder list and the document's path alike.
TEST_F(MainFormTest, PathsTypedWithDotsOpenWithoutThem)
{
    const MixedEncodingFolders folders(programFolder.path().toStdString());
    const std::string hole = programFolder.path().toStdString() + "/Data/Hole2";
    const std::string yopo = folders.Deep + "/\x97\x5c\x83\x7c";  // 予ポ
    ASSERT_TRUE(std::filesystem::create_directories(hole));
    samplegen::MoxSampleOptions image;
    image.lineCount = 3000;
    for (const std::string& path : {hole + "/START.MOX", yopo + ".MOX"})
        ASSERT_TRUE(samplegen::WriteMoxSample(path, image));
    ASSERT_TRUE(samplegen::WriteSampleFile(yopo + ".MXE", samplegen::MakeDocumentSample({})));
    const QString title = "[scale] - " + folders.Shown("地表調査/表ソ/予ポ.MOX");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(hole)));
    const auto commandLine = MakeForm({"../../ダウンロード/\x92\x6e\x95\x5c\x92\xb2\x8d\xb8/\x95\x5c\x83\x5c/"
                                       "\x97\x5c\x83\x7c.MOX"});
    ShowAndSettle(*commandLine);
    QDir::setCurrent(previous);
    EXPECT_EQ(commandLine->windowTitle(), title);

    const auto form = MakeForm();
    ShowAndSettle(*form);
    for (const char* typed : {"../../ダウンロード/地表調査/表ソ/予ポ.MOX", "./.././Hole2/../../ダウンロード/地表調査/表ソ/予ポ.mox"}) {
        form->OpenImageFile(hole + "/START.MOX");
        QString proposed;
        AnswerNextFileDialog(proposed, QString::fromUtf8(typed));
        form->mfOpenMoxClick();
        EXPECT_EQ(form->Files.ImagePath, yopo + ".MOX") << typed;
        EXPECT_EQ(form->windowTitle(), title) << typed;
        EXPECT_EQ(form->DirectoryTree->Directory(), folders.Deep) << typed;
    }
    form->OpenImageFile(hole + "/START.MOX");
    QString proposed;
    AnswerNextFileDialog(proposed, QString::fromUtf8("../../ダウンロード/地表調査/表ソ/予ポ.MXE"));
    form->mfOpenDataClick();
    EXPECT_EQ(MxrqManager->DocumentPath, yopo + ".MXE");
    EXPECT_TRUE(messages.texts.empty());
}

// ".." after a symbolic link leads where the system leads: to the parent of the link's target,
// on the command line and typed into File > Open image file alike; the title names the file
// there, and the folder list shows the folder that holds it.
TEST_F(MainFormTest, PathsThroughALinkedFolderAndDotDotOpenWhatTheSystemOpens)
{
    const std::string root = QFileInfo(programFolder.path()).canonicalFilePath().toStdString();
    const std::string deep = root + "/elsewhere/deep";
    const std::string hole = root + "/hole";
    std::filesystem::create_directories(deep + "/target");
    std::filesystem::create_directories(hole);
    std::filesystem::create_directory_symlink("../elsewhere/deep/target", hole + "/lnk");
    samplegen::MoxSampleOptions image;
    image.lineCount = 3000;
    for (const std::string& path : {deep + "/A.MOX", hole + "/START.MOX"})
        ASSERT_TRUE(samplegen::WriteMoxSample(path, image));
    const QString title = QString::fromStdString("[scale] - " + deep + "/A.MOX");

    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(hole)));
    const auto commandLine = MakeForm({"lnk/../A.MOX"});
    ShowAndSettle(*commandLine);
    QDir::setCurrent(previous);
    EXPECT_EQ(commandLine->Files.ImagePath, deep + "/A.MOX");
    EXPECT_EQ(commandLine->windowTitle(), title);
    EXPECT_EQ(commandLine->DirectoryTree->Directory(), deep);
    EXPECT_EQ(commandLine->FileList->FileName(), deep + "/A.MOX");

    const auto form = MakeForm();
    ShowAndSettle(*form);
    for (const std::string& typed : {std::string("lnk/../A.MOX"), hole + "/lnk/../A.MOX"}) {
        form->OpenImageFile(hole + "/START.MOX");
        QString proposed;
        AnswerNextFileDialog(proposed, QString::fromStdString(typed));
        form->mfOpenMoxClick();
        EXPECT_EQ(form->Files.ImagePath, deep + "/A.MOX") << typed;
        EXPECT_EQ(form->windowTitle(), title) << typed;
        EXPECT_EQ(form->DirectoryTree->Directory(), deep) << typed;
    }
    EXPECT_TRUE(messages.texts.empty());
}

// Names typed key by key into File > Open image file, with Return, in a folder that holds links
// and an A.MOX beside them: what opens is what the command line opens for the name, never the
// A.MOX that the dialog's list selects for the name shortened as text. Where the system gets no
// further (a link that leads nowhere, a loop, a missing folder, a file taken as a folder) the
// open says so once, and the image and the file browser stay as they were.
TEST_F(MainFormTest, NamesTypedThroughLinksOpenWhatTheCommandLineOpens)
{
    const std::string root = QFileInfo(programFolder.path()).canonicalFilePath().toStdString();
    const std::string real = root + "/real";
    const std::string hole = root + "/hole";
    std::filesystem::create_directories(real + "/inner/sub");
    std::filesystem::create_directories(hole);
    std::filesystem::create_directory_symlink("../real/inner", hole + "/lnk");
    std::filesystem::create_directory_symlink("lnk", hole + "/chain");
    std::filesystem::create_directory_symlink(real + "/inner", hole + "/whole");
    std::filesystem::create_directory_symlink("../real/inner", hole + "/\x95\x5c\x83\x5c");  // 表ソ
    std::filesystem::create_directory_symlink("nowhere", hole + "/dangling");
    std::filesystem::create_directory_symlink("loop", hole + "/loop");
    samplegen::MoxSampleOptions image;
    image.lineCount = 3000;
    for (const std::string& path : {real + "/A.MOX", hole + "/A.MOX", hole + "/START.MOX"})
        ASSERT_TRUE(samplegen::WriteMoxSample(path, image));

    const struct {
        QStringList typed;  // each followed by Return
        bool opens;         // else the open fails
    } rows[] = {
        {{"lnk/../A.MOX"}, true},
        {{"chain/../A.MOX"}, true},                                 // a link to a link
        {{"whole/../A.MOX"}, true},                                 // a link to a whole path
        {{QString::fromUtf8("表ソ/../A.MOX")}, true},               // a link named in code page 932
        {{"lnk/sub/../../A.MOX"}, true},                            // a folder behind the link and back
        {{QString::fromStdString(hole) + "/lnk/../A.MOX"}, true},  // the whole path
        {{"lnk/..", "A.MOX"}, true},                                // the dialog enters real
        {{"dangling/../A.MOX"}, false},
        {{"loop/../A.MOX"}, false},
        {{"missing/../A.MOX"}, false},
        {{"START.MOX/../A.MOX"}, false},
    };
    for (const char* language : {"/US", "/JP"}) {
        const auto form = MakeForm({language});
        ShowAndSettle(*form);
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(language) + " " + row.typed.join(", ").toStdString());
            form->OpenImageFile(hole + "/START.MOX");
            const std::string folder = form->DirectoryTree->Directory();
            messages.texts.clear();
            TypeIntoNextFileDialog(row.typed);
            form->mfOpenMoxClick();
            if (row.opens) {
                EXPECT_TRUE(messages.texts.empty());
                EXPECT_EQ(form->Files.ImagePath, real + "/A.MOX");
                EXPECT_EQ(form->DirectoryTree->Directory(), real);
            } else {
                ASSERT_EQ(messages.texts.size(), 1u);
                EXPECT_EQ(messages.texts[0].Utf8(), "画像情報取得失敗。");
                EXPECT_EQ(form->Files.ImagePath, hole + "/START.MOX");
                EXPECT_EQ(form->DirectoryTree->Directory(), folder);
            }
        }
    }
}

// A typed name that begins with "~" is taken from the home folder, as a shell takes it on the
// command line.
TEST_F(MainFormTest, ATypedNameFromTildeOpensInTheHomeFolder)
{
    const std::string home = programFolder.path().toStdString() + "/home";
    std::filesystem::create_directories(home);
    samplegen::MoxSampleOptions image;
    image.lineCount = 3000;
    ASSERT_TRUE(samplegen::WriteMoxSample(home + "/HOLE1.MOX", image));
    const auto form = MakeForm();
    ShowAndSettle(*form);
    const QByteArray previous = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home));
    TypeIntoNextFileDialog({"~/hole1.mox"});
    form->mfOpenMoxClick();
    qputenv("HOME", previous);
    EXPECT_EQ(form->Files.ImagePath, home + "/HOLE1.MOX");
    EXPECT_TRUE(messages.texts.empty());
}

// A name typed in a folder that does not exist: the open says that the image's information
// could not be read, once, and the file browser stays where it was, without a second box.
TEST_F(MainFormTest, OpeningANameInAFolderThatDoesNotExistSaysSoOnce)
{
    const std::string start = programFolder.filePath("START.MOX").toStdString();
    samplegen::MoxSampleOptions image;
    image.lineCount = 3000;
    ASSERT_TRUE(samplegen::WriteMoxSample(start, image));
    for (const char* language : {"/US", "/JP"}) {
        messages.texts.clear();
        const auto form = MakeForm({language});
        ShowAndSettle(*form);
        form->OpenImageFile(start);
        const std::string folder = form->DirectoryTree->Directory();
        const std::string drive = form->DriveCombo->Drive();
        QString proposed;
        AnswerNextFileDialog(proposed, QString::fromUtf8("無いフォルダ/ボHOLE.MOX"));
        EXPECT_NO_THROW(form->mfOpenMoxClick()) << language;
        ASSERT_EQ(messages.texts.size(), 1u) << language;
        EXPECT_EQ(messages.texts[0].Utf8(), "画像情報取得失敗。") << language;
        EXPECT_EQ(form->Files.ImagePath, start) << language;
        EXPECT_EQ(form->DirectoryTree->Directory(), folder) << language;
        EXPECT_EQ(form->DriveCombo->Drive(), drive) << language;
    }
}

// The image runs from 10 m to 11.024 m, a bottom the header library makes from the last line's
// tag as 11.024000000000001: a start depth typed as the bottom must still be ignored.
TEST_F(MainFormTest, CommandLineStartDepthAtTheImageEdges)
{
    const std::string path = programFolder.filePath("HOLE1.MOX").toStdString();
    samplegen::MoxSampleOptions options;
    options.lineCount = 1025;
    ASSERT_TRUE(samplegen::WriteMoxSample(path, options));
    struct Row {
        const char* depth;
        bool jumps;
    };
    const Row rows[] = {{"11.023", true}, {"11.024", false}, {"11.0245", false}, {"10", false}, {"9.999", false}};
    for (const Row& row : rows) {
        const auto form = MakeForm({"/D", row.depth, path});
        ShowAndSettle(*form);
        ASSERT_EQ(form->Files.ImagePath, path) << row.depth;
        ASSERT_GT(form->Files.ImageHeader.RecEnd, 11.024);
        if (row.jumps) {
            EXPECT_GT(form->Files.CurrentDepth, 10.5) << row.depth;
        } else {
            EXPECT_DOUBLE_EQ(form->Files.CurrentDepth, 10.0) << row.depth;
        }
    }
}

TEST_F(MainFormTest, RelativeCommandLineImageIsFoundFromTheCurrentFolderInAnyCase)
{
    const std::string path = programFolder.filePath("HOLE1.MOX").toStdString();
    samplegen::MoxSampleOptions options;
    options.lineCount = 3000;
    ASSERT_TRUE(samplegen::WriteMoxSample(path, options));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(programFolder.path()));
    const std::vector<std::vector<std::string>> commandLines = {{"HOLE1.MOX"}, {"/D", "10.05", "hole1.mox"},
                                                                {"./Hole1.Mox"}};
    for (const auto& arguments : commandLines) {
        const auto form = MakeForm(arguments);
        ShowAndSettle(*form);
        EXPECT_EQ(form->Files.ImagePath, path) << arguments.back();
        EXPECT_EQ(form->FileList->FileName(), path) << arguments.back();
        if (arguments.size() > 1) {
            EXPECT_NEAR(form->Files.CurrentDepth, 10.04, 1e-9);
        }
    }
    QDir::setCurrent(previous);
}

// Folders and files copied from Windows keep their code page 932 names; 表 (0x95 0x5C),
// ソ (0x83 0x5C), 能 (0x94 0x5C) and 十 (0x8F 0x5C) end in the byte of a backslash.
struct ByteNamedCommandLine {
    std::string folder;   // of the image, below the program folder
    std::string image;
    std::string workingFolder;  // below the program folder
    std::string argument;       // empty: the image's absolute path
};

TEST_F(MainFormTest, CommandLineImagesInFoldersNamedInCodePage932)
{
    const std::string survey = "\x95\x5c\x83\x5c\x92\xb2\x8d\xb8";  // 表ソ調査
    const ByteNamedCommandLine cases[] = {
        {"\x95\x5c", "\x94\x5c.MOX", "\x95\x5c", "./\x94\x5c.mox"},              // in 表: 能.MOX
        {"\x95\x5c", "\x83\x5c.MOX", "\x95\x5c", "\x83\x5c.MOX"},  // ソ.MOX beside 能.MOX, alike as UTF-8
        {survey, "HOLE1.MOX", "\x94\x5c", "../" + survey + "/HOLE1.MOX"},    // from 能
        {survey, "HOLE1.MOX", "", survey + "/hole1.mox"},
        {survey + "/\x8f\x5c", "\x94\x5c.MOX", "", ""},                       // 表ソ調査/十/能.MOX
    };
    const std::string root = programFolder.path().toStdString() + "/";
    for (const auto& row : cases) {
        std::filesystem::create_directories(root + row.folder);
        std::filesystem::create_directories(root + row.workingFolder);
    }
    const QString previous = QDir::currentPath();
    for (const auto& row : cases) {
        const std::string folder = root + row.folder;
        const std::string path = folder + "/" + row.image;
        samplegen::MoxSampleOptions options;
        options.locality = row.image.substr(0, row.image.size() - 4);
        ASSERT_TRUE(samplegen::WriteMoxSample(path, options));
        ASSERT_TRUE(samplegen::WriteSampleFile(path.substr(0, path.size() - 4) + ".MXE",
                                               samplegen::MakeDocumentSample({row.image})));
        ASSERT_EQ(::chdir((root + row.workingFolder).c_str()), 0);
        const auto form = MakeForm({row.argument.empty() ? path : row.argument});
        ShowAndSettle(*form);
        EXPECT_EQ(form->Files.ImagePath, path) << row.argument;
        EXPECT_EQ(form->DirectoryTree->Directory(), folder) << row.argument;
        EXPECT_EQ(form->FileList->FileName(), path) << row.argument;
        EXPECT_EQ(form->Locality->text(), platform::Cp932ToQString(options.locality)) << row.argument;
        EXPECT_TRUE(MxrqManager->DocumentLoaded) << row.argument;
        EXPECT_TRUE(messages.texts.empty()) << row.argument;
    }
    QDir::setCurrent(previous);
}

TEST_F(MainFormTest, FolderListStartsAtTheCurrentFolder)
{
    const std::string path = programFolder.filePath("HOLE1.MOX").toStdString();
    ASSERT_TRUE(samplegen::WriteMoxSample(path, samplegen::MoxSampleOptions{}));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(programFolder.path()));
    const auto form = MakeForm();
    QDir::setCurrent(previous);
    const std::string folder = QFileInfo(programFolder.path()).canonicalFilePath().toStdString();
    EXPECT_EQ(form->DirectoryTree->Directory(), folder);
    EXPECT_EQ(form->DriveCombo->Drive(), platform::DriveComboBox::DriveOfPath(form->DriveCombo->Drives(), folder));
    ASSERT_EQ(form->FileList->Count(), 1);
    EXPECT_EQ(form->FileList->Item(0), "HOLE1.MOX");
}

struct StartDepthCase {
    std::vector<std::string> arguments;
    std::optional<double> depth;
};

TEST(MainFormCommandLine, StartDepthFollowsSlashD)
{
    const StartDepthCase cases[] = {
        {{"p", "C:\\scan", "data\\b1.mox", "/D", "12.5"}, 12.5},
        {{"p", "12.5", "/D"}, std::nullopt},
        {{"p", "/d", "12.5"}, std::nullopt},
        {{"p", "/D", "abc", "30"}, 30.0},
        {{"p", "/D", "-1.5"}, -1.5},
        {{"p"}, std::nullopt},
    };
    for (const StartDepthCase& row : cases)
        EXPECT_EQ(CommandLineStartDepth(row.arguments), row.depth) << row.arguments.back();
    EXPECT_TRUE(IsDepthText(""));
    EXPECT_TRUE(IsDepthText("+1.5"));
    EXPECT_FALSE(IsDepthText("1e5"));
}

TEST(MainFormCommandLine, PathArgumentsJoinUntilTheImageExtension)
{
    const std::vector<std::string> split = {"p", "C:\\scan", "data\\b1.mox", "/D", "12.5"};
    EXPECT_EQ(JoinPathArguments(split, 1), "C:\\scan data\\b1.mox");
    EXPECT_EQ(JoinPathArguments({"p", "C:\\a", "b"}, 1), "C:\\a b ");
    EXPECT_EQ(JoinPathArguments({"p", "C:\\x.mox\\y", "z.MOX"}, 1), "C:\\x.mox\\y z.MOX");

    std::vector<std::string> asked;
    const auto exists = [&](const std::string& path) {
        asked.push_back(path);
        return path == "C:\\scan data\\b1.mox";
    };
    EXPECT_EQ(CommandLineImagePath(split, exists), "C:\\scan data\\b1.mox");
    // A relative name is taken as a path as well.
    const auto relative = [](const std::string& path) { return path == "data/b1.MOX"; };
    EXPECT_EQ(CommandLineImagePath({"p", "/D", "7.3", "data/b1.MOX"}, relative), "data/b1.MOX");
    // A path that does not exist is passed over for the next one.
    const auto second = [](const std::string& path) { return path == "/data/b2.MOX"; };
    EXPECT_EQ(CommandLineImagePath({"p", "/data/b1.MOX", "/data/b2.MOX"}, second), "/data/b2.MOX");
}
