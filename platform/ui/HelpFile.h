#pragma once
// The program's help file: HTML of the program's own (UTF-8), shown in its help window. There
// is no WinHelp, and a desktop opener would take a ".HLP" name for WinHelp's type.

#include "platform/ui/HelpWindow.h"

#include <QPointer>

#include <string>
#include <utility>

namespace platform {

class HelpFile {
public:
    void SetPath(std::string path) { Path = std::move(path); }
    const std::string& GetPath() const { return Path; }

    // Shows the file, found without regard to the case of its name, in a help window over
    // `owner`; while that window is open, it is raised instead. False when there is no such
    // regular file or it cannot be read, which a message box says, naming the file looked for
    // (Japanese for language 17, else English).
    bool ShowContents(int languageId, QWidget* owner);

    // The help window while it is open, else null.
    HelpWindow* Window() const { return window_; }

private:
    std::string Path;
    QPointer<HelpWindow> window_;
};

}  // namespace platform
