#pragma once
// The drive box of the file browser. There are no drive letters here: the drives are the
// mounted file systems that hold user files, "/" first, each shown and named by its mount
// point.

#include <QComboBox>

#include <string>
#include <vector>

namespace platform {

class DriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveComboBox(QWidget* parent = nullptr);

    // Mount points of a table in the format of /proc/self/mounts, without virtual file systems
    // and the system's own trees (/proc, /sys, /dev, /run); "/" first, then in table order,
    // each once.
    static std::vector<std::string> DrivesOfMountTable(const std::string& table);
    // The drive holding `path`: the longest listed mount point that is a prefix of it ("/" when
    // none is).
    static std::string DriveOfPath(const std::vector<std::string>& drives,
                                   const std::string& path);

    // The drives of this machine (/proc/self/mounts), folders only.
    static std::vector<std::string> MachineDrives();

    // Reads the mount table again; keeps the selected drive when it is still there.
    void Refresh();
    // Replaces the list (tests, or a caller with its own table).
    void SetDrives(const std::vector<std::string>& drives);
    std::vector<std::string> Drives() const { return drives_; }

    // Mount point of the selected drive.
    std::string Drive() const;
    // Selects the drive that holds `path`, without raising Changed.
    void SetDrive(const std::string& path);

signals:
    // The user picked another drive.
    void Changed();

private:
    std::vector<std::string> drives_;
};

}  // namespace platform
