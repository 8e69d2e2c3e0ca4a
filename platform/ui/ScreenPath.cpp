/*
 * Turns paths into screen text name by name and resolves screen text back to the bytes on disk.
 */
#include "platform/ui/ScreenPath.h"

#include "platform/system/PathLookup.h"
#include "platform/ui/ScreenText.h"

#include <QStringList>

namespace platform {

QString PathScreenText(std::string_view path)
{
    QStringList names;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        // npos as the length takes the rest of the path; a leading slash gives an empty first
        // name, so the join restores it.
        names << FileNameScreenText(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return names.join(u'/');
}

std::string PathFromScreenText(const QString& path)
{
    return ResolvePathBy(path.toStdString(), [](std::string_view entry, std::string_view shown) {
        return FileNameScreenText(entry) == QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
    });
}

}  // namespace platform
