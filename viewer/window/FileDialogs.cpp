#include "viewer/window/FileDialogs.h"

#include "platform/system/CodePage932.h"
#include "platform/system/PathClean.h"
#include "platform/system/PathText.h"
#include "platform/ui/QtStrings.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <filesystem>
#include <system_error>
#include <vector>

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

// Where a dialog starts: the nearest folder at or above `directory` that Qt can show (it cannot
// enter a folder whose name is not UTF-8), and the rest of the way to `target` below it, for the
// name field.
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

// Whether anything, a link that leads nowhere included, has that name.
bool IsTaken(const std::string& path)
{
    std::error_code failed;
    return std::filesystem::exists(std::filesystem::symlink_status(path, failed));
}

// The text of the path a name typed in a dialog showing `folder` names: a name that begins with
// '/' stands for itself, "~" for the home folder as a shell takes it, any other is taken from
// the folder.
QString TypedPathText(const QDir& folder, const QString& typed)
{
    if (typed.startsWith('/'))
        return typed;
    if (typed == "~" || typed.startsWith("~/"))
        return QDir::homePath() + typed.mid(1);
    const QString base = folder.absolutePath();
    return base.endsWith('/') ? base + typed : base + '/' + typed;
}

// Qt's file dialog, answering with the name in its field. Qt's own answer is the file its list
// selected while the name was typed, found by the name shortened as text: "lnk/../A.MOX" selects
// the A.MOX beside the link lnk, where the system names the one above the link's target.
class TFileDialog : public QFileDialog {
public:
    TFileDialog(QWidget* owner, const TFileDialogSetup& setup, const TDialogStart& start, std::string proposal)
        : QFileDialog(owner, QString(), platform::PathToQString(start.Folder)),
          setup_(setup),
          proposal_(std::move(proposal))
    {
        setObjectName(setup.Name.c_str());
        // The answer is this dialog's to decide: a desktop's own dialog would take the name its
        // own way.
        setOption(DontUseNativeDialog);
        const QStringList filters = QtNameFilters(setup.Filter);
        setNameFilters(filters);
        if (setup.FilterIndex >= 1 && setup.FilterIndex <= filters.size())
            selectNameFilter(filters[setup.FilterIndex - 1]);
        if (setup.Save)
            setAcceptMode(AcceptSave);
        // Any name is taken, as the dialogs of the form do: Qt would refuse a name copied from
        // Windows, which it cannot see; the caller reports a file that does not open.
        setFileMode(AnyFile);
        setOption(DontConfirmOverwrite, !setup.OverwritePrompt);
        if (!start.Rest.empty())
            selectFile(platform::PathToQString(start.Rest));
    }

    // The path chosen, or nothing when cancelled.
    std::optional<std::string> Run()
    {
        if (exec() != Accepted)
            return std::nullopt;
        if (answer_)
            return answer_;
        // Accepted by Qt without a name in the field: a file selected in the list.
        if (selectedFiles().isEmpty())
            return std::nullopt;
        return ChosenPath(selectedFiles().first());
    }

protected:
    void accept() override
    {
        // Qt names the field so; it offers no other way to the text the user typed.
        auto* const field = findChild<QLineEdit*>("fileNameEdit");
        const QString typed = field != nullptr ? field->text() : QString();
        if (typed.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        const std::string path = ChosenPath(TypedPathText(directory(), typed));
        const bool folder = IsDirectory(path);
        // Qt enters the folders it shows; one it cannot show is the answer, and the caller
        // starts again inside it.
        if (folder && platform::QtShowsPath(path)) {
            setDirectory(platform::PathToQString(path));
            field->clear();
            return;
        }
        if (!folder && !MayReplace(path))
            return;
        answer_ = path;
        QDialog::accept();
    }

private:
    // The file a shown path names: a folder as it is, else a name without extension takes the
    // setup's; made clean. Qt's own default suffix would go to a folder it cannot show as well.
    std::string ChosenPath(const QString& shown) const
    {
        const std::string path = platform::FindPathShownAs(shown, proposal_);
        const std::string name = platform::FileNameOf(path);
        if (setup_.DefaultExt.empty() || name.empty() || name.find('.') != std::string::npos || IsDirectory(path))
            return platform::CleanPath(path);
        return platform::CleanPath(
            platform::FindPathShownAs(shown + "." + QString::fromStdString(setup_.DefaultExt), proposal_));
    }

    // Asks, as Qt does for the files it sees, before a typed name replaces what has the name.
    bool MayReplace(const std::string& path)
    {
        if (!setup_.Save || !setup_.OverwritePrompt || !IsTaken(path))
            return true;
        const QString question = tr("%1 already exists.\nDo you want to replace it?")
                                     .arg(platform::PathToQString(platform::FileNameOf(path)));
        return QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
    }

    const TFileDialogSetup& setup_;
    const std::string proposal_;
    std::optional<std::string> answer_;
};

std::optional<std::string> RunFileDialog(QWidget* owner, const TFileDialogSetup& setup, const std::string& directory,
                                         const std::string& selection)
{
    // Without a file to propose, the field takes the folders Qt cannot show, ready for a name.
    const std::string folder = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    const std::string target = selection.empty() ? folder : selection;
    TFileDialog dialog(owner, setup, DialogStart(directory, target), platform::CleanPath(selection));
    return dialog.Run();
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

std::optional<std::string> AskFile(QWidget* owner, const TFileDialogSetup& setup, const std::string& directory,
                                   const std::string& selection)
{
    std::string folder = directory;
    std::string proposal = selection;
    for (;;) {
        const std::optional<std::string> chosen = RunFileDialog(owner, setup, folder, proposal);
        // A folder Qt cannot show comes back, and the dialog starts again with it in the field.
        if (!chosen || !IsDirectory(*chosen))
            return chosen;
        folder = *chosen;
        proposal.clear();
    }
}
