/*
 * Reads the machine's mount table from /proc/self/mounts and splits each line into device, mount
 * point and file system type, decoding the kernel's octal escapes. CdromRoot takes the first
 * iso9660 or udf mount. RemovableRoot resolves each /dev device to its kernel name, finds the disk
 * that holds it under /sys/block and reads that disk's removable flag. The parse and search
 * functions take the table text and the sysfs folder as arguments, so they work on text that did
 * not come from this machine.
 */
#include "platform/system/Drives.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

// Files of /proc and /sys report sizes that are not theirs, so they are read as streams.
std::string ReadKernelText(const std::filesystem::path& path)
{
    // The stream's contents are copied out, so the size the file system reports plays no part.
    std::ifstream stream(path);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The kernel writes blanks, tabs, newlines and backslashes in fields as \ooo.
std::string DecodeMountField(const std::string& field)
{
    std::string decoded;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](std::size_t at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
        // A backslash not followed by three octal digits is copied as it stands.
        if (field[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            // For "\040": 0*64 + 4*8 + 0 = 32, a blank. The i += 3 skips the digits, and the
            // loop's ++i steps past the last one.
            decoded += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            decoded += field[i];
        }
    }
    return decoded;
}

std::string WithTrailingSlash(std::string path)
{
    // An empty path becomes "/".
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// The disk that holds a block device name: the name itself, or the disk whose sysfs folder has
// the partition as a subfolder.
std::optional<std::string> DiskOf(const std::string& name, const std::filesystem::path& sysBlock)
{
    std::error_code error;
    // A whole disk has a removable file in its own sysfs folder. A partition such as sdb1 has
    // none, so the disks are searched for a subfolder of that name.
    if (std::filesystem::exists(sysBlock / name / "removable", error))
        return name;
    // A folder that cannot be listed gives an empty range, so the result is no disk.
    for (const auto& disk : std::filesystem::directory_iterator(sysBlock, error)) {
        if (std::filesystem::exists(disk.path() / name, error))
            return disk.path().filename().string();
    }
    return std::nullopt;
}

bool IsRemovableDevice(const std::string& device, const std::string& sysBlock)
{
    // Only paths under /dev are checked; mounts of proc, tmpfs and similar name no such device.
    if (device.rfind("/dev/", 0) != 0)
        return false;
    std::error_code error;
    // Links such as those under /dev/disk resolve to the kernel's own name. When resolving fails,
    // the path's last part is used instead.
    std::filesystem::path resolved = std::filesystem::canonical(device, error);
    const std::string name = (error ? std::filesystem::path(device) : resolved).filename().string();
    const auto disk = DiskOf(name, sysBlock);
    if (!disk)
        return false;
    const std::string flag = ReadKernelText(std::filesystem::path(sysBlock) / *disk / "removable");
    // An unreadable flag reads as empty and counts as not removable.
    return !flag.empty() && flag[0] == '1';
}

std::vector<MountEntry> ThisMachinesMounts()
{
    // Read again on each call, so mounts made since the last call are seen.
    return ParseMountTable(ReadKernelText("/proc/self/mounts"));
}

}  // namespace

std::vector<MountEntry> ParseMountTable(const std::string& table)
{
    std::vector<MountEntry> mounts;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        MountEntry entry;
        // A line with fewer than three fields is skipped, and fields after the third are ignored.
        // Splitting on blanks works because the kernel escapes blanks inside fields.
        if (fields >> entry.device >> entry.mountPoint >> entry.fileSystem) {
            entry.device = DecodeMountField(entry.device);
            entry.mountPoint = DecodeMountField(entry.mountPoint);
            mounts.push_back(std::move(entry));
        }
    }
    return mounts;
}

std::optional<std::string> FindCdromMount(const std::vector<MountEntry>& mounts)
{
    for (const auto& mount : mounts) {
        // The first match in table order is taken.
        if (mount.fileSystem == "iso9660" || mount.fileSystem == "udf")
            return WithTrailingSlash(mount.mountPoint);
    }
    return std::nullopt;
}

std::optional<std::string> FindRemovableMount(const std::vector<MountEntry>& mounts,
                                              const std::string& sysBlock)
{
    for (const auto& mount : mounts) {
        if (IsRemovableDevice(mount.device, sysBlock))
            return WithTrailingSlash(mount.mountPoint);
    }
    return std::nullopt;
}

std::optional<std::string> CdromRoot()
{
    return FindCdromMount(ThisMachinesMounts());
}

std::optional<std::string> RemovableRoot()
{
    return FindRemovableMount(ThisMachinesMounts(), "/sys/block");
}

}  // namespace platform
