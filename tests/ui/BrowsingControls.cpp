// The drive box, folder list and file list of the file browser, and paths as the screen shows
// them, on temporary folders.
#include "platform/ui/DirectoryListBox.h"
#include "platform/ui/DriveComboBox.h"
#include "platform/ui/ExceptionBox.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/HelpFile.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/QtStrings.h"
#include "tests/support/HeapInUse.h"
#include "tests/support/MixedEncodingFolders.h"
#include "tests/support/RecordingSink.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class Folder : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp_.isValid()); }
    // Qt's own removal skips names that are not UTF-8.
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(temp_.path().toStdString(), ignored);
    }
    std::string Root() const { return fs::canonical(temp_.path().toStdString()).string(); }
    void MakeFile(const std::string& name) const { std::ofstream(Root() + "/" + name) << "x"; }
    void MakeFolder(const std::string& name) const { fs::create_directory(Root() + "/" + name); }

    QTemporaryDir temp_;
};

std::vector<std::string> Entries(const FileListBox& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i)
        names.push_back(list.Item(i));
    return names;
}

}  // namespace

struct MaskCase {
    const char* name;
    const char* mask;
    bool matches;
};

class FileMask : public testing::TestWithParam<MaskCase> {};

TEST_P(FileMask, MatchesWithoutRegardToCase)
{
    EXPECT_EQ(FileListBox::MatchesMask(GetParam().name, GetParam().mask), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileMask,
    testing::Values(MaskCase{"HOLE1.MOX", "*.MOX", true}, MaskCase{"hole1.mox", "*.MOX", true},
                    MaskCase{"Hole1.Mox", "*.MOX", true}, MaskCase{"hole1.moxx", "*.MOX", false},
                    MaskCase{"hole1.mo", "*.MOX", false}, MaskCase{".MOX", "*.MOX", true},
                    MaskCase{"MOX", "*.MOX", false}, MaskCase{"noext", "*.*", true},
                    MaskCase{"a.mxe", "*.MXK;*.MXE", true}, MaskCase{"a.mxk", " *.MXK ; *.MXE", true},
                    MaskCase{"ab.c", "a?.c", true}, MaskCase{"a.c", "a?.c", false},
                    MaskCase{"a.b.MOX", "*.MOX", true}, MaskCase{"x", "", false}));

TEST_F(Folder, FileListShowsMatchingRegularFilesSortedWithoutRegardToCase)
{
    for (const char* name : {"c.Mox", "A.MOX", "b.mox", "d.mxe", "noext", "e.moxx"})
        MakeFile(name);
    MakeFolder("f.MOX");  // a folder is no file
    FileListBox list;
    list.SetMask("*.MOX");
    list.SetDirectory(Root());
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"A.MOX", "b.mox", "c.Mox"}));
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.FileName(), "");
    list.SetItemIndex(1);
    EXPECT_EQ(list.FileName(), Root() + "/b.mox");
}

TEST_F(Folder, FileListUpdateKeepsTheSelectedFile)
{
    MakeFile("b.MOX");
    FileListBox list;
    list.SetMask("*.MOX");
    list.SetDirectory(Root());
    list.SetItemIndex(0);
    MakeFile("a.MOX");
    list.Update();
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"a.MOX", "b.MOX"}));
    EXPECT_EQ(list.Item(list.ItemIndex()), "b.MOX");
}

