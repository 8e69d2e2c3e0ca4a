#pragma once
// A tree of the folders of one drive, filled as the walk passes through them, with a file list
// that follows its current folder and a watcher thread that reports subfolders appearing,
// vanishing or renamed in the current folder. A drive is a mount point of the machine's drive
// list; the top node shows its path and paths split at '/'.

#include "platform/system/DirectoryWatch.h"
#include "platform/ui/QueuedCalls.h"

#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QTreeWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The plain files of one folder whose names match a mask (without regard to case), in the
// order the file system returns them; hidden files are left out.
class TVnFileList : public QListWidget {
    Q_OBJECT
public:
    // Directory is the process's current folder, Mask "*.*"; the list stays empty until the
    // first read.
    explicit TVnFileList(QWidget* parent = nullptr);

    std::string Directory() const { return directory_; }
    // Reads `dir`, also when it is the folder shown already.
    void SetDirectory(const std::string& dir);
    std::string Mask() const { return mask_; }
    void SetMask(const std::string& mask);
    // Reads the folder again.
    void Update();

    // The listed names, bytes as the file system holds them.
    std::vector<std::string> Items() const;

private:
    // A missing folder empties the list and keeps Directory.
    void ReadFileName(const std::string& dir);

    std::string directory_;
    std::string mask_ = "*.*";
};

// Watches one folder on a thread of its own and calls back on the main thread when a subfolder
// is created, deleted or renamed there. Suspended (no thread) until the first folder that can be
// watched; an empty folder ends it. Once told to end it makes no more callbacks, so ending it
// never waits on the main thread.
class TCheckThread {
public:
    using Callback = std::function<void(TCheckThread& sender)>;

    // Must be made on the main thread, which receives the callbacks.
    TCheckThread();
    // Ends the thread and waits for it.
    ~TCheckThread();
    TCheckThread(const TCheckThread&) = delete;
    TCheckThread& operator=(const TCheckThread&) = delete;

    void SetCallback(Callback callback) { callback_ = std::move(callback); }
    // Main thread only. The same folder again does nothing; a folder that cannot be watched
    // leaves the previous watch in force.
    void SetDirectory(const std::string& dir);
    std::string WatchDir() const { return watchDir_; }

    void Terminate();
    bool Suspended() const { return !thread_.joinable(); }
    bool Terminated() const { return terminated_; }
    // The thread has left its loop.
    bool Finished() const { return finished_; }

private:
    void Start(platform::DirectoryWatch watch);
    void Execute(platform::DirectoryWatch watch);
    // Swaps in a watch the main thread handed over, if any.
    void TakePendingWatch(platform::DirectoryWatch& watch);
    // Worker side: queues one callback for the main thread.
    void CallCallback();

    QObject receiver_;  // lives on the main thread; queued callbacks die with it
    platform::PostCall post_;
    Callback callback_;
    std::string watchDir_;
    std::mutex pendingMutex_;
    platform::DirectoryWatch pendingWatch_;  // guarded by pendingMutex_
    platform::WakeSignal wake_;
    std::atomic<bool> terminated_ = false;
    std::atomic<bool> finished_ = false;
    std::thread thread_;
};

enum TSortType { stNone, stData, stText, stBoth };

class TDirecTree : public QTreeWidget {
    Q_OBJECT
public:
    // Starts the watcher and shows the process's current folder.
    explicit TDirecTree(QWidget* parent = nullptr);
    ~TDirecTree() override;

    // Raised when the selection moves to `dir`; the directory has moved already, a false
    // answer only keeps the selection where it was.
    std::function<void(TDirecTree& sender, const std::string& dir, bool& canChange)> OnChangeDir;
    // Asked before a node expands or the selection moves; false refuses.
    using NodeQuery = std::function<void(TDirecTree& sender, QTreeWidgetItem* node, bool& allow)>;
    NodeQuery OnExpanding;
    NodeQuery OnChanging;

    // Mount point of the drive shown; empty until one is set.
    std::string Drive() const { return drive_; }
    std::string CurrentDir() const { return currentDir_; }
    TVnFileList* FileList() const { return fileList_; }
    TSortType SortType() const { return sortType_; }
    void SetSortType(TSortType sortType) { sortType_ = sortType; }
    const TCheckThread& Watcher() const { return *watcher_; }

    // Shows the drive of that mount point; a path that is no mounted drive changes nothing.
    virtual void SetDrive(const std::string& mountPoint);
    // Makes `path` the current folder; the same path again does nothing.
    virtual void SetDirectory(const std::string& path);
    // Attaches a TVnFileList or, with null, detaches; any other list is refused silently.
    virtual void SetFileList(QListWidget* list);
    // The node of `path`, reading folders on the way; a component that exists neither in the
    // tree nor on disk ends the walk at the deepest node found. Null without a drive.
    virtual QTreeWidgetItem* SeekDirecNode(const std::string& path);

    // The node's path: the top node's text, then the names down to the node, joined with '/'.
    std::string GetDir(const QTreeWidgetItem* node) const;
    // Index of the first child named exactly `name`, or -1.
    static int SeekNode(const QTreeWidgetItem* node, const std::string& name);
    // Brings the children of `node` in line with the subfolders of `path`: new ones appended,
    // vanished ones removed, the others kept in order.
    void MakeNode(const std::string& path, QTreeWidgetItem* node);
    // Re-reads the folder of `path` and makes it current (file list and watcher follow).
    void UpdateDirectory(const std::string& path);
    // Selects, expands and shows the node of `path` as far as the tree holds it.
    void ExpandTheDirectory(const std::string& path);
    void UpdateDirec();

protected:
    virtual bool CanExpand(QTreeWidgetItem* node);
    virtual bool CanChange(QTreeWidgetItem* node);

private:
    struct Walk {
        QTreeWidgetItem* node = nullptr;
        bool complete = false;
    };
    Walk WalkTo(const std::string& path);
    QTreeWidgetItem* TopNode();
    // The path below the drive, or false when `path` does not lie on it.
    bool RelativeToDrive(const std::string& path, std::string& relative) const;
    void SortWhenAsked();
    bool AskCanChange(const QModelIndex& index);
    void OnChangeDirecs();

    std::string drive_;
    std::string currentDir_;
    QPointer<TVnFileList> fileList_;
    TSortType sortType_ = stNone;
    int quiet_ = 0;  // > 0 while the tree expands its own nodes
    std::unique_ptr<TCheckThread> watcher_;
};
