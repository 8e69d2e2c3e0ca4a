#include "platform/ui/HelpFile.h"

#include "platform/system/File.h"
#include "platform/system/Language.h"
#include "platform/system/Messages.h"
#include "platform/system/PathLookup.h"

#include <QByteArray>
#include <QDesktopServices>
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

// The file's URL made from the path's own bytes: a name copied from Windows keeps its code page
// 932 bytes, percent-encoded, where a text would have lost them.
QUrl LocalFileUrl(const std::string& path)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

}  // namespace

bool HelpFile::ShowContents(int languageId) const
{
    const std::string found = FindPathOnDisk(Path);
    if (Path.empty() || !IsRegularFile(found)) {
        SayMissing(Path, languageId);
        return false;
    }
    return QDesktopServices::openUrl(LocalFileUrl(found));
}

}  // namespace platform