TEST_F(Folder, FileListOfAMissingFolderThrowsAndListsNothing)
{
    MakeFile("a.MOX");
    FileListBox list;
    list.SetDirectory(Root());
    EXPECT_EQ(list.Count(), 1);
    EXPECT_THROW(list.SetDirectory(Root() + "/gone"), DriveNotReady);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(Folder, FileListSignalsUserSelectionsOnly)
{
    for (const char* name : {"a.MOX", "b.MOX"})
        MakeFile(name);
    FileListBox list;
    list.SetMask("*.MOX");
    list.SetDirectory(Root());
    QSignalSpy clicked(&list, &FileListBox::Clicked);
    QSignalSpy doubleClicked(&list, &FileListBox::DoubleClicked);
    list.SetItemIndex(0);
    EXPECT_EQ(clicked.count(), 0);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(list.ItemIndex(), 1);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(doubleClicked.count(), 1);
}

TEST_F(Folder, DirectoryListShowsAncestorsThenVisibleSubfoldersAndDrivesTheFileList)
{
    MakeFolder("sub1");
    MakeFolder("Sub2");
    MakeFolder("abc");
    MakeFolder(".hidden");
    MakeFile("a.MOX");
    FileListBox files;
    files.SetMask("*.MOX");
    DirectoryListBox folders;
    folders.SetFileList(&files);
    QSignalSpy changed(&folders, &DirectoryListBox::Changed);
    folders.SetDirectory(Root() + "/");
    EXPECT_EQ(folders.Directory(), Root());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(files.Directory(), Root());
    EXPECT_EQ(files.Count(), 1);

    // "/" and one entry per component of the root, then the subfolders.
    const fs::path root(Root());
    const int depth = static_cast<int>(std::distance(root.begin(), root.end()));
    ASSERT_EQ(folders.count(), depth + 3);
    EXPECT_EQ(folders.item(0)->text(), "/");
    EXPECT_EQ(folders.currentRow(), depth - 1);
    EXPECT_EQ(folders.item(depth)->text().trimmed(), "abc");
    EXPECT_EQ(folders.item(depth + 1)->text().trimmed(), "sub1");
    EXPECT_EQ(folders.item(depth + 2)->text().trimmed(), "Sub2");
}

TEST_F(Folder, DirectoryListStartsAtTheCurrentFolderAndShowsCodePage932NamesAsTheFileListDoes)
{
    // "テスト" and "穴" as a folder copied from Windows holds them: code page 932 bytes.
    const std::string katakana = "\x83\x65\x83\x58\x83\x67";
    const std::string hole = "\x8c\x8a";
    MakeFolder(katakana);
    fs::create_directory(Root() + "/" + katakana + "/" + hole);
    MakeFile(katakana + "/" + hole + ".MOX");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(Root())));
    FileListBox files;
    files.SetMask("*.MOX");
    DirectoryListBox folders;
    folders.SetFileList(&files);
    QDir::setCurrent(previous);
    EXPECT_EQ(folders.Directory(), Root());
    EXPECT_EQ(files.Directory(), Root());

    folders.SetDirectory(Root() + "/" + katakana);
    ASSERT_EQ(files.Count(), 1);
    EXPECT_EQ(files.item(0)->text(), QString::fromUtf8("\u7a74.MOX"));
    // The current folder, then its subfolder.
    ASSERT_GE(folders.count(), 2);
    EXPECT_EQ(folders.item(folders.count() - 2)->text().trimmed(), QString::fromUtf8("\u30c6\u30b9\u30c8"));
    EXPECT_EQ(folders.item(folders.count() - 1)->text().trimmed(), QString::fromUtf8("\u7a74"));
    folders.setCurrentRow(folders.count() - 1);
    QTest::keyClick(&folders, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(folders.Directory(), Root() + "/" + katakana + "/" + hole);
}

