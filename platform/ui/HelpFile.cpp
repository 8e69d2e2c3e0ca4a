#include "platform/ui/HelpFile.h"

#include "platform/system/PathLookup.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

bool HelpFile::ShowContents() const
{
    if (Path.empty())
        return false;
    const QString found = QString::fromStdString(ResolvePathIgnoringCase(Path));
    if (!QFileInfo(found).isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(found));
}

}  // namespace platform
