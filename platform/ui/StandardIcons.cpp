#include "platform/ui/StandardIcons.h"

#include <QApplication>

#include <map>

namespace platform {
namespace {

std::map<QStyle::StandardPixmap, QIcon>& MadeIcons()
{
    static std::map<QStyle::StandardPixmap, QIcon> icons;
    return icons;
}

// The icons go with the application object, whose style made them.
void ForgetIcons()
{
    MadeIcons().clear();
}

}  // namespace

QIcon StandardIcon(QStyle::StandardPixmap kind)
{
    auto& icons = MadeIcons();
    if (icons.empty())
        qAddPostRoutine(ForgetIcons);
    auto [made, added] = icons.try_emplace(kind);
    if (added)
        made->second = QApplication::style()->standardIcon(kind);
    return made->second;
}

}  // namespace platform
