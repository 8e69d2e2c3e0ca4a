/*
 * Converts between path bytes on disk and the text Qt shows for them. FindPathShownAs returns the
 * proposal itself when it shows exactly as the text; otherwise it gives ResolvePathBy a callback
 * that ranks each folder entry against each typed name. QtShowsPath checks whether Qt's own
 * file-name conversion gives back the same bytes.
 */
#include "platform/ui/QtStrings.h"

#include "platform/system/AsciiCase.h"
#include "platform/system/PathLookup.h"
#include "platform/system/PathText.h"

#include <QFile>

namespace platform {
namespace {

// Ranks of an entry for a typed name; 0 is no match.
constexpr int kShownIgnoringCase = 1;
constexpr int kShownExactly = 2;
constexpr int kOnTheProposal = 3;

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Screen texts are compared as file names are: ASCII letters without case, nothing else folded.
bool SameTextIgnoringAsciiCase(const QString& left, const QString& right)
{
    if (left.size() != right.size())
        return false;
    for (qsizetype at = 0; at < left.size(); ++at) {
        const char16_t a = left[at].unicode();
        const char16_t b = right[at].unicode();
        // Case folds only when both characters are ASCII: 'A' and 'a' match, but 'Ä' and 'ä' stay
        // different.
        const bool ascii = a <= 0x7F && b <= 0x7F;
        if (a != b && (!ascii || LowerAscii(static_cast<char>(a)) != LowerAscii(static_cast<char>(b))))
            return false;
    }
    return true;
}

// Whether `path` is `ancestor` or lies below it.
bool LiesOn(std::string_view path, std::string_view ancestor)
{
    // The character after the prefix must be a slash, so "a/bc" does not lie on "a/b".
    return path.starts_with(ancestor) && (path.size() == ancestor.size() || path[ancestor.size()] == '/');
}

}  // namespace

std::string FindPathShownAs(const QString& shown, std::string_view proposal)
{
    // A proposal that shows exactly as the text wins outright, even when other entries show alike.
    if (!proposal.empty() && shown == PathToQString(proposal))
        return std::string(proposal);
    return ResolvePathBy(shown.toStdString(), [proposal](std::string_view folder, std::string_view entry,
                                                         std::string_view typed) {
        const QString entryShown = PathToQString(entry);
        const QString wanted = FromUtf8(typed);
        if (!SameTextIgnoringAsciiCase(entryShown, wanted))
            return 0;
        // With no folder, the entry alone is compared with the proposal.
        if (!proposal.empty() && LiesOn(proposal, folder.empty() ? std::string(entry) : JoinPath(folder, entry)))
            return kOnTheProposal;
        return entryShown == wanted ? kShownExactly : kShownIgnoringCase;
    });
}

bool QtShowsPath(std::string_view path)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    // A name kept in code page 932 bytes decodes to U+FFFD, which encodes back to other bytes, so
    // the result is false.
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

}  // namespace platform