TEST_F(Folder, PathsShowCodePage932NamesDecodedAndMapBackToTheirBytes)
{
    // "ボーリング2.MOX" and the folder "表ソ" as copied from Windows (表 and ソ end in the byte
    // 0x5C), beside a folder with a UTF-8 name.
    const std::string boring = "\x83\x7b\x81\x5b\x83\x8a\x83\x93\x83\x4f" "2.MOX";
    const std::string table = "\x95\x5c\x83\x5c";
    const std::string survey = "調査";
    MakeFolder(survey);
    MakeFile(survey + "/" + boring);
    MakeFolder(table);
    MakeFile(table + "/" + boring);
    MakeFile(table + "/HOLE1.MOX");
    const QString root = QString::fromStdString(Root());
    struct Row {
        std::string path;
        QString shown;
    };
    const Row rows[] = {
        {Root() + "/" + survey + "/" + boring, root + QString::fromUtf8("/調査/ボーリング2.MOX")},
        {Root() + "/" + table + "/" + boring, root + QString::fromUtf8("/表ソ/ボーリング2.MOX")},
        {Root() + "/" + table + "/HOLE1.MOX", root + QString::fromUtf8("/表ソ/HOLE1.MOX")},
        {Root() + "/" + table, root + QString::fromUtf8("/表ソ")},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PathToQString(row.path), row.shown) << row.shown.toStdString();
        EXPECT_EQ(FindPathShownAs(row.shown), row.path) << row.shown.toStdString();
    }
    // Names that no entry shows keep their UTF-8 bytes, and so does the rest of the path.
    EXPECT_EQ(FindPathShownAs(root + QString::fromUtf8("/表ソ/新規.MOX")), Root() + "/" + table + "/新規.MOX");
    EXPECT_EQ(FindPathShownAs(root + QString::fromUtf8("/無い/ボーリング2.MOX")), Root() + "/無い/ボーリング2.MOX");

    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    const std::string relative = FindPathShownAs(QString::fromUtf8("表ソ/ボーリング2.MOX"));
    QDir::setCurrent(previous);
    EXPECT_EQ(relative, table + "/" + boring);
}

// A Japanese desktop's own folder (UTF-8) holding what was copied from Windows (code page 932):
// 地表調査/表ソ (0x5C bytes) with 能十.MOX, 能十.MXE and HOLE1.MOX, 地.MOX (no 0x5C), ソ.MOX beside a UTF-8
// ソ.MOX, and two names that are neither and both show as "�x.MOX".
TEST_F(Folder, PathsShowNameByNameAndTypedNamesMapBackToTheirOwnBytes)
{
    const MixedEncodingFolders folders(Root());
    const std::string able = folders.Deep + "/\x94\x5c\x8f\x5c.MOX";
    const std::string hole = folders.Deep + "/HOLE1.MOX";
    const std::string document = folders.Deep + "/\x94\x5c\x8f\x5c.MXE";
    const std::string ground = folders.Downloads + "/\x92\x6e.MOX";
    const std::string soCp932 = folders.Downloads + "/\x83\x5c.MOX";
    const std::string soUtf8 = folders.Downloads + "/ソ.MOX";
    const std::string first = folders.Downloads + "/\x80x.MOX";
    const std::string second = folders.Downloads + "/\xfdx.MOX";
    for (const std::string& file : {able, hole, document, ground, soCp932, soUtf8, first, second})
        std::ofstream(file) << "x";

    const struct {
        std::string path;
        QString shown;
    } paths[] = {
        {able, folders.Shown("地表調査/表ソ/能十.MOX")},
        {ground, folders.Shown("地.MOX")},
        {soCp932, folders.Shown("ソ.MOX")},
        {soUtf8, folders.Shown("ソ.MOX")},
        {first, folders.Shown("\uFFFDx.MOX")},
        {second, folders.Shown("\uFFFDx.MOX")},
    };
    for (const auto& row : paths)
        EXPECT_EQ(PathToQString(row.path), row.shown) << row.path;

    const struct {
        QString typed;
        std::string proposal;
        std::string found;
    } typed[] = {
        // The proposal as it reads is the proposed file, whatever else shows alike.
        {folders.Shown("地表調査/表ソ/能十.MOX"), able, able},
        {folders.Shown("ソ.MOX"), soCp932, soCp932},
        {folders.Shown("ソ.MOX"), soUtf8, soUtf8},
        {folders.Shown("\uFFFDx.MOX"), second, second},
        {folders.Shown("\uFFFDx.MOX"), first, first},
        // Typed in another letter case, as names copied from Windows are.
        {folders.Shown("地表調査/表ソ/能十.mxe"), {}, document},
        {folders.Shown("地表調査/表ソ/能十.mox"), {}, able},
        {folders.Shown("地表調査/表ソ/hole1.mox"), able, hole},
        {folders.Shown("地.mox"), {}, ground},
        // Of several that match, the exact bytes first, then the proposal, then the first.
        {folders.Shown("ソ.MOX"), able, soUtf8},
        {folders.Shown("ソ.mox"), soUtf8, soUtf8},
        {folders.Shown("ソ.mox"), able, soCp932},
        {folders.Shown("\uFFFDx.mox"), second, second},
        {folders.Shown("\uFFFDx.mox"), {}, first},
    };
    for (const auto& row : typed)
        EXPECT_EQ(FindPathShownAs(row.typed, row.proposal), row.found) << row.typed.toStdString();
}

