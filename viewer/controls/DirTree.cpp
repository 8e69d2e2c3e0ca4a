/*
 * Shows the folders of one drive as a tree that is read lazily, keeps a file list on the current
 * folder, and runs a thread that watches that folder. Each node keeps its raw name under
 * kNameRole. A node whose subfolders are unread holds one placeholder child; MakeNode swaps that
 * child for the real subfolders. WalkTo maps a path to nodes and reads the folders it passes.
 * UpdateDirectory then reads the target folder, points the file list and watcher at it, and
 * records it as current. Selection moves pass through SelectionGuard into CanChange, which calls
 * SetDirectory. While quiet_ is above zero, expansions the tree makes itself do not move the
 * folder.
 */
#include "viewer/controls/DirTree.h"

#include "platform/system/FolderEntries.h"
#include "platform/system/PathLookup.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DriveComboBox.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/QtStrings.h"

#include <QItemSelectionModel>
#include <QScopeGuard>

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace {

namespace fs = std::filesystem;

// Long enough to stay idle, short enough that a stop request is never missed for long.
constexpr int kWakeIntervalMs = 500;
// Holds the name as file-system bytes. GetDir and SeekNode compare these bytes; the text role is
// only for display.
constexpr int kNameRole = Qt::UserRole;
// The only child of a node whose subfolders have not been read; it gives the node its
// expand button.
const std::string kPlaceholder = ".";

std::string NameOf(const QTreeWidgetItem& node)
{
    return node.data(0, kNameRole).toByteArray().toStdString();
}

class FolderNode : public QTreeWidgetItem {
public:
    explicit FolderNode(const std::string& name)
    {
        setText(0, platform::PathToQString(name));
        setData(0, kNameRole, QByteArray::fromStdString(name));
    }

    // Sorting by text goes by name without regard to case, as the folder lists do.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        return platform::NameLessIgnoringCase(NameOf(*this), NameOf(other));
    }
};

// The placeholder child makes the new node expandable before its folder is read. MakeNode drops
// the placeholder on the first read.
void AddFolderNode(QTreeWidgetItem* parent, const std::string& name)
{
    auto* node = new FolderNode(name);
    node->addChild(new FolderNode(kPlaceholder));
    parent->addChild(node);
}

bool HoldsOnlyPlaceholder(const QTreeWidgetItem& node)
{
    // A real subfolder can never be called ".", so a lone child with that name can only be the
    // placeholder.
    return node.childCount() == 1 && NameOf(*node.child(0)) == kPlaceholder;
}

bool IsDirectory(const std::string& path)
{
    std::error_code error;
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception.
    return !path.empty() && fs::is_directory(path, error);
}

std::string ChildPath(const std::string& base, const std::string& name)
{
    // For example, base "/" with "usr" gives "/usr", and base "/home" with "a" gives "/home/a".
    return base.ends_with('/') ? base + name : base + "/" + name;
}

// Subfolders in the order the file system returns them; hidden ones are left out. Nothing
// when the folder cannot be read.
std::vector<std::string> SubfoldersOf(const std::string& path)
{
    return platform::FolderEntryNames(path, platform::EntryKind::Folder, false).value_or(std::vector<std::string>{});
}

// This is a counter rather than a flag, so nested scopes stay quiet until the outermost one ends.
// For example, 0 goes to 1, then 2, back to 1, and back to 0.
class CountScope {
public:
    explicit CountScope(int& count) : count_(count) { ++count_; }
    ~CountScope() { --count_; }
    CountScope(const CountScope&) = delete;
    CountScope& operator=(const CountScope&) = delete;

private:
    int& count_;
};

// Asks the tree before the current node moves. A refused move leaves current node and
// selection where they were, also for the selection a mouse press applies after it.
class SelectionGuard : public QItemSelectionModel {
public:
    using Ask = std::function<bool(const QModelIndex&)>;

    SelectionGuard(QAbstractItemModel* model, QObject* parent, Ask ask)
        : QItemSelectionModel(model, parent), ask_(std::move(ask))
    {
    }

    using QItemSelectionModel::select;

