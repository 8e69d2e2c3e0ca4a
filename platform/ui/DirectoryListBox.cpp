/*
 * Shows a folder tree as a flat list: the root and each ancestor of the current folder, indented
 * by depth with open icons, then its visible subfolders with closed icons. Each item keeps its
 * full path in its user data. Double-click or Enter opens that path through a queued SetDirectory,
 * which refills the list, records the folder and its drive, passes the folder to a linked file
 * list and emits Changed.
 */
#include "platform/ui/DirectoryListBox.h"

#include "platform/system/FolderEntries.h"
#include "platform/system/PathClean.h"
#include "platform/system/PathLookup.h"
#include "platform/ui/DriveComboBox.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/QtStrings.h"
#include "platform/ui/StandardIcons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace platform {
namespace {

namespace fs = std::filesystem;

// After CleanPath, trailing slashes are dropped but a lone "/" is kept, and an empty result
// becomes the root; "/usr/lib/" gives "/usr/lib".
std::string NormalFolderPath(const std::string& path)
{
    std::string normal = CleanPath(path);
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal.empty() ? std::string("/") : normal;
}

// Subfolders of `path`, hidden ones left out, sorted by name without regard to case.
std::vector<std::string> SubfoldersOf(const std::string& path)
{
    std::optional<std::vector<std::string>> names = FolderEntryNames(path, EntryKind::Folder, false);
    // An unreadable folder raises DriveNotReady, which callers catch to keep the previous list or
    // to show a message.
    if (!names)
        throw DriveNotReady(path);
    std::ranges::sort(*names, NameLessIgnoringCase);
    return std::move(*names);
}

// The process's current folder, as the class library's folder list starts; the root when it
// cannot be told.
std::string CurrentFolder()
{
    std::error_code failed;
    const fs::path current = fs::current_path(failed);
    return failed || current.empty() ? std::string("/") : current.string();
}

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryListBox::OpenEntry);
    try {
        SetDirectory(CurrentFolder());
    } catch (const DriveNotReady&) {
        // When the current folder cannot be listed, the list is filled from directory_ as it
        // already stands, and is left empty if that fails too.
        try {
            Fill(directory_);
        } catch (const DriveNotReady&) {
            clear();
        }
    }
}

void DirectoryListBox::SetDirectory(const std::string& path)
{
    const std::string folder = NormalFolderPath(path);
    // Fill throws before it clears anything, and before directory_ changes, so a folder that
    // cannot be read leaves the list and the state as they were.
    Fill(folder);
    directory_ = folder;
    drive_ = DriveComboBox::DriveOfPath(DriveComboBox::MachineDrives(), folder);
    if (fileList_)
        fileList_->SetDirectory(directory_);
    emit Changed();
}

void DirectoryListBox::SetDrive(const std::string& mountPoint)
{
    // Only a different drive moves the list to its mount point; drive_ then takes the given mount
    // point even where DriveOfPath found another.
    if (drive_ != mountPoint)
        SetDirectory(mountPoint);
    drive_ = mountPoint;
}

void DirectoryListBox::SetFileList(FileListBox* fileList)
{
    fileList_ = fileList;
    if (fileList_) {
        try {
            fileList_->SetDirectory(directory_);
        } catch (const DriveNotReady&) {
        }
    }
}

void DirectoryListBox::Update()
{
    Fill(directory_);
    if (fileList_)
        fileList_->Update();
}

void DirectoryListBox::Fill(const std::string& path)
{
    const std::vector<std::string> subfolders = SubfoldersOf(path);
    const QIcon open = StandardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = StandardIcon(QStyle::SP_DirClosedIcon);
    clear();
    auto add = [this](const QIcon& icon, const QString& text, int depth, const std::string& target) {
        auto* item = new QListWidgetItem(icon, QString(depth * 2, QLatin1Char(' ')) + text, this);
        item->setData(Qt::UserRole, QByteArray::fromStdString(target));
        return item;
    };
    add(open, QStringLiteral("/"), 0, "/");
    std::string ancestor;
    int depth = 0;
    // relative_path leaves out the leading "/", so "/usr/lib" adds "usr" at depth 1 with target
    // "/usr", then "lib" at depth 2 with target "/usr/lib".
    for (const fs::path& part : fs::path(path).relative_path()) {
        ancestor += "/" + part.string();
        add(open, PathToQString(part.string()), ++depth, ancestor);
    }
    setCurrentRow(count() - 1);
    // At the root the prefix is empty, so a subfolder's target reads "/name" rather than "//name".
    const std::string prefix = path == "/" ? std::string() : path;
    for (const std::string& name : subfolders)
        add(closed, PathToQString(name), depth + 1, prefix + "/" + name);
}

void DirectoryListBox::OpenEntry(QListWidgetItem* item)
{
    if (!item)
        return;
    const std::string target = item->data(Qt::UserRole).toByteArray().toStdString();
    // The list is rebuilt, so the item must not be in use any more when that happens.
    QMetaObject::invokeMethod(
        this,
        [this, target] {
            try {
                SetDirectory(target);
            } catch (const DriveNotReady&) {
                Message message;
                message.text = ScreenText::FromCp932("Cannot open the folder ") + ScreenText::FromPath(target) +
                               ScreenText::FromCp932(".");
                message.defaultCaption = true;
                message.icon = MessageIcon::Error;
                ShowMessageBox(this, message);
            }
        },
        Qt::QueuedConnection);
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenEntry(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

}  // namespace platform
