#pragma once
// The folder list of the file browser: the current folder's ancestors from the root down, the
// current folder, then its subfolders. It starts at the process's current folder. A double
// click (or Enter) opens the entry; the attached file list follows the current folder. Names
// show as the file list shows them (UTF-8, else code page 932).

#include "platform/system/ScreenText.h"

#include <QListWidget>

#include <string>

namespace platform {

class FileListBox;

// A drive or folder that cannot be read (no medium, no permission, gone); its text is the path.
class DriveNotReady : public ScreenError {
public:
    explicit DriveNotReady(const std::string& path) : ScreenError(ScreenText::FromPath(path)) {}
};

class DirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryListBox(QWidget* parent = nullptr);

    // Absolute path without a trailing '/' (except the root "/").
    std::string Directory() const { return directory_; }
    // Moves to `path` and lists it; throws DriveNotReady when it cannot be read, and then keeps
    // the previous folder.
    void SetDirectory(const std::string& path);

    // The mount point that the current folder lies on.
    std::string Drive() const { return drive_; }
    // Moves to the drive's root unless the current folder already lies on that drive; throws
    // DriveNotReady as SetDirectory does.
    void SetDrive(const std::string& mountPoint);

    // The file list that follows this list's folder (not owned; may be null).
    void SetFileList(FileListBox* fileList);

    // Reads the current folder again; throws DriveNotReady when it cannot be read.
    void Update();

signals:
    // The current folder changed.
    void Changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OpenEntry(QListWidgetItem* item);
    void Fill(const std::string& path);

    std::string directory_ = "/";
    std::string drive_ = "/";
    FileListBox* fileList_ = nullptr;
};

}  // namespace platform
