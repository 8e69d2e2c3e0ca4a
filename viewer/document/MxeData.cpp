/*
 * Reads sections of the document file line by line through the shared LineFile, which each section
 * reader opens, positions and closes again. To avoid searching the file again for each section,
 * IndexFile makes one chunked pass with ForEachLine. That pass records the offset just after each
 * '[' head line inside the data region and the offset of the first template begin line. The index
 * is kept while the file's device, inode, size and modification time stay the same. FindSection
 * seeks straight to a recorded head and falls back to the line file's own search from the start
 * when no index can be built.
 */
#include "viewer/document/MxeData.h"

#include "platform/system/Drives.h"
#include "platform/system/Numbers.h"
#include "platform/system/PathLookup.h"
#include "platform/system/PathText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* dataBegin = "@BEGIN_MOXS_DATA@";
constexpr const char* dataEnd = "@END_MOXS_DATA@";
constexpr const char* templateBegin = "@BEGIN_TEMPLATE@";
// Files larger than 512 MiB are never indexed; FindSection then searches with the line file and
// TemplateRegionStart reports -2.
constexpr std::int64_t indexLimit = 512 * 1024 * 1024;

// Integer part of 100 times the number, moved away from zero by a relative 1e-12 first so that
// 3.30 gives 330; saturated to the 32-bit range.
std::int32_t VersionTimes100(const std::string& text)
{
    double value = platform::ReadLeadingDouble(text.c_str()) * 100.0;
    value += value * 1e-12;
    // A NaN would make the clamp and the cast meaningless, so it maps to 0 instead.
    if (std::isnan(value))
        return 0;
    // Clamping first matters because casting a double outside the int32 range is undefined
    // behaviour in C++.
    value = std::clamp(value, double(std::numeric_limits<std::int32_t>::min()),
                       double(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int32_t>(value);
}

// A leading '/' or '\', or a drive form whose second byte is ':' such as "D:x", counts as rooted;
// the empty reference does not.
bool IsRooted(const std::string& reference)
{
    if (reference.empty())
        return false;
    if (reference[0] == '/' || reference[0] == '\\')
        return true;
    return reference.size() >= 2 && reference[1] == ':';
}

// Removes `count` bytes at `at`, fewer when the text ends sooner.
void EraseAt(std::string& text, std::size_t at, std::size_t count)
{
    text.erase(at, std::min(count, text.size() - at));
}

// Calls onLine(text, offset, offset after its end) for every line of the first `size` bytes of
// the file. Lines end as the line file ends them: at CR, LF or NUL, with a following LF taken
// along. Read in chunks, so that a large document needs no buffer of its size. False when the
// file gives fewer bytes.
template <typename OnLine>
bool ForEachLine(int handle, std::int64_t size, OnLine onLine)
{
    constexpr std::size_t kChunk = 64 * 1024;
    std::string buffer(kChunk, '\0');
    std::size_t held = 0;              // bytes of the buffer that hold file text
    std::int64_t bufferOffset = 0;     // file offset of the buffer's first byte
    for (;;) {
        // Once the held bytes reach the file's size, a line that runs to the buffer's end is
        // complete and is passed on as the last line without a terminator.
        const bool allRead = bufferOffset + std::int64_t(held) == size;
        const char* const text = buffer.data();
        std::size_t at = 0;
        while (at < held) {
            // stop is the index of the terminator, or held when the buffer contains none; in both
            // cases the condition below waits for more bytes unless the file is fully read.
            const auto stop = static_cast<std::size_t>(FindLineEnd(text + at, text + held) - text);
            // Unless the file ends, a line end needs the byte after it in the buffer (a LF there
            // belongs to it).
            if (!allRead && stop + 1 >= held)
                break;
            // next skips the terminator and one LF after it: for "ab\r\ncd", stop is 2 and next is
            // 4, so the callback gets "ab" with offsets 0 and 4.
            std::size_t next = stop;
            if (next < held) {
                ++next;
                if (next < held && text[next] == '\n')
                    ++next;
            }
            onLine(std::string_view(text + at, stop - at), bufferOffset + std::int64_t(at),
                   bufferOffset + std::int64_t(next));
            at = next;
        }
        if (allRead)
            return true;
        // The unfinished tail moves to the front, and bufferOffset grows by the consumed bytes, so
        // bufferOffset + index stays a file offset.
        std::memmove(buffer.data(), buffer.data() + at, held - at);
        bufferOffset += std::int64_t(at);
        held -= at;
        // A full buffer with no complete line doubles in size, so a line of any length is
        // eventually held whole.
        if (held == buffer.size())
            buffer.resize(2 * held);  // a line longer than the buffer
        // The read takes at most the free room and never goes past size, so bytes added to the
        // file after the fstat are not read.
        const auto wanted = static_cast<std::size_t>(
            std::min<std::int64_t>(std::int64_t(buffer.size() - held), size - bufferOffset - std::int64_t(held)));
        const ssize_t got = ::pread(handle, buffer.data() + held, wanted, bufferOffset + std::int64_t(held));
        // A read error or a file shorter than size fails the whole pass, and IndexFile then
        // installs no index.
        if (got <= 0)
            return false;
        held += static_cast<std::size_t>(got);
    }
}

}  // namespace

// Offsets of the first head lines of the data region and of the template region's begin line,
// for a file of one identity.
struct TMxeData::SectionIndex {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    std::map<std::string, std::int64_t, std::less<>> heads;  // offset after the head line
    std::int64_t templateStart = -1;                         // offset of the begin line

    // The index is reused only when device, inode, size and the modification time down to
    // nanoseconds all match.
    static bool SameFile(const struct stat& a, const SectionIndex& b)
    {
        return a.st_dev == b.device && a.st_ino == b.inode && a.st_size == b.size &&
               a.st_mtim.tv_sec == b.modified.tv_sec && a.st_mtim.tv_nsec == b.modified.tv_nsec;
    }
};

// The language starts out as SetLanguage(nullptr), and an owner's Language value then overwrites
// it.
TMxeData::TMxeData(const TVnLanguage* owner)
{
    DocLanguage.SetLanguage(nullptr);
    if (owner != nullptr)
        DocLanguage.Language = owner->Language;
}

TMxeData::~TMxeData() = default;

bool TMxeData::IndexFile()
{
    struct stat status {};
    if (::fstat(LineFile.GetHandle(), &status) != 0)
        return false;
    // Any old index is dropped before the new pass, so when the pass fails Index stays empty and
    // callers take their fallback.
    if (Index && SectionIndex::SameFile(status, *Index))
        return true;
    Index.reset();
    if (status.st_size > indexLimit)
        return false;
    auto index = std::make_unique<SectionIndex>();
    index->device = status.st_dev;
    index->inode = status.st_ino;
    index->size = status.st_size;
    index->modified = status.st_mtim;
    // Head lines count only between the first data begin marker and the next data end marker, but
    // the template begin line is looked for in the whole file, and its first occurrence wins.
    enum class Region { Before, Data, After } region = Region::Before;
    const bool read = ForEachLine(LineFile.GetHandle(), status.st_size,
                                  [&](std::string_view line, std::int64_t start, std::int64_t next) {
        if (index->templateStart < 0 && line == templateBegin)
            index->templateStart = start;
        if (region == Region::Before && line == dataBegin)
            region = Region::Data;
        else if (region == Region::Data && line == dataEnd)
            region = Region::After;
        else if (region == Region::Data && !line.empty() && line[0] == '[' && !index->heads.contains(line))
            index->heads.emplace(std::string(line), next);
    });
    if (!read)
        return false;
    // Only an index from a complete pass is installed.
    Index = std::move(index);
    return true;
}

std::int64_t TMxeData::TemplateRegionStart()
{
    // -2 marks a failed index, which is distinct from -1, a file without a template region.
    return IndexFile() ? Index->templateStart : -2;
}

bool TMxeData::FindSection(const std::string& head)
{
    // Without an index the line file searches itself; with one, a head absent from the map fails
    // at once, with no search.
    if (!IndexFile()) {
        LineFile.SetMarkers(dataBegin, dataEnd);
        return LineFile.FindSectionFromStart(LineFile.GetHandle(), head);
    }
    const auto found = Index->heads.find(head);
    // Offsets beyond the int32 range cannot be passed to Seek, so such a head is treated as
    // missing.
    if (found == Index->heads.end() || found->second > std::numeric_limits<std::int32_t>::max())
        return false;
    return LineFile.Seek(static_cast<std::int32_t>(found->second), 0) >= 0;
}

void TMxeData::ReadBody(const LineReader& readLine)
{
    // Reading runs from the current position to the line "End" or to the end of the file,
    // whichever comes first.
    while (LineFile.ReadLine()) {
        const std::string& text = LineFile.GetLineText();
        if (text == "End")
            break;
        // A line is skipped as a comment by its second byte being ';', so ";x" is passed on but "
        // ;x" is not.
        if (text.empty() || (text.size() >= 2 && text[1] == ';'))
            continue;
        readLine(LineFile);
    }
}

// missing decides the result only when the head is absent, after the file is closed; otherwise the
// result is that of Close.
bool TMxeData::ReadSection(const std::string& head, Missing missing, const LineReader& readLine)
{
    if (!LineFile.Open(DocPath))
        return false;
    if (!FindSection(head)) {
        LineFile.Close();
        return missing == Missing::Succeeds;
    }
    ReadBody(readLine);
    return LineFile.Close();
}

bool TMxeData::ReadHeader(std::string path)
{
    DocPath = std::move(path);
    // These defaults are reset before the read, so keys missing from [Header] leave them in place;
    // the other Doc fields keep whatever they held before.
    WidthDecimals = 0;
    WidthStep = 50;
    CalcMethodOfWidth = 1;
    CalcMethodOfHeight = 1;
    AzimuthOff = 1;
    Cals = 0;
    // Key is column 0 and value column 1; EnableAzimuth is stored inverted, 0 giving AzimuthOff 1
    // and any other value 0.
    return ReadSection("[Header]", Missing::Fails, [this](TVnDataLine& line) {
        const std::string key = line.GetString(0);
        if (key == "Filename")
            CopyTextBounded(DocFilename, line.GetString(1));
        else if (key == "Version")
            DocVersion = line.GetInt(1);
        else if (key == "Date")
            DocDate = ParseDate(line.GetString(1));
        else if (key == "Time")
            DocTime = ParseTime(line.GetString(1));
        else if (key == "Code")
            CopyTextBounded(DocCode, line.GetString(1));
        else if (key == "WidthDecimals")
            WidthDecimals = line.GetInt(1);
        else if (key == "WidthStep")
            WidthStep = line.GetInt(1);
        else if (key == "CalcMethodOfWidth")
            CalcMethodOfWidth = line.GetInt(1);
        else if (key == "EnableAzimuth")
            AzimuthOff = line.GetInt(1) == 0 ? 1 : 0;
        else if (key == "Cals")
            Cals = line.GetInt(1);
        else if (key == "CalcMethodOfHeight")
            CalcMethodOfHeight = line.GetInt(1);
    });
}

bool TMxeData::ReadImageList(int* count, tagImageEntry* entries)
{
    int n = 0;
    const auto fillPath = [this](TVnDataLine& line, tagImageEntry& entry) {
        ExpandPath(DocPath, line.GetString(1), entry.Directory, entry.FileName);
    };
    const auto versionColumn = [](TVnDataLine& line, tagImageEntry& entry) {
        const std::string column = line.GetString(2);
        // A third column whose second byte is 'V' carries a version: "?V3.30" gives 330 and entry
        // code 0.
        if (column.size() >= 2 && column[1] == 'V') {
            entry.VersionX100 = VersionTimes100(column.substr(2));
            entry.EntryCode = 0;
            return true;
        }
        entry.VersionX100 = 400;
        // Otherwise the version is 400 and the column is read as hex; the cast keeps its low 16
        // bits, so FFFF becomes -1.
        entry.EntryCode = static_cast<std::int16_t>(static_cast<std::uint16_t>(line.GetHex(2)));
        return false;
    };
    const bool read = ReadSection("[ImageList]", Missing::Fails, [&](TVnDataLine& line) {
        // Once kMaxImageEntries are filled, further lines are ignored, but reading still runs to
        // End.
        if (n == kMaxImageEntries)
            return;
        tagImageEntry& entry = entries[n];
        const std::string key = line.GetString(0);
        if (key == "Mox") {
            entry = {};
            entry.EntryKind = kEntryScanImage;
            fillPath(line, entry);
            // The MXN flag is read only for Mox lines without a version column.
            if (!versionColumn(line, entry))
                entry.MxnFlag = line.GetString(4) == "MXN" ? 1 : 0;
            entry.StartDepth = line.GetDouble(5);
            entry.EndDepth = line.GetDouble(6);
            ++n;
        } else if (key == "Mxw") {
            entry = {};
            entry.EntryKind = kEntryMxw;
            fillPath(line, entry);
            versionColumn(line, entry);
            // An Mxw line has one depth, in column 3, which is used as both start and end.
            entry.StartDepth = entry.EndDepth = line.GetDouble(3);
            entry.MxwValue1 = line.GetDouble(4);
            entry.MxwValue2 = line.GetDouble(5);
            ++n;
        } else if (key == "Img" || key == "Mov") {
            entry = {};
            fillPath(line, entry);
            // An Img or Mov line takes a slot only for the listed file types; otherwise n does not
            // advance, so the next accepted line overwrites the reset slot.
            const int type = FileTypeFromExtension(entry.FileName);
            if ((key == "Img" && type == 6) || (key == "Mov" && (type == 12 || type == 13))) {
                entry.EntryKind = type;
                ++n;
            }
        }
    });
    // count is written when the section was read, or when entries were filled before Close failed;
    // a missing section leaves it untouched.
    if (read || n > 0)
        *count = n;
    return read;
}

void ExpandPath(std::string documentPath, std::string reference, std::string& directory, std::string& name)
{
    // The folder put in front is a path of this system, taken as it is; only the reference is
    // Windows text, whose backslashes separate.
    std::string folder;
    // Only the first '%' is examined, and a macro is recognised only when it starts there.
    const std::size_t at = reference.find('%');
    const std::string_view rest = at == std::string::npos ? std::string_view() : std::string_view(reference).substr(at);
    // The drive macros are erased along with the byte after them; without a platform root,
    // "%CDROM%\a.bmp" becomes "C:\a.bmp".
    const auto expandDrive = [&](std::size_t macroLength, const std::optional<std::string>& root) {
        EraseAt(reference, at, macroLength + 1);
        if (root)
            folder = *root;
        else
            reference.insert(at, "C:\\");
    };
    // Erasing 9 bytes removes the 8-byte macro and its following separator: "%MXEDIR%\img\a.bmp"
    // leaves "img\a.bmp" under the document's folder.
    if (rest.starts_with("%MXEDIR%")) {
        EraseAt(reference, at, 9);
        folder = ExtractDirectory(documentPath);
    } else if (rest.starts_with("%CDROM%")) {
        expandDrive(7, platform::CdromRoot());
    } else if (rest.starts_with("%REMOVABLE%")) {
        expandDrive(11, platform::RemovableRoot());
    } else if (!IsRooted(reference)) {
        folder = ExtractDirectory(documentPath);
    }
    const std::string path = platform::MapDocumentPath(reference, folder);
    // The split is at the last '/': "/data/img/a.bmp" gives "/data/img/" and "a.bmp", and a path
    // without any '/' gives an empty directory.
    const std::size_t slash = path.rfind('/');
    directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinFilePath(std::string directory, std::string name)
{
    return platform::JoinPath(directory, name);
}
