// Opening an image file: File > Open image file, the header read and the hook that opens.
#include "viewer/window/Main.h"

#include "platform/system/Messages.h"
#include "platform/system/PathClean.h"
#include "platform/system/PathText.h"
#include "platform/ui/DirectoryListBox.h"
#include "platform/ui/DriveComboBox.h"
#include "platform/ui/QtStrings.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/imaging/DllLinkage.h"

#include <QFileDialog>

#include <filesystem>

namespace {

// Splits code page 932 text at '|' outside double-byte characters (a trail byte may be 0x7C).
std::vector<std::string> SplitFilter(const std::string& filter)
{
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < filter.size();) {
        const std::size_t length = platform::Cp932CharLength(filter, i);
        if (length == 1 && filter[i] == '|')
            parts.emplace_back();
        else
            parts.back().append(filter, i, length);
        i += length;
    }
    return parts;
}

// Where an open dialog starts: the nearest folder at or above `directory` that Qt can show (it
// cannot enter a folder whose name is not UTF-8), and the rest of the way to `target` below it,
// for the name field.
struct TDialogStart {
    std::string Folder;
    std::string Rest;
};

TDialogStart DialogStart(const std::string& directory, const std::string& target)
{
    TDialogStart start{directory, {}};
    while (!start.Folder.empty() && start.Folder != "/" && !platform::QtShowsPath(start.Folder))
        start.Folder = platform::DirectoryOf(start.Folder);
    const std::string below = start.Folder.empty() || start.Folder.back() == '/' ? start.Folder : start.Folder + "/";
    if (target.size() > below.size() && target.starts_with(below))
        start.Rest = target.substr(below.size());
    return start;
}

bool IsDirectory(const std::string& path)
{
    std::error_code failed;
    return std::filesystem::is_directory(path, failed);
}

// The file an answer names: a folder as it is, else a name without extension takes the
// dialog's. Qt's own default suffix would go to a folder it cannot show as well.
std::string ChosenPath(const QString& chosen, const std::string& extension, const std::string& proposal)
{
    const std::string path = platform::FindPathShownAs(chosen, proposal);
    const std::string name = platform::FileNameOf(path);
    if (extension.empty() || name.empty() || name.find('.') != std::string::npos || IsDirectory(path))
        return path;
    return platform::FindPathShownAs(chosen + "." + QString::fromStdString(extension), proposal);
}

std::optional<std::string> RunOpenDialog(QWidget* owner, const TFileDialogSetup& setup, const std::string& directory,
                                         const std::string& selection)
{
    // Without a file to propose, the field takes the folders Qt cannot show, ready for a name.
    const std::string folder = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    const std::string target = selection.empty() ? folder : selection;
    const TDialogStart start = DialogStart(directory, target);
    QFileDialog dialog(owner, QString(), platform::PathToQString(start.Folder));
    dialog.setObjectName(setup.Name.c_str());
    dialog.setNameFilters(QtNameFilters(setup.Filter));
    // Any name is taken, as the open dialog of the form does: Qt would refuse a name copied from
    // Windows, which it cannot see; the caller reports a file that does not open.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!start.Rest.empty())
        dialog.selectFile(platform::PathToQString(start.Rest));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return platform::CleanPath(
        ChosenPath(dialog.selectedFiles().first(), setup.DefaultExt, platform::CleanPath(selection)));
}

}  // namespace

QStringList QtNameFilters(const std::string& filter)
{
    const std::vector<std::string> parts = SplitFilter(filter);
    QStringList filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string description = parts[i];
        if (!description.empty() && description.back() == ')') {
            const auto open = description.rfind('(');
            if (open != std::string::npos)
                description.resize(open);
        }
        QString patterns = QString::fromStdString(parts[i + 1]);
        patterns.replace(';', ' ');
        filters << platform::Cp932ToQString(description) + "(" + patterns + ")";
    }
    return filters;
}

std::optional<std::string> AskOpenFile(QWidget* owner, const TFileDialogSetup& setup, const std::string& directory,
                                       const std::string& selection)
{
    std::string folder = directory;
    std::string proposal = selection;
    for (;;) {
        const std::optional<std::string> chosen = RunOpenDialog(owner, setup, folder, proposal);
        // Qt enters the folders it shows; one it cannot show comes back, and the dialog starts
        // again with it in the field.
        if (!chosen || !IsDirectory(*chosen))
            return chosen;
        folder = *chosen;
        proposal.clear();
    }
}

void TMainForm::mfOpenMoxClick()
{
    StopAutoScroll();
    if (const auto chosen = AskOpenFile(this, OpenMoxDialog, platform::DirectoryOf(Files.ImagePath), Files.ImagePath)) {
        const std::string& file = *chosen;
        OpenImageFile(file);
        // The browser follows to the file's folder where it can list it. A folder it cannot (one
        // typed that does not exist) leaves it where it was, without a box of its own after the
        // open has told how it went.
        try {
            DirectoryTree->SetDirectory(platform::DirectoryOf(file));
            DriveCombo->SetDrive(file);
        } catch (const platform::DriveNotReady&) {
        }
    }
    InvalidateView();
}

void TMainForm::OpenImageFile(const std::string& path)
{
    StopAutoScroll();
    if (ReadImageHeader(path) == 1) {
        OpenImage(path);
        return;
    }
    platform::Message message;
    message.text = platform::ScreenText::FromCp932(kHeaderReadFailedMessage);
    message.defaultCaption = true;
    platform::ShowMessage(message);
}