TEST_F(Folder, DirectoryListOpensAnEntryOnEnterAndAnAncestorLikewise)
{
    MakeFolder("sub");
    DirectoryListBox folders;
    folders.SetDirectory(Root());
    folders.setCurrentRow(folders.count() - 1);
    QTest::keyClick(&folders, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(folders.Directory(), Root() + "/sub");
    folders.setCurrentRow(0);
    QTest::keyClick(&folders, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(folders.Directory(), "/");
}

// ".." after a symbolic link leads to the parent of the link's target, as the system has it;
// "." and doubled '/' go.
TEST_F(Folder, DirectoryListGoesUpFromWhereALinkLeads)
{
    fs::create_directories(Root() + "/elsewhere/deep/target");
    MakeFolder("hole");
    fs::create_directory_symlink("../elsewhere/deep/target", Root() + "/hole/lnk");
    DirectoryListBox folders;
    folders.SetDirectory(Root() + "/hole/lnk/..");
    EXPECT_EQ(folders.Directory(), Root() + "/elsewhere/deep");
    folders.SetDirectory(Root() + "/hole/.//lnk/./");
    EXPECT_EQ(folders.Directory(), Root() + "/hole/lnk");
}

TEST_F(Folder, DirectoryListKeepsItsFolderWhenTheNewOneCannotBeRead)
{
    DirectoryListBox folders;
    folders.SetDirectory(Root());
    const int shown = folders.count();
    EXPECT_THROW(folders.SetDirectory(Root() + "/gone"), DriveNotReady);
    EXPECT_EQ(folders.Directory(), Root());
    EXPECT_EQ(folders.count(), shown);
    EXPECT_THROW(folders.SetDrive(Root() + "/gone"), DriveNotReady);
}

// A desktop style draws its standard icons at each request, as pictures of their own that the
// pixmap cache keeps at their first paint.
class IconsDrawnAtEachRequest : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap kind, const QStyleOption* option, const QWidget* widget) const override
    {
        if (kind != SP_DirOpenIcon && kind != SP_DirClosedIcon)
            return QProxyStyle::standardIcon(kind, option, widget);
        QPixmap picture(64, 64);
        picture.fill(kind == SP_DirOpenIcon ? Qt::yellow : Qt::darkYellow);
        return QIcon(picture);
    }
};

// Filling the folder list again and again, each fill painted, keeps the heap level: folder
// icons made anew at every fill were cached anew at every paint.
TEST_F(Folder, FillingTheFolderListAgainAndAgainKeepsTheHeapLevel)
{
    MakeFolder("a");
    MakeFolder("b");
    const QString styleName = QApplication::style()->name();
    QApplication::setStyle(new IconsDrawnAtEachRequest);
    {
        DirectoryListBox folders;
        folders.resize(200, 300);
        const auto fill = [&](int times) {
            for (int i = 0; i < times; ++i) {
                folders.SetDirectory(Root() + (i % 2 == 0 ? "/a" : "/b"));
                folders.grab();
            }
        };
        fill(20);
        const std::ptrdiff_t settled = HeapInUse();
        fill(200);
        // About 6 KB a fill were kept before; Qt's own caches may still take some tens of KB once.
        EXPECT_LT(HeapInUse() - settled, 256 * 1024) << "bytes kept after 200 more fills";
    }
    QApplication::setStyle(QStyleFactory::create(styleName));
}

TEST(DriveComboBox, DrivesAreRealMountsRootFirstEachOnce)
{
    const std::string table =
        "overlay / overlay rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "sysfs /sys sysfs rw 0 0\n"
        "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "tmpfs /dev/shm tmpfs rw 0 0\n"
        "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
        "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
        "/dev/sda2 /home ext4 rw 0 0\n"
        "/dev/sda2 /home ext4 rw 0 0\n"
        "systemd-1 /mnt/auto autofs rw 0 0\n";
    EXPECT_EQ(DriveComboBox::DrivesOfMountTable(table),
              (std::vector<std::string>{"/", "/media/usb stick", "/media/cdrom", "/home"}));
}