    // A move is allowed only if ask_ agrees. Refused moves are undone, and the refused target is
    // remembered so that the select() a mouse press sends afterwards is dropped.
    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override
    {
        // Moves the tree makes while it is being asked are its own.
        if (asking_ || !index.isValid() || index == currentIndex()) {
            QItemSelectionModel::setCurrentIndex(index, command);
            return;
        }
        // These are persistent indexes because ask_ can rebuild the tree. CanChange reaches
        // MakeNode, which deletes children, and a plain index could then point at a freed node.
        const QPersistentModelIndex target(index);
        const QPersistentModelIndex previous(currentIndex());
        bool allowed = false;
        {
            asking_ = true;
            const auto done = qScopeGuard([this] { asking_ = false; });
            allowed = ask_(target);
        }
        if (!allowed) {
            refused_ = target;
            // The ask may have moved the current index itself, for example through
            // ExpandTheDirectory's setCurrentItem. In that case the previous index is restored, or
            // everything is cleared if there was none.
            if (currentIndex() != previous)
                QItemSelectionModel::setCurrentIndex(previous,
                                                     previous.isValid() ? ClearAndSelect : Clear);
            return;
        }
        refused_ = QPersistentModelIndex();
        // The target becomes invalid if the ask removed its node. Then the current index stays
        // wherever the ask left it.
        if (target.isValid())
            QItemSelectionModel::setCurrentIndex(target, command);
    }

    void select(const QItemSelection& selection, SelectionFlags command) override
    {
        if (refused_.isValid() && selection.contains(refused_))
            return;
        QItemSelectionModel::select(selection, command);
    }

private:
    Ask ask_;
    bool asking_ = false;
    QPersistentModelIndex refused_;
};

}  // namespace

TVnFileList::TVnFileList(QWidget* parent) : QListWidget(parent)
{
    std::error_code error;
    // If the current folder cannot be read, directory_ stays empty.
    directory_ = fs::current_path(error).string();
}

void TVnFileList::SetDirectory(const std::string& dir)
{
    ReadFileName(dir);
}

void TVnFileList::SetMask(const std::string& mask)
{
    mask_ = mask;
    ReadFileName(directory_);
}

void TVnFileList::Update()
{
    ReadFileName(directory_);
}

std::vector<std::string> TVnFileList::Items() const
{
    std::vector<std::string> names;
    for (int row = 0; row < count(); ++row)
        names.push_back(item(row)->data(Qt::UserRole).toByteArray().toStdString());
    return names;
}

void TVnFileList::ReadFileName(const std::string& dir)
{
    // The list is cleared before the check. A folder that is missing or not a folder therefore
    // leaves an empty list, and directory_ keeps its old value.
    clear();
    if (!IsDirectory(dir))
        return;
    directory_ = dir;
    const auto names = platform::FolderEntryNames(dir, platform::EntryKind::RegularFile, false);
    for (const std::string& name : names.value_or(std::vector<std::string>{})) {
        if (!platform::FileListBox::MatchesMask(name, mask_))
            continue;
        auto* shown = new QListWidgetItem(platform::PathToQString(name), this);
        // The raw bytes are kept next to the display text so that Items returns names exactly as
        // the file system holds them.
        shown->setData(Qt::UserRole, QByteArray::fromStdString(name));
    }
}

// The queued calls go to receiver_, which belongs to the thread that built this object. That is
// why callbacks arrive on the main thread.
TCheckThread::TCheckThread() : post_(platform::QueuedCallsTo(&receiver_)) {}

TCheckThread::~TCheckThread()
{
    // Terminate raises wake_ first, so the worker leaves its wait and the loop before join blocks.
    Terminate();
    if (thread_.joinable())
        thread_.join();
}

void TCheckThread::SetDirectory(const std::string& dir)
{
    if (dir == watchDir_)
        return;
    if (dir.empty()) {
        Terminate();
        return;
    }
    watchDir_ = dir;
    // Once the object has been ended, it only remembers the folder. A joined thread is never
    // started again.
    if (terminated_ || finished_)
        return;
    platform::DirectoryWatch watch(dir);
    if (!watch.IsWatching())
        return;
    // The first folder that can be watched starts the thread, and the watch goes to it directly.
    // Later watches go through pendingWatch_.
    if (Suspended()) {
        Start(std::move(watch));
        return;
    }
    {
        std::lock_guard lock(pendingMutex_);
        // A watch handed over earlier and not taken yet is closed here.
        pendingWatch_ = std::move(watch);
    }
    // The wake cuts the current wait short so that the worker takes the new watch without waiting
    // out the interval.
    wake_.Raise();
}

