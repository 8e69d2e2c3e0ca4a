#include "platform/system/PathClean.h"

#include "platform/system/PathText.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace platform {
namespace {

using Names = std::vector<std::string>;

std::string Joined(const Names& names)
{
    if (names.empty())
        return "/";
    std::string path;
    for (const std::string& name : names)
        path += "/" + name;
    return path;
}

std::optional<std::string> CurrentFolder()
{
    std::error_code failed;
    std::string current = std::filesystem::current_path(failed).string();
    return failed ? std::nullopt : std::optional(std::move(current));
}

std::optional<std::string> LinkTarget(const std::string& path)
{
    std::error_code failed;
    std::string target = std::filesystem::read_symlink(path, failed).string();
    return failed ? std::nullopt : std::optional(std::move(target));
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The names of a path as the system walks it, from the root.
class PathWalk {
public:
    // Takes the names of `path` one by one from the folder reached so far (the root at first): a
    // leading '/' is no step back to the root, the caller starts a fresh walk for that.
    void Walk(std::string_view path)
    {
        for (const std::string_view name : NamesBetweenSlashes(path))
            if (!name.empty())
                Step(name);
    }

    std::string Path() const { return Joined(names_); }

private:
    void Step(std::string_view name)
    {
        if (stuck_)
            names_.emplace_back(name);
        else if (name == ".")
            StickUnless(IsFolder(Joined(names_)), name);
        else if (name == "..")
            StickUnless(StepUp(), name);
        else
            names_.emplace_back(name);
    }

    // From a name the system does not get past, the rest stays as given.
    void StickUnless(bool passed, std::string_view name)
    {
        if (passed)
            return;
        stuck_ = true;
        names_.emplace_back(name);
    }

    // Leaves the last name for the folder above the one it names: a folder of its own is taken
    // away, a link is followed first. False where the system would not get past the name.
    bool StepUp()
    {
        while (!names_.empty()) {
            const std::string path = Joined(names_);
            struct stat info;
            if (::lstat(path.c_str(), &info) != 0)
                return false;
            if (S_ISDIR(info.st_mode)) {
                names_.pop_back();
                return true;
            }
            // A link that leads to no folder (missing, a file, a loop) stops the system as well.
            if (!S_ISLNK(info.st_mode) || !IsFolder(path) || ++linksFollowed_ > kMostLinksFollowed)
                return false;
            const std::optional<std::string> target = LinkTarget(path);
            if (!target)
                return false;
            names_.pop_back();
            if (target->starts_with('/'))
                names_.clear();
            Walk(*target);
            if (stuck_)
                return false;
        }
        return true;  // the root is its own parent
    }

    Names names_;
    bool stuck_ = false;
    int linksFollowed_ = 0;
};

}  // namespace

std::string CleanPath(std::string_view path)
{
    if (path.empty())
        return {};
    PathWalk walk;
    if (!path.starts_with('/')) {
        const std::optional<std::string> current = CurrentFolder();
        if (!current)
            return std::string(path);
        walk.Walk(*current);
    }
    walk.Walk(path);
    std::string clean = walk.Path();
    if (path.ends_with('/') && clean != "/")
        clean += '/';
    return clean;
}

}  // namespace platform
