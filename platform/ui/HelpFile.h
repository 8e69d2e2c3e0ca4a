#pragma once
// The program's help file. There is no WinHelp: the contents are the file itself, opened with
// the desktop's default viewer for its type.

#include <string>
#include <utility>

namespace platform {

class HelpFile {
public:
    void SetPath(std::string path) { Path = std::move(path); }
    const std::string& GetPath() const { return Path; }

    // Opens the file, found without regard to the case of its name; false when there is no
    // such regular file or no viewer took it. A missing file is said in a message box that
    // names the file looked for (Japanese for language 17, else English).
    bool ShowContents(int languageId) const;

private:
    std::string Path;
};

}  // namespace platform