void TCheckThread::Terminate()
{
    terminated_ = true;
    wake_.Raise();
}

void TCheckThread::Start(platform::DirectoryWatch watch)
{
    // The lambda captures this, so the object must outlive the thread. The destructor keeps that
    // rule by joining.
    thread_ = std::thread(
        [this, first = std::move(watch)]() mutable { Execute(std::move(first)); });
}

void TCheckThread::Execute(platform::DirectoryWatch watch)
{
    while (!terminated_) {
        TakePendingWatch(watch);
        // If the wait times out, none of the branches below match. The loop then checks
        // terminated_ again, at least every kWakeIntervalMs.
        const platform::WaitResult result = platform::WaitForNotice(watch, wake_, kWakeIntervalMs);
        if (result == platform::WaitResult::Failed)
            break;
        if (result == platform::WaitResult::Woken) {
            // The wake is cleared so that the next wait blocks again instead of returning at once.
            wake_.Clear();
            continue;
        }
        if (result == platform::WaitResult::Notice) {
            const auto notices = watch.ReadNotices();
            if (notices == platform::DirectoryWatch::Notices::Failed)
                break;
            // Only changes to subfolders call back. Changes to plain files in the folder are read
            // and ignored.
            if (notices == platform::DirectoryWatch::Notices::SubfolderChanged)
                CallCallback();
        }
    }
    // After this is set, SetDirectory no longer hands over watches, because no worker would take
    // them.
    finished_ = true;
}

void TCheckThread::TakePendingWatch(platform::DirectoryWatch& watch)
{
    std::lock_guard lock(pendingMutex_);
    if (pendingWatch_.IsWatching())
        watch = std::exchange(pendingWatch_, platform::DirectoryWatch());
}

void TCheckThread::CallCallback()
{
    // terminated_ is checked again inside the queued call, because Terminate may run between
    // queuing and delivery.
    if (terminated_)
        return;
    // Queued, not waited for: the main thread may be waiting for this thread to end.
    post_([this] {
        if (!terminated_ && callback_)
            callback_(*this);
    });
}

TDirecTree::TDirecTree(QWidget* parent)
    : QTreeWidget(parent), watcher_(std::make_unique<TCheckThread>())
{
    setColumnCount(1);
    setHeaderHidden(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    QItemSelectionModel* standard = selectionModel();
    auto ask = [this](const QModelIndex& index) { return AskCanChange(index); };
    setSelectionModel(new SelectionGuard(model(), this, std::move(ask)));
    // setSelectionModel does not delete the model it replaces, so the standard one is freed here.
    delete standard;
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
        // itemExpanded fires after the node has opened. A refused expansion is therefore undone by
        // collapsing it again.
        if (!CanExpand(node)) {
            CountScope quiet(quiet_);
            collapseItem(node);
        }
    });
    // Watcher notices arrive on the main thread and re-read the current folder through
    // UpdateDirec.
    watcher_->SetCallback([this](TCheckThread&) { OnChangeDirecs(); });
    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (!error)
        SetDirectory(current.string());
}

TDirecTree::~TDirecTree()
{
    // Joined before the tree goes, and no callback queued for the tree runs after this.
    watcher_.reset();
}

void TDirecTree::SetDrive(const std::string& mountPoint)
{
    std::string drive = mountPoint;
    // Trailing slashes are stripped, but "/" itself is kept. For example, "/mnt/usb/" becomes
    // "/mnt/usb".
    while (drive.size() > 1 && drive.ends_with('/'))
        drive.pop_back();
    if (drive == drive_ && IsDirectory(currentDir_)) {
        UpdateDirectory(currentDir_);
        return;
    }
    platform::HourGlassScope busy;
    const std::vector<std::string> drives = platform::DriveComboBox::MachineDrives();
    // The mount point must be in the machine's drive list and must still exist. Otherwise the tree
    // is left as it was.
    if (std::ranges::find(drives, drive) == drives.end() || !IsDirectory(drive))
        return;
    {
        CountScope quiet(quiet_);
        collapseAll();
        clear();
    }
    drive_ = drive;
    // The tree is empty here, so WalkTo makes a fresh top node and stops at it with an empty
    // relative path. MakeNode then reads the drive's subfolders.
    UpdateDirectory(drive);
    QTreeWidgetItem* top = topLevelItem(0);
    if (top && top->childCount() > 0) {
        CountScope quiet(quiet_);
        expandItem(top);
    }
    SortWhenAsked();
}

