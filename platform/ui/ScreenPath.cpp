#include "platform/ui/ScreenPath.h"

#include "platform/ui/ScreenText.h"

#include <QStringList>

#include <filesystem>
#include <optional>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Only '/' separates here: no byte of a double-byte character is a '/'.
std::string Joined(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool Exists(const std::string& path)
{
    std::error_code failed;
    return fs::exists(fs::symlink_status(path, failed));
}

std::optional<std::string> EntryShownAs(const std::string& folder, const QString& shown)
{
    std::error_code failed;
    fs::directory_iterator entry(folder.empty() ? std::string(".") : folder, failed);
    for (; !failed && entry != fs::directory_iterator(); entry.increment(failed)) {
        std::string name = entry->path().filename().string();
        if (FileNameScreenText(name) == shown)
            return name;
    }
    return std::nullopt;
}

}  // namespace

QString PathScreenText(std::string_view path)
{
    QStringList names;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        names << FileNameScreenText(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return names.join(u'/');
}

std::string PathFromScreenText(const QString& path)
{
    std::string result = path.startsWith(u'/') ? "/" : "";
    bool lookingUp = true;
    for (const QString& shown : path.split(u'/', Qt::SkipEmptyParts)) {
        std::string name = shown.toStdString();
        if (lookingUp && !Exists(Joined(result, name))) {
            const std::optional<std::string> entry = EntryShownAs(result, shown);
            lookingUp = entry.has_value();
            if (entry)
                name = *entry;
        }
        result = Joined(result, name);
    }
    return result;
}

}  // namespace platform
