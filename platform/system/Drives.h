#pragma once
// Mounted file systems standing for the drives of a Windows machine: the first mounted CD or DVD
// file system plays the CD-ROM drive, the first mount of a removable block device the removable
// drive.

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct MountEntry {
    std::string device;
    std::string mountPoint;
    std::string fileSystem;
};

// The entries of a mount table in the format of /proc/self/mounts, octal escapes decoded.
std::vector<MountEntry> ParseMountTable(const std::string& table);

// The mount point of the first iso9660 or udf file system of the table.
std::optional<std::string> FindCdromMount(const std::vector<MountEntry>& mounts);

// The mount point of the first mount whose device is removable by `<sysBlock>/<disk>/removable`
// (a partition counts as its disk's).
std::optional<std::string> FindRemovableMount(const std::vector<MountEntry>& mounts,
                                              const std::string& sysBlock);

// The same for this machine (/proc/self/mounts, /sys/block). Roots end with '/'.
std::optional<std::string> CdromRoot();
std::optional<std::string> RemovableRoot();

}  // namespace platform
