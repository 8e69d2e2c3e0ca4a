/*
 * Builds the drive list from the mount table and keeps one entry selected. MachineDrives reads
 * /proc/self/mounts, and DrivesOfMountTable drops virtual file systems and mounts under the system
 * trees. SetDrives loads the result and carries the previous selection over through SetDrive.
 * DriveOfPath maps any path to the longest listed mount point above it, so selecting by a folder
 * and reselecting after a refresh follow one rule. drives_ stays index-aligned with the box's
 * items, which Drive relies on.
 */
#include "platform/ui/DriveComboBox.h"

#include "platform/system/Drives.h"
#include "platform/ui/QtStrings.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace platform {
namespace {

constexpr std::array<std::string_view, 20> kVirtualFileSystems{
    "proc",     "sysfs",     "cgroup",    "cgroup2",  "devpts",      "devtmpfs", "mqueue",
    "debugfs",  "tracefs",   "securityfs", "pstore",  "bpf",         "configfs", "fusectl",
    "hugetlbfs", "autofs",   "binfmt_misc", "efivarfs", "nsfs",      "rpc_pipefs"};

constexpr std::array<std::string_view, 4> kSystemTrees{"/proc", "/sys", "/dev", "/run"};

// A prefix test by whole path components: with root "/home", both "/home" and "/home/a" are under
// it but "/homework" is not. A root of "/" holds every path.
bool IsUnder(std::string_view path, std::string_view root)
{
    if (root == "/")
        return true;
    return path.starts_with(root) && (path.size() == root.size() || path[root.size()] == '/');
}

// False for a listed virtual file system type, and false for a mount point at or below /proc,
// /sys, /dev or /run, such as /sys/kernel/debug.
bool HoldsUserFiles(const MountEntry& mount)
{
    if (std::ranges::find(kVirtualFileSystems, mount.fileSystem) != kVirtualFileSystems.end())
        return false;
    return std::ranges::none_of(kSystemTrees,
                                [&](std::string_view tree) { return IsUnder(mount.mountPoint, tree); });
}

}  // namespace

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent)
{
    // activated fires only for a selection the user makes, so index changes made in code never
    // raise Changed.
    connect(this, &QComboBox::activated, this, [this] { emit Changed(); });
    Refresh();
}

std::vector<std::string> DriveComboBox::DrivesOfMountTable(const std::string& table)
{
    // "/" always goes first, so a "/" line in the table is then skipped as a duplicate, as is any
    // mount point mounted more than once.
    std::vector<std::string> drives{"/"};
    for (const MountEntry& mount : ParseMountTable(table))
        if (HoldsUserFiles(mount) && std::ranges::find(drives, mount.mountPoint) == drives.end())
            drives.push_back(mount.mountPoint);
    return drives;
}

std::string DriveComboBox::DriveOfPath(const std::vector<std::string>& drives,
                                       const std::string& path)
{
    // Example: with drives {"/", "/home", "/home/u/usb"} and path "/home/u/usb/a", both "/home"
    // and "/home/u/usb" hold it and the longer one wins. A path under no listed drive gets "/".
    std::string best = "/";
    for (const std::string& drive : drives)
        if (IsUnder(path, drive) && drive.size() > best.size())
            best = drive;
    return best;
}

std::vector<std::string> DriveComboBox::MachineDrives()
{
    // The kernel reports a size of 0 for this file, so it is read as a stream.
    std::ifstream file("/proc/self/mounts");
    std::ostringstream table;
    table << file.rdbuf();
    std::vector<std::string> drives;
    // Bind mounts of single files (as containers make) are no drives.
    for (const std::string& drive : DrivesOfMountTable(table.str())) {
        // The error_code overload keeps an unreadable or vanished mount point from throwing; it
        // simply counts as no directory.
        std::error_code error;
        if (std::filesystem::is_directory(drive, error))
            drives.push_back(drive);
    }
    // Keeps the list non-empty, so the box always has an entry to select.
    if (drives.empty())
        drives.push_back("/");
    return drives;
}

void DriveComboBox::Refresh()
{
    SetDrives(MachineDrives());
}

void DriveComboBox::SetDrives(const std::vector<std::string>& drives)
{
    // Read before drives_ is replaced, since Drive indexes drives_. An empty box, as on the first
    // fill, starts from "/".
    const std::string selected = count() > 0 ? Drive() : std::string("/");
    drives_ = drives;
    // Suppresses the index signals that clear and addItem raise. Changed rides on activated, which
    // only a user's pick raises.
    QSignalBlocker blocker(this);
    clear();
    for (const std::string& drive : drives_)
        addItem(PathToQString(drive));
    // The old drive is looked up in the new list. If it vanished, DriveOfPath falls back to the
    // longest remaining mount point above it, which may be "/".
    SetDrive(selected);
}

std::string DriveComboBox::Drive() const
{
    const int index = currentIndex();
    // Covers the -1 of an empty box, so callers always get a path.
    if (index < 0 || static_cast<std::size_t>(index) >= drives_.size())
        return "/";
    return drives_[static_cast<std::size_t>(index)];
}

void DriveComboBox::SetDrive(const std::string& path)
{
    // A path that is not itself a listed drive still selects the drive holding it. If drives_ has
    // neither a match nor "/", the selection is left unchanged.
    const std::string drive = DriveOfPath(drives_, path);
    const auto found = std::ranges::find(drives_, drive);
    if (found != drives_.end()) {
        QSignalBlocker blocker(this);
        setCurrentIndex(static_cast<int>(found - drives_.begin()));
    }
}

}  // namespace platform
