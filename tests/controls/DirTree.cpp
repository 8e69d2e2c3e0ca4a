// The folder tree and its file list on temporary folders: lazy filling, the current folder,
// the change handler's answer, merging of folders made later, and the file mask.
#include "viewer/controls/DirTree.h"

#include "DirTreeFolder.h"

#include "platform/ui/DriveComboBox.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The vector is taken by value and sorted, for comparisons where the order the tree or list keeps
// is not the point.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::ranges::sort(names);
    return names;
}

// SeekNode gives a negative index when no child has that name; returning nullptr lets the callers'
// ASSERT_NE catch a missing node.
QTreeWidgetItem* Child(QTreeWidgetItem* node, const std::string& name)
{
    const int index = TDirecTree::SeekNode(node, name);
    return index < 0 ? nullptr : node->child(index);
}

class DirTreeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.Path().empty());
        folder_.Folder("A/A1");
        folder_.Folder("B");
        folder_.File("A/one.MOX");
        folder_.File("A/two.txt");
        tree_ = std::make_unique<TDirecTree>();
        tree_->SetFileList(&files_);
        tree_->SetDirectory(folder_.Path());
        root_ = tree_->SeekDirecNode(folder_.Path());
        ASSERT_NE(root_, nullptr);
    }

    std::string Path(const std::string& relative) const { return folder_.Path() + "/" + relative; }

    DirTreeFolder folder_;
    TVnFileList files_;
    std::unique_ptr<TDirecTree> tree_;
    QTreeWidgetItem* root_ = nullptr;
};

TEST_F(DirTreeTest, ShowsSubfoldersAsExpandableChildrenAndMakesTheFolderCurrent)
{
    EXPECT_EQ(Sorted(ChildNames(root_)), (std::vector<std::string>{"A", "B"}));
    for (const char* name : {"A", "B"}) {
        // A subfolder that has not been read holds only a "." child, so it shows as expandable
        // before its contents are read.
        EXPECT_EQ(ChildNames(Child(root_, name)), std::vector<std::string>{"."}) << name;
    }
    EXPECT_EQ(tree_->GetDir(root_), folder_.Path());
    EXPECT_EQ(tree_->CurrentDir(), folder_.Path());
    EXPECT_EQ(tree_->currentItem(), root_);
    EXPECT_TRUE(root_->isExpanded());
    EXPECT_EQ(tree_->topLevelItem(0)->text(0).toStdString(), tree_->Drive());
    EXPECT_EQ(files_.Directory(), folder_.Path());
}

TEST_F(DirTreeTest, CodePage932NamesShowDecodedAndKeepTheirBytes)
{
    // "穴" as a folder copied from Windows holds it, with a file of the same name inside.
    const std::string hole = "\x8c\x8a";
    folder_.Folder(hole);
    folder_.File(hole + "/" + hole + ".MOX");
    // UpdateDirec rereads the current folder so the new folder gets a node. Child then finds that
    // node by its raw bytes, while its text is the decoded form.
    tree_->UpdateDirec();
    QTreeWidgetItem* node = Child(root_, hole);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), QString::fromUtf8("\u7a74"));
    tree_->SetDirectory(Path(hole));
    // The file list's directory keeps the folder's raw byte path, not the decoded text.
    EXPECT_EQ(files_.Directory(), Path(hole));
    ASSERT_EQ(files_.count(), 1);
    EXPECT_EQ(files_.item(0)->text(), QString::fromUtf8("\u7a74.MOX"));
}

TEST_F(DirTreeTest, ExpandingANodeReadsItMakesItCurrentAndMovesTheFileList)
{
    QTreeWidgetItem* a = Child(root_, "A");
    // Expanding A replaces its "." placeholder with the real subfolder and makes A current. The
    // file list shows only the files, not A1.
    tree_->expandItem(a);

    EXPECT_EQ(ChildNames(a), std::vector<std::string>{"A1"});
    EXPECT_EQ(tree_->CurrentDir(), Path("A"));
    EXPECT_EQ(tree_->currentItem(), a);
    EXPECT_EQ(files_.Directory(), Path("A"));
    EXPECT_EQ(Sorted(files_.Items()), (std::vector<std::string>{"one.MOX", "two.txt"}));
}