void TDirecTree::SetDirectory(const std::string& path)
{
    if (path == currentDir_)
        return;
    platform::HourGlassScope busy;
    // A path on the drive shown stays in its tree, also below a mount point nested in it;
    // another path moves to the drive holding it.
    std::string relative;
    // With drive "/" shown, every absolute path stays in the tree. With drive "/mnt/usb" shown,
    // "/home/a" switches to whichever drive DriveOfPath picks as holding it.
    if (path.starts_with('/') && !RelativeToDrive(path, relative)) {
        const std::string drive =
            platform::DriveComboBox::DriveOfPath(platform::DriveComboBox::MachineDrives(), path);
        if (IsDirectory(drive)) {
            // The tree is cleared before drive_ changes, so TopNode rebuilds the top node with the
            // new drive's path.
            clear();
            drive_ = drive;
        }
    }
    UpdateDirectory(path);
    // This runs even if UpdateDirectory stopped on an incomplete walk. In that case the deepest
    // node that exists is selected.
    ExpandTheDirectory(path);
}

void TDirecTree::SetFileList(QListWidget* list)
{
    auto* fileList = qobject_cast<TVnFileList*>(list);
    // A null list detaches. A list of any other type leaves the current file list in place.
    if (list && !fileList)
        return;
    fileList_ = fileList;
    UpdateDirectory(currentDir_);
}

QTreeWidgetItem* TDirecTree::SeekDirecNode(const std::string& path)
{
    return WalkTo(path).node;
}

std::string TDirecTree::GetDir(const QTreeWidgetItem* node) const
{
    std::vector<std::string> names;
    // Names are collected from the node up to the top node, whose name is the drive path. For
    // example, "/mnt/usb", "a", "b" joins to "/mnt/usb/a/b".
    for (; node; node = node->parent())
        names.push_back(NameOf(*node));
    if (names.empty())
        return {};
    std::string path = names.back();
    for (auto name = names.rbegin() + 1; name != names.rend(); ++name)
        path = ChildPath(path, *name);
    return path;
}

int TDirecTree::SeekNode(const QTreeWidgetItem* node, const std::string& name)
{
    for (int index = 0; index < node->childCount(); ++index)
        if (NameOf(*node->child(index)) == name)
            return index;
    return -1;
}

void TDirecTree::MakeNode(const std::string& path, QTreeWidgetItem* node)
{
    // The placeholder goes first, so it neither counts as a shown name nor survives the read.
    if (HoldsOnlyPlaceholder(*node))
        delete node->takeChild(0);
    const int shown = node->childCount();
    // The shown names looked up once, not by a walk over the children for every subfolder.
    std::unordered_map<std::string, int> shownIndex;
    for (int index = 0; index < shown; ++index)
        shownIndex.emplace(NameOf(*node->child(index)), index);
    std::vector<bool> seen(static_cast<std::size_t>(shown), false);
    for (const std::string& name : SubfoldersOf(path)) {
        const auto found = shownIndex.find(name);
        // New folders are appended in file-system order. Only SortWhenAsked puts them in order
        // later.
        if (found == shownIndex.end())
            AddFolderNode(node, name);
        else
            seen[static_cast<std::size_t>(found->second)] = true;
    }
    // From the highest index down, so the indices still to visit stay valid.
    for (int index = shown - 1; index >= 0; --index)
        if (!seen[static_cast<std::size_t>(index)])
            delete node->takeChild(index);
}

void TDirecTree::UpdateDirectory(const std::string& path)
{
    const Walk walk = WalkTo(path);
    // A folder the walk cannot reach is not read into the node of one of its ancestors.
    if (!walk.complete)
        return;
    MakeNode(path, walk.node);
    if (fileList_)
        fileList_->SetDirectory(path);
    watcher_->SetDirectory(path);
    currentDir_ = path;
}

