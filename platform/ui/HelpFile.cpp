/*
 * Loads the HTML help file into a HelpWindow and reports a missing or unreadable file in a warning
 * box in the caller's language. window_ is a QPointer: once the window is closed and deleted it
 * reads null, and the next ShowContents reads the file again instead of raising the old window.
 */
#include "platform/ui/HelpFile.h"

#include "platform/system/File.h"
#include "platform/system/Language.h"
#include "platform/system/Messages.h"
#include "platform/system/PathLookup.h"
#include "platform/ui/HelpWindow.h"

#include <QString>

#include <cstdint>

namespace platform {
namespace {

// "ヘルプファイルが見つかりません。" in code page 932.
constexpr const char* kMissingJapanese =
    "\x83\x77\x83\x8b\x83\x76\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc"
    "\x82\xb9\x82\xf1\x81\x42";
constexpr const char* kMissingEnglish = "The help file was not found.";
// "ヘルプファイルを読み込めません。" in code page 932.
constexpr const char* kUnreadableJapanese =
    "\x83\x77\x83\x8b\x83\x76\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc"
    "\x82\xb9\x82\xf1\x81\x42";
constexpr const char* kUnreadableEnglish = "The help file cannot be read.";

// Far above the help's size; a file beyond it is not the help.
constexpr std::int64_t kHelpSizeLimit = 4 << 20;

// The box shows the problem sentence, then the path on its own line, with a warning icon and the
// default caption.
void SayFileProblem(const char* problem, const std::string& path)
{
    Message message;
    message.text = ScreenText::FromCp932(problem) + ScreenText::FromCp932("\n") + ScreenText::FromPath(path);
    message.defaultCaption = true;
    message.icon = MessageIcon::Warning;
    ShowMessage(message);
}

}  // namespace

bool HelpFile::ShowContents(int languageId, QWidget* owner)
{
    // Reuses the open window without rereading the file, so changes to the help file show only
    // after the window is closed.
    if (window_ != nullptr) {
        window_->show();
        window_->raise();
        window_->activateWindow();
        return true;
    }
    const bool japanese = IsJapanese(languageId);
    // The lookup's result is the file that is opened, while the messages name Path as given, the
    // name that was looked for.
    const std::string found = FindPathOnDisk(Path);
    if (Path.empty() || !IsRegularFile(found)) {
        SayFileProblem(japanese ? kMissingJapanese : kMissingEnglish, Path);
        return false;
    }
    std::string html;
    // The size limit bounds what is read. A failure of any kind gives the unreadable message.
    if (!ReadWholeFile(found, html, kHelpSizeLimit)) {
        SayFileProblem(japanese ? kUnreadableJapanese : kUnreadableEnglish, Path);
        return false;
    }
    // The owner becomes the Qt parent, and the window deletes itself when closed.
    window_ = new HelpWindow(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())), owner);
    window_->show();
    window_->activateWindow();
    return true;
}

}  // namespace platform
