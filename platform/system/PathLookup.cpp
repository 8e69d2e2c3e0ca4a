#include "platform/system/PathLookup.h"

#include "platform/system/AsciiCase.h"
#include "platform/system/FileNameMatch.h"
#include "platform/system/FolderEntries.h"
#include "platform/system/PathText.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>

namespace platform {
namespace {

bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// The entries of one folder in byte order, filed by their keys (EntryKey) once a lookup asks by
// key. A folder that cannot be read has no entries.
class FolderListing {
public:
    explicit FolderListing(const std::string& folder)
        : names_(FolderEntryNames(folder.empty() ? "." : folder, EntryKind::Any, true)
                     .value_or(std::vector<std::string>{}))
    {
        std::ranges::sort(names_);
    }

    const std::vector<std::string>& Names() const { return names_; }

    // The positions in Names() of the entries filed under `key`, in byte order.
    const std::vector<std::size_t>& FiledUnder(const std::string& key)
    {
        if (!byKey_) {
            byKey_.emplace();
            byKey_->reserve(names_.size());
            for (std::size_t at = 0; at < names_.size(); ++at)
                (*byKey_)[EntryKey(names_[at])].push_back(at);
        }
        const auto filed = byKey_->find(key);
        return filed == byKey_->end() ? kNone : filed->second;
    }

private:
    static inline const std::vector<std::size_t> kNone;

    std::vector<std::string> names_;
    std::optional<std::unordered_map<std::string, std::vector<std::size_t>>> byKey_;
};

}  // namespace

// The folders listed so far, by the path the walk reached them by.
struct LookupSession::Listings {
    FolderListing& Of(const std::string& folder)
    {
        auto listed = byFolder.find(folder);
        if (listed == byFolder.end()) {
            listed = byFolder.try_emplace(folder, folder).first;
            ++foldersListed;
        }
        return listed->second;
    }

    std::unordered_map<std::string, FolderListing> byFolder;
    int foldersListed = 0;
};

namespace {

// The session of this thread; a plain pointer, so that no thread-local object needs a
// destructor (one would keep a shared library that looks up names loaded).
thread_local LookupSession::Listings* tSession = nullptr;

// The entry of a folder's listing that answers a component, or none.
using EntryFinder = std::function<std::optional<std::string>(FolderListing& listing, const std::string& folder,
                                                             std::string_view component)>;

std::string Join(const std::string& directory, std::string_view name)
{
    if (directory.empty())
        return std::string(name);
    return JoinPath(directory, name);
}

// Walks the path component by component: a component that names an entry of its folder as it
// stands is taken, else the entry `find` gives; from the first component that neither finds,
// the rest is kept as given. Only '/' separates. The listings are the session's, or the walk's
// own.
std::string WalkComponents(std::string_view path, const EntryFinder& find)
{
    LookupSession::Listings ownListings;
    LookupSession::Listings& listings = tSession != nullptr ? *tSession : ownListings;
    std::string resolved = path.starts_with('/') ? "/" : "";
    bool searching = true;
    for (const std::string_view component : NamesBetweenSlashes(path)) {
        if (component.empty())
            continue;
        std::string candidate = Join(resolved, component);
        if (searching && component != "." && component != ".." && !Exists(candidate)) {
            if (const auto match = find(listings.Of(resolved), resolved, component))
                candidate = Join(resolved, *match);
            else
                searching = false;
        }
        resolved = std::move(candidate);
    }
    if (path.ends_with('/') && !resolved.empty() && !resolved.ends_with('/'))
        resolved += '/';
    return resolved;
}

// The entry ranked highest by `rank` among `positions` of the listing; of several, the first in
// byte order.
template <typename Rank>
std::optional<std::string> Best(const FolderListing& listing, const std::vector<std::size_t>& positions, Rank rank)
{
    std::optional<std::size_t> best;
    int bestRank = 0;
    for (const std::size_t at : positions) {
        const int score = rank(listing.Names()[at]);
        if (score > bestRank || (score > 0 && score == bestRank && at < *best)) {
            bestRank = score;
            best = at;
        }
    }
    if (!best)
        return std::nullopt;
    return listing.Names()[*best];
}

// Trailing dots and spaces dropped, as Windows drops them from each name of a path; "." and ".."
// stay what they are.
std::string_view WindowsName(std::string_view name)
{
    if (name == "." || name == "..")
        return name;
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.remove_suffix(1);
    return name;
}

}  // namespace

LookupSession::LookupSession()
{
    if (tSession == nullptr) {
        own_ = std::make_unique<Listings>();
        tSession = own_.get();
    }
}

LookupSession::~LookupSession()
{
    if (own_)
        tSession = nullptr;
}

int LookupSession::FoldersListed() const
{
    return tSession != nullptr ? tSession->foldersListed : 0;
}

std::string FindPathOnDisk(std::string_view path)
{
    return WalkComponents(path, [](FolderListing& listing, const std::string&, std::string_view component) {
        std::vector<std::size_t> candidates;
        for (const std::string& key : AskedKeys(component)) {
            const std::vector<std::size_t>& filed = listing.FiledUnder(key);
            candidates.insert(candidates.end(), filed.begin(), filed.end());
        }
        return Best(listing, candidates, [component](std::string_view entry) { return NameMatchRank(component, entry); });
    });
}

std::string ResolvePathBy(std::string_view path, const ComponentRank& rank)
{
    return WalkComponents(path, [&rank](FolderListing& listing, const std::string& folder, std::string_view component) {
        std::vector<std::size_t> everyEntry(listing.Names().size());
        std::iota(everyEntry.begin(), everyEntry.end(), std::size_t{0});
        return Best(listing, everyEntry, [&](std::string_view entry) { return rank(folder, entry, component); });
    });
}

std::string MapDocumentPath(std::string_view reference, std::string_view folder)
{
    const std::string slashed = SlashSeparatedWindowsPath(reference);
    std::string_view rest = slashed;
    const bool hasDrive = rest.size() >= 2 && rest[1] == ':' &&
                          ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'));
    if (folder.empty() && hasDrive)
        rest.remove_prefix(2);  // "X:/dir" becomes "/dir", "X:dir" becomes "dir"
    const std::string_view start = folder.empty() ? rest : folder;
    std::vector<std::string_view> names;
    for (const std::string_view name : NamesBetweenSlashes(folder))
        if (!name.empty() && name != ".")
            names.push_back(name);
    for (const std::string_view written : NamesBetweenSlashes(rest)) {
        const std::string_view name = WindowsName(written);
        if (name.empty() || name == ".")
            continue;
        if (name != "..")
            names.push_back(name);
        else if (!names.empty() && names.back() != "..")
            names.pop_back();
        else if (!start.starts_with('/'))
            names.push_back(name);  // a relative path may climb above where it starts, the root not
    }
    std::string path = start.starts_with('/') ? "/" : "";
    for (const std::string_view name : names)
        path = Join(path, name);
    const bool closingSlash = rest.empty() ? folder.ends_with('/') : rest.ends_with('/');
    if (closingSlash && !path.empty() && !path.ends_with('/'))
        path += '/';
    return FindPathOnDisk(path);
}

bool CheckFileExists(std::string_view path)
{
    if (path.empty())
        return false;
    struct stat info;
    return ::stat(FindPathOnDisk(path).c_str(), &info) == 0;
}

bool NameLessIgnoringCase(std::string_view left, std::string_view right)
{
    const int order = CompareIgnoringAsciiCase(left, right);
    return order != 0 ? order < 0 : left < right;
}

}  // namespace platform
