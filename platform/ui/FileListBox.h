#pragma once
// The file list of the file browser: the regular files of one folder whose names match a mask,
// sorted by name without regard to case.

#include <QListWidget>

#include <string>
#include <string_view>

namespace platform {

class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    // Patterns separated by ';' with '*' and '?', matched without regard to case (files copied
    // from Windows keep names like HOLE1.mox or hole1.MOX).
    std::string Mask() const { return mask_; }
    void SetMask(const std::string& mask);
    static bool MatchesMask(std::string_view name, std::string_view mask);

    std::string Directory() const { return directory_; }
    // Lists the folder; throws DriveNotReady when it cannot be read (and lists nothing).
    void SetDirectory(const std::string& path);
    // Reads the folder again; throws DriveNotReady when it cannot be read.
    void Update();

    int Count() const { return count(); }
    // -1 when nothing is selected.
    int ItemIndex() const { return currentRow(); }
    // Selects an entry (-1 for none) without raising Clicked.
    void SetItemIndex(int index);
    // File name of entry `index` (bytes as the file system holds them).
    std::string Item(int index) const;
    // Full path of the selected entry; empty when nothing is selected.
    std::string FileName() const;

signals:
    // The user selected an entry with the mouse or the keyboard.
    void Clicked();
    // The user double-clicked an entry or pressed Enter on it.
    void DoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // False when the folder cannot be read (the list is then empty).
    bool Fill();

    std::string mask_ = "*.*";
    std::string directory_;
};

}  // namespace platform