TEST(DriveComboBox, DriveOfAPathIsTheLongestMountHoldingIt)
{
    const std::vector<std::string> drives{"/", "/media/usb", "/media/usb/inner"};
    EXPECT_EQ(DriveComboBox::DriveOfPath(drives, "/media/usb/a/b.MOX"), "/media/usb");
    EXPECT_EQ(DriveComboBox::DriveOfPath(drives, "/media/usb"), "/media/usb");
    EXPECT_EQ(DriveComboBox::DriveOfPath(drives, "/media/usbx/a"), "/");
    EXPECT_EQ(DriveComboBox::DriveOfPath(drives, "/media/usb/inner/x"), "/media/usb/inner");
}

// A mount and a help file under a Japanese desktop's own folder (UTF-8) and a folder copied
// from Windows (表ソ, code page 932): each name reads as the folder list shows it.
TEST(ScreenPaths, DriveListAndHelpMessageShowPathsNameByName)
{
    const std::string mixed = "/media/ダウンロード/\x95\x5c\x83\x5c";
    const QString shown = QString::fromUtf8("/media/ダウンロード/表ソ");
    DriveComboBox box;
    box.SetDrives({"/", mixed});
    EXPECT_EQ(box.itemText(1), shown);

    const RecordingSink recorder;
    HelpFile help;
    help.SetPath(mixed + "/Sorbix32J.HLP");
    EXPECT_FALSE(help.ShowContents(17, nullptr));
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(ToQString(recorder.shown[0].text), QString::fromUtf8("ヘルプファイルが見つかりません。\n") + shown + "/Sorbix32J.HLP");
}

// A folder that cannot be listed, when its error reaches the exception box, reads as the folder
// list shows it.
TEST(ScreenPaths, AFolderThatCannotBeListedShowsNameByNameInTheExceptionBox)
{
    const std::string mixed = "/media/ダウンロード/\x95\x5c\x83\x5c";
    const ScreenText shown = ExceptionText(std::make_exception_ptr(DriveNotReady(mixed)));
    EXPECT_EQ(ToQString(shown), QString::fromUtf8("/media/ダウンロード/表ソ."));
}

// Qt's file functions reach a path only through the text they show for it. Its decoder takes
// the bytes that are valid UTF-8 here, but drops a byte order mark that begins the text.
TEST(ScreenPaths, QtReachesPathsWhoseTextComesBackAsTheSameBytes)
{
    const struct {
        const char* path;
        bool validUtf8;
        bool reached;
    } rows[] = {
        {"/data/HOLE1.MOX", true, true},
        {"/ダウンロード/穴.MOX", true, true},
        {"/data/\x95\x5c\x83\x5c.MOX", false, false},
        {"\xEF\xBB\xBFHOLE1.MOX", true, false},
        {"/data/\xEF\xBB\xBFHOLE1.MOX", true, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(IsValidUtf8(row.path), row.validUtf8) << row.path;
        EXPECT_EQ(QtShowsPath(row.path), row.reached) << row.path;
    }
}

TEST(DriveComboBox, SelectingADriveByPathRaisesNoChange)
{
    DriveComboBox box;
    box.SetDrives({"/", "/media/usb"});
    QSignalSpy changed(&box, &DriveComboBox::Changed);
    box.SetDrive("/media/usb/scans/HOLE1.MOX");
    EXPECT_EQ(box.Drive(), "/media/usb");
    EXPECT_EQ(box.currentText(), "/media/usb");
    EXPECT_EQ(changed.count(), 0);
    box.SetDrives({"/", "/home", "/media/usb"});
    EXPECT_EQ(box.Drive(), "/media/usb");
}

TEST(DriveComboBox, ThisMachineHasTheRootDriveFirst)
{
    DriveComboBox box;
    ASSERT_GE(box.count(), 1);
    EXPECT_EQ(box.Drives().front(), "/");
}
