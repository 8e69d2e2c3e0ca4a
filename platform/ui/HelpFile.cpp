#include "platform/ui/HelpFile.h"

#include "platform/system/Language.h"
#include "platform/system/Messages.h"
#include "platform/system/PathLookup.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {
namespace {

// "ヘルプファイルが見つかりません。" in code page 932.
constexpr const char* kMissingJapanese =
    "\x83\x77\x83\x8b\x83\x76\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc"
    "\x82\xb9\x82\xf1\x81\x42";
constexpr const char* kMissingEnglish = "The help file was not found.";

void SayMissing(const std::string& path, int languageId)
{
    Message message;
    message.text = ScreenText::FromCp932(IsJapanese(languageId) ? kMissingJapanese : kMissingEnglish) +
                   ScreenText::FromCp932("\n") + ScreenText::FromPath(path);
    message.defaultCaption = true;
    message.icon = MessageIcon::Warning;
    ShowMessage(message);
}

}  // namespace

bool HelpFile::ShowContents(int languageId) const
{
    const QString found = QString::fromStdString(ResolvePathIgnoringCase(Path));
    if (Path.empty() || !QFileInfo(found).isFile()) {
        SayMissing(Path, languageId);
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(found));
}

}  // namespace platform
