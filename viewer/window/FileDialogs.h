#pragma once
// The form's file dialogs: what they show, and the paths on disk that their answers name. Open
// and save dialogs take a name the same way: as it shows, in any letter case, and with ".."
// meaning what it means to the system, so that a name typed opens or writes what the same name
// on the command line names.

#include <QStringList>

#include <optional>
#include <string>

class QWidget;

// A file dialog as the form describes it; the dialog itself is made when it is used.
struct TFileDialogSetup {
    std::string Name;
    std::string Filter;        // code page 932, "description|patterns|..." pairs
    std::string DefaultExt;
    int FilterIndex = 1;       // 1-based
    bool Save = false;
    bool OverwritePrompt = false;
};

// Qt's name filters for a filter in "description|patterns" pairs: patterns separated by ';'
// become the parenthesised, blank-separated list Qt matches.
QStringList QtNameFilters(const std::string& filter);

// The dialog of `setup`, starting in `directory` (empty: where Qt's dialogs start) with
// `selection` proposed (none when empty); paths are the bytes on disk, shown decoded. Where Qt
// cannot show `directory`, the dialog starts in the nearest folder above it that it can, the
// rest of the way in the name field. The name in the field is the answer, not a file that Qt's
// list selected for it: it is found as the path lookup finds it, without regard to case, from
// the dialog's folder, and cleaned as the command line's paths are (CleanPath); the proposal,
// taken as it reads, is the proposed file. A name that leads to a folder brings the dialog back
// inside it; a name without extension takes the setup's. A save asks before it replaces a file
// where the setup says so. The chosen path, or nothing when cancelled.
std::optional<std::string> AskFile(QWidget* owner, const TFileDialogSetup& setup, const std::string& directory,
                                   const std::string& selection);
