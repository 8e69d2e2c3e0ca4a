/*
 * Lists a folder's regular files that match a ';'-separated wildcard mask, and turns clicks and
 * keys into Clicked and DoubleClicked. SetDirectory, SetMask and Update all go through Fill, which
 * rereads the folder, filters, sorts without regard to case and keeps the previously selected name
 * selected when it is still listed. Each item shows the name converted for display but keeps the
 * raw bytes in Qt::UserRole. Item and FileName read those bytes, so paths built from the list
 * match the file system exactly.
 */
#include "platform/ui/FileListBox.h"

#include "platform/system/FolderEntries.h"
#include "platform/ui/QtStrings.h"

#include "platform/ui/DirectoryListBox.h"
#include "platform/system/AsciiCase.h"
#include "platform/system/PathLookup.h"

#include <QFile>
#include <QKeyEvent>

#include <algorithm>
#include <filesystem>

namespace platform {
namespace {

namespace fs = std::filesystem;

unsigned char Lower(char c)
{
    return static_cast<unsigned char>(LowerAscii(c));
}

// Example: "hole1.MOX" against "*.mox". The '*' first matches nothing, and each mismatch lets it
// take one more character until n reaches the '.'. Then ".MOX" matches ".mox" without regard to
// case. A '?' matches any single byte.
bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    // Iterative wildcard match: on a mismatch, let the last '*' take one more character.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing '*'s match the empty rest, so "abc" matches "abc*".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

}  // namespace

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemClicked, this, [this] { emit Clicked(); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DoubleClicked(); });
}

bool FileListBox::MatchesMask(std::string_view name, std::string_view mask)
{
    while (!mask.empty()) {
        // The last pattern has no ';' after it, so find's npos is clamped to the mask's end.
        const std::size_t end = std::min(mask.find(';'), mask.size());
        const std::string_view pattern = Trimmed(mask.substr(0, end));
        // "*.*" stands for every file, names without an extension included.
        if (pattern == "*.*" || (!pattern.empty() && MatchesPattern(name, pattern)))
            return true;
        mask.remove_prefix(std::min(end + 1, mask.size()));
    }
    return false;
}

void FileListBox::SetMask(const std::string& mask)
{
    mask_ = mask;
    // Before any SetDirectory there is nothing to list. A failed read here is not reported; the
    // list just stays empty.
    if (!directory_.empty())
        Fill();
}

void FileListBox::SetDirectory(const std::string& path)
{
    // Stored before Fill, so after a failure Directory names the unreadable folder and the list is
    // empty.
    directory_ = path;
    if (!Fill())
        throw DriveNotReady(path);
}

void FileListBox::Update()
{
    if (!Fill())
        throw DriveNotReady(directory_);
}

void FileListBox::SetItemIndex(int index)
{
    QSignalBlocker blocker(this);
    // An out-of-range index clears the selection rather than leaving it unchanged.
    setCurrentRow(index >= 0 && index < count() ? index : -1);
}

std::string FileListBox::Item(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry ? entry->data(Qt::UserRole).toByteArray().toStdString() : std::string();
}

std::string FileListBox::FileName() const
{
    const int index = ItemIndex();
    if (index < 0)
        return {};
    return (fs::path(directory_) / Item(index)).string();
}

bool FileListBox::Fill()
{
    // Remembered by name, since the rows are rebuilt and their indices can shift.
    const std::string selected = ItemIndex() >= 0 ? Item(ItemIndex()) : std::string();
    // Cleared first, so a folder that cannot be read leaves the list empty.
    clear();
    std::optional<std::vector<std::string>> listed = FolderEntryNames(directory_, EntryKind::RegularFile, true);
    if (!listed)
        return false;
    std::vector<std::string>& names = *listed;
    std::erase_if(names, [this](const std::string& name) { return !MatchesMask(name, mask_); });
    std::ranges::sort(names, NameLessIgnoringCase);
    QSignalBlocker blocker(this);
    for (const std::string& name : names) {
        auto* entry = new QListWidgetItem(PathToQString(name), this);
        // The display text may not convert back to the original bytes, so Item reads these
        // instead.
        entry->setData(Qt::UserRole, QByteArray::fromStdString(name));
    }
    const auto kept = std::ranges::find(names, selected);
    setCurrentRow(kept != names.end() ? static_cast<int>(kept - names.begin()) : -1);
    return true;
}

void FileListBox::keyPressEvent(QKeyEvent* event)
{
    // Enter on a selected row opens it and never reaches the base class. With no selection, Enter
    // is handled as usual.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && ItemIndex() >= 0) {
        emit DoubleClicked();
        return;
    }
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    // Only a key that moved the selection counts as a click.
    if (currentRow() != before)
        emit Clicked();
}

}  // namespace platform