void TDirecTree::ExpandTheDirectory(const std::string& path)
{
    std::string relative;
    if (topLevelItemCount() == 0 || !RelativeToDrive(path, relative))
        return;
    QTreeWidgetItem* node = topLevelItem(0);
    // Unlike WalkTo, this only follows nodes that already exist and reads nothing. The first
    // missing component stops at its parent.
    for (const auto& part : fs::path(relative)) {
        const int index = SeekNode(node, part.string());
        if (index < 0)
            break;
        node = node->child(index);
    }
    {
        CountScope quiet(quiet_);
        // The ancestors are expanded quietly, so CanExpand does not make each of them the current
        // folder in turn.
        for (QTreeWidgetItem* ancestor = node->parent(); ancestor; ancestor = ancestor->parent())
            expandItem(ancestor);
    }
    // The selection runs CanChange and its handlers, which may rebuild the tree.
    const QPersistentModelIndex reached(indexFromItem(node));
    // This goes through SelectionGuard and CanChange into SetDirectory. SetDirectory returns at
    // once when the node's path is already currentDir_.
    setCurrentItem(node);
    if (reached.isValid()) {
        CountScope quiet(quiet_);
        expand(reached);
    }
    SortWhenAsked();
}

void TDirecTree::UpdateDirec()
{
    UpdateDirectory(currentDir_);
    ExpandTheDirectory(currentDir_);
}

bool TDirecTree::CanExpand(QTreeWidgetItem* node)
{
    bool allow = true;
    if (OnExpanding)
        OnExpanding(*this, node, allow);
    if (!allow)
        return false;
    // An expansion the user makes also makes that folder current, which reads its subfolders in
    // place of the placeholder.
    if (quiet_ == 0)
        SetDirectory(GetDir(node));
    return true;
}

bool TDirecTree::CanChange(QTreeWidgetItem* node)
{
    bool allow = true;
    if (OnChanging)
        OnChanging(*this, node, allow);
    if (!allow)
        return false;
    const std::string path = GetDir(node);
    SetDirectory(path);
    bool canChange = true;
    if (OnChangeDir)
        OnChangeDir(*this, path, canChange);
    return canChange;
}

TDirecTree::Walk TDirecTree::WalkTo(const std::string& path)
{
    std::string relative;
    if (!RelativeToDrive(path, relative))
        return {};
    QTreeWidgetItem* node = TopNode();
    std::string base = drive_;
    for (const auto& part : fs::path(relative)) {
        const std::string name = part.string();
        // A trailing '/' makes the path iterate to an empty final element. For example, "a/b/"
        // yields "a", "b" and "".
        if (name.empty())
            continue;
        int index = SeekNode(node, name);
        if (index < 0) {
            // A folder made after this node was read: merge, so nothing shown twice.
            MakeNode(base, node);
            index = SeekNode(node, name);
        }
        if (index < 0)
            return {node, false};
        node = node->child(index);
        base = ChildPath(base, name);
    }
    return {node, true};
}

QTreeWidgetItem* TDirecTree::TopNode()
{
    if (topLevelItemCount() == 0) {
        auto* top = new FolderNode(drive_);
        top->addChild(new FolderNode(kPlaceholder));
        addTopLevelItem(top);
    }
    return topLevelItem(0);
}

// Examples with drive "/mnt/usb": the path "/mnt/usb/a/b" gives "a/b", "/mnt/usb" gives "", and
// "/mnt/usb2" gives false at the '/' check.
bool TDirecTree::RelativeToDrive(const std::string& path, std::string& relative) const
{
    if (drive_.empty() || !path.starts_with(drive_))
        return false;
    if (drive_ == "/") {
        relative = path.substr(1);
        return true;
    }
    if (path.size() == drive_.size()) {
        relative.clear();
        return true;
    }
    if (path[drive_.size()] != '/')
        return false;
    relative = path.substr(drive_.size() + 1);
    return true;
}

void TDirecTree::SortWhenAsked()
{
    // Only stText sorts, and it sorts the whole tree with FolderNode's operator<. Every other type
    // keeps the order the file system returned.
    if (sortType_ == stText)
        sortItems(0, Qt::AscendingOrder);
}

bool TDirecTree::AskCanChange(const QModelIndex& index)
{
    QTreeWidgetItem* node = itemFromIndex(index);
    // An index with no item, such as an invalid one, lets the move through.
    return node ? CanChange(node) : true;
}

void TDirecTree::OnChangeDirecs()
{
    UpdateDirec();
}