TEST_F(DirTreeTest, ChangeHandlerAnswerDecidesTheSelectionButTheFolderMovesEither)
{
    struct Case {
        bool answer;
        bool byMouse;
    };
    // Every pairing of the handler's answer with a change by code or by mouse click.
    const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << " mouse " << c.byMouse);
        // Each round starts again from the root, so reaching B is always a change.
        tree_->SetDirectory(folder_.Path());
        ASSERT_EQ(tree_->currentItem(), root_);
        std::vector<std::string> asked;
        tree_->OnChangeDir = [&](TDirecTree&, const std::string& dir, bool& canChange) {
            asked.push_back(dir);
            canChange = c.answer;
        };
        QTreeWidgetItem* b = Child(root_, "B");
        if (c.byMouse) {
            // A mouse click needs a shown, exposed window, or visualItemRect has no place to
            // click.
            tree_->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(tree_.get()));
            QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {},
                              tree_->visualItemRect(b).center());
        } else {
            tree_->setCurrentItem(b);
        }
        EXPECT_EQ(asked, std::vector<std::string>{Path("B")});
        EXPECT_EQ(tree_->CurrentDir(), Path("B"));
        EXPECT_EQ(files_.Directory(), Path("B"));
        // A refusal keeps the root selected, yet CurrentDir and the file list have already moved
        // to B.
        QTreeWidgetItem* selected = c.answer ? b : root_;
        EXPECT_EQ(tree_->currentItem(), selected);
        EXPECT_EQ(tree_->selectedItems(), QList<QTreeWidgetItem*>{selected});
        tree_->OnChangeDir = nullptr;
    }
}

// Setting the folder that is already current raises no change and does not reread the list.
// late.MOX only shows once the list is set to that folder directly.
TEST_F(DirTreeTest, SameFolderTwiceDoesNothingWhileTheFileListReadsItAgain)
{
    int raised = 0;
    tree_->OnChangeDir = [&](TDirecTree&, const std::string&, bool&) { ++raised; };
    folder_.File("late.MOX");

    tree_->SetDirectory(folder_.Path());
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(files_.Items().empty());

    files_.SetDirectory(folder_.Path());
    EXPECT_EQ(files_.Items(), std::vector<std::string>{"late.MOX"});
}

// A plain QListWidget is ignored and the old list stays attached. nullptr detaches, and a new
// TVnFileList is moved to the current folder when it is attached. Destroying an attached list
// leaves the tree holding nullptr.
TEST_F(DirTreeTest, OnlyAFileListOfItsOwnKindIsAttached)
{
    QListWidget plain;
    tree_->SetFileList(&plain);
    EXPECT_EQ(tree_->FileList(), &files_);

    tree_->SetFileList(nullptr);
    EXPECT_EQ(tree_->FileList(), nullptr);

    auto other = std::make_unique<TVnFileList>();
    tree_->SetFileList(other.get());
    EXPECT_EQ(other->Directory(), folder_.Path());
    other.reset();
    EXPECT_EQ(tree_->FileList(), nullptr);
}

TEST_F(DirTreeTest, AMissingPathComponentEndsTheWalkAtTheDeepestNodeFound)
{
    const std::vector<std::string> before = ChildNames(root_);

    // The walk stops at the deepest node that exists and adds no node for the missing parts.
    EXPECT_EQ(tree_->SeekDirecNode(Path("missing/deeper")), root_);
    EXPECT_EQ(tree_->SeekDirecNode(Path("A/missing")), Child(root_, "A"));
    EXPECT_EQ(ChildNames(root_), before);

    // Nor is a missing folder read into its parent's node.
    tree_->UpdateDirectory(Path("missing"));
    EXPECT_EQ(ChildNames(root_), before);
    // The current folder also stays where it was.
    EXPECT_EQ(tree_->CurrentDir(), folder_.Path());
}

// C is made after the root was read. Seeking C/D reads C into the root as one node placed after
// the existing ones, not as a second copy.
TEST_F(DirTreeTest, AFolderMadeAfterItsParentWasReadIsMergedNotDoubled)
{
    const std::vector<std::string> before = ChildNames(root_);
    folder_.Folder("C/D");

    QTreeWidgetItem* d = tree_->SeekDirecNode(Path("C/D"));

    ASSERT_NE(d, nullptr);
    EXPECT_EQ(tree_->GetDir(d), Path("C/D"));
    std::vector<std::string> expected = before;
    expected.push_back("C");
    EXPECT_EQ(ChildNames(root_), expected);
}

// Rereading keeps surviving folders in place, appends new ones at the end and drops those that are
// gone.
TEST_F(DirTreeTest, RereadingAppendsNewFoldersRemovesVanishedOnesAndKeepsTheOrder)
{
    folder_.Folder("C");
    tree_->UpdateDirectory(folder_.Path());
    std::vector<std::string> expected = ChildNames(root_);
    // fs::remove can delete B here because it is an empty folder.
    fs::remove(Path("B"));
    folder_.Folder("E");
    tree_->expandItem(Child(root_, "A"));
    // The A1 node's address is kept to show that rereading the root does not rebuild nodes below a
    // kept folder.
    const QTreeWidgetItem* a1 = Child(Child(root_, "A"), "A1");

    tree_->UpdateDirectory(folder_.Path());

    std::erase(expected, "B");
    expected.push_back("E");
    EXPECT_EQ(ChildNames(root_), expected);
    // Kept nodes are the same nodes, with what was read below them.
    EXPECT_EQ(Child(Child(root_, "A"), "A1"), a1);
}

// stText sorts without regard to case at every level read. "a0", "A1", "z" and "A", "a3", "B",
// "b2" are both in plain alphabetical order.
TEST_F(DirTreeTest, TextSortOrdersEveryLevelWithoutRegardToCase)
{
    for (const char* name : {"b2", "a3", "A/z", "A/a0"})
        folder_.Folder(name);
    tree_->UpdateDirectory(folder_.Path());
    tree_->SetSortType(stText);
    // Setting A as current makes the tree read A's children, so the second level is sorted too.
    tree_->SetDirectory(Path("A"));

    EXPECT_EQ(ChildNames(root_), (std::vector<std::string>{"A", "a3", "B", "b2"}));
    EXPECT_EQ(ChildNames(Child(root_, "A")), (std::vector<std::string>{"a0", "A1", "z"}));
}

TEST_F(DirTreeTest, APathThatIsNoMountedDriveChangesNothing)
{
    const std::string drive = tree_->Drive();
    // One path is a folder that is not a mount point and one does not exist; both are ignored, and
    // the old drive and nodes stay.
    for (const std::string& notADrive : {folder_.Path(), std::string("/no/such/mount")}) {
        tree_->SetDrive(notADrive);
        EXPECT_EQ(tree_->Drive(), drive) << notADrive;
        EXPECT_EQ(tree_->SeekDirecNode(folder_.Path()), root_) << notADrive;
    }
}

TEST_F(DirTreeTest, AnotherDriveShowsItsRootFilled)
{
    const std::vector<std::string> drives = platform::DriveComboBox::MachineDrives();
    const auto other =
        std::ranges::find_if(drives, [&](const std::string& d) { return d != tree_->Drive(); });
    // The test needs a second mounted drive to switch to.
    if (other == drives.end())
        GTEST_SKIP() << "this machine has one drive";

    tree_->SetDrive(*other);

    // Switching replaces the tree with one top-level item for the new drive, filled with that
    // drive's subfolders.
    ASSERT_EQ(tree_->topLevelItemCount(), 1);
    QTreeWidgetItem* top = tree_->topLevelItem(0);
    EXPECT_EQ(top->text(0).toStdString(), *other);
    EXPECT_EQ(tree_->Drive(), *other);
    EXPECT_EQ(tree_->CurrentDir(), *other);
    std::vector<std::string> subfolders;
    for (const fs::directory_entry& entry : fs::directory_iterator(*other)) {
        const std::string name = entry.path().filename().string();
        // The error_code overload makes an entry that cannot be checked count as no folder instead
        // of throwing.
        std::error_code error;
        // Names starting with '.' are left out, matching what the tree shows.
        if (!name.starts_with('.') && entry.is_directory(error))
            subfolders.push_back(name);
    }
    EXPECT_EQ(Sorted(ChildNames(top)), Sorted(subfolders));
}

// The mask matches regardless of case and only regular files: DIR.MOX and .hidden.MOX never
// appear, and "*.*" also takes notes.txt. A missing folder leaves the list in the folder it had.
TEST(TVnFileListTest, MaskMatchesPlainFilesWithoutRegardToCase)
{
    DirTreeFolder folder;
    folder.File("HOLE1.MOX");
    folder.File("hole2.mox");
    folder.File("notes.txt");
    folder.File(".hidden.MOX");
    folder.Folder("DIR.MOX");
    DirTreeFolder empty;
    empty.File("notes.txt");

    struct Case {
        std::string dir;
        std::string mask;
        std::vector<std::string> names;
        std::string directoryAfter;
    };
    const std::string missing = folder.Path() + "/missing";
    const Case cases[] = {
        {folder.Path(), "*.MOX", {"HOLE1.MOX", "hole2.mox"}, folder.Path()},
        {folder.Path(), "*.*", {"HOLE1.MOX", "hole2.mox", "notes.txt"}, folder.Path()},
        {empty.Path(), "*.MOX", {}, empty.Path()},
        {missing, "*.MOX", {}, folder.Path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir + " " + c.mask);
        TVnFileList list;
        // Each list starts in folder.Path(), so the missing-folder case can show that the
        // directory did not change.
        list.SetDirectory(folder.Path());
        list.SetMask(c.mask);
        list.SetDirectory(c.dir);
        EXPECT_EQ(Sorted(list.Items()), c.names);
        EXPECT_EQ(list.Directory(), c.directoryAfter);
    }
}

// A new list points at the process's current folder and holds nothing. It picks up a new file only
// when Update is called.
TEST(TVnFileListTest, StartsEmptyInTheCurrentFolderAndUpdateRereads)
{
    DirTreeFolder folder;
    TVnFileList list;
    EXPECT_EQ(list.Directory(), fs::current_path().string());
    EXPECT_EQ(list.count(), 0);

    list.SetDirectory(folder.Path());
    folder.File("new.MOX");
    EXPECT_EQ(list.count(), 0);
    list.Update();
    EXPECT_EQ(list.Items(), std::vector<std::string>{"new.MOX"});
}

}  // namespace
