/*
 * Reads and writes templates in two formats. The text form places a [HEADER] block of key lines
 * closed by End, then one [COLUMN] block per column, each also closed by End, between begin and
 * end markers. ReadBlock walks one block and hands each keyed line to a handler; WriteTemplateText
 * writes the same keys back. The binary attribute form is a fixed-size image whose size picks one
 * of two layouts: a magic text, two default flags, and four lists of 12-byte term texts for the
 * sort, form, condition and remark columns. TMoxTemplateFile opens paths or borrows descriptors
 * and passes them to these functions.
 */
#include "viewer/document/TemplateFile.h"

#include <array>
#include <cstring>

#include "platform/system/File.h"
#include "platform/system/PathLookup.h"
#include "viewer/document/Helpers.h"
#include "viewer/document/LineFile.h"
#include "viewer/document/MoxTemplate.h"
#include "viewer/document/StandardTemplate.h"

namespace {

const std::string kBeginTemplate = "@BEGIN_TEMPLATE@";
const std::string kEndTemplate = "@END_TEMPLATE@";

// Names and tags read from a [COLUMN] block are cut under this limit.
constexpr std::size_t kColumnTextLimit = 31;  // column names and tags as read
constexpr std::size_t kTitleWriteLimit = 63;  // the writers' buffers: 64 and 36 bytes
constexpr std::size_t kColumnWriteLimit = 35;

// Indexed by template colour number. ColorFromTemplateNumber maps only numbers 1 to 7 through this
// table, so entry 0 is reached by no number.
constexpr std::array<std::int32_t, 8> kTemplateColors = {
    0x000000, 0xFF0000, 0x0000FF, 0xFF00FF, 0x00FF00, 0x800000, 0x008080, 0xFFFFFF};

// The attribute columns that the four term lists of an attribute file fill.
constexpr std::array<std::size_t, 4> kListColumns = {2, 4, 5, 6};

// Records where one attribute file version keeps its magic and its four term lists. Each list has
// `entries` slots of kAtrEntrySize bytes. A 3.1 list takes 12 x 12 = 144 bytes, so the last list
// ends at 560 + 144 = 704. A 3.0 list takes 13 x 12 = 156 bytes and ends at 596 + 156 = 752. These
// are the two file sizes.
struct AtrLayout {
    const char* magic;
    std::array<std::size_t, 4> listStarts;
    std::size_t entries;
};

constexpr std::size_t kAtrEntrySize = 12;
constexpr AtrLayout kLayout31{"MOXS ver3.1 Atr File", {128, 272, 416, 560}, 12};
constexpr AtrLayout kLayout30{"MOXS ver3.0 Atr File", {128, 284, 440, 596}, 13};

const AtrLayout* LayoutOfSize(std::size_t size)
{
    // The layout is chosen by the exact image size alone; any other size gives null.
    return size == kAtrSize31 ? &kLayout31 : size == kAtrSize30 ? &kLayout30 : nullptr;
}

std::string Bounded(const std::string& text, std::size_t limit)
{
    return text.substr(0, BoundedTextLength(text, limit));
}

// Comment lines (';' as second character) and empty lines carry nothing.
bool IsSkipped(const TDataLine& lines)
{
    const std::string& text = lines.GetLineText();
    // The second-character test needs at least two characters, so a one-character line is kept.
    return text.empty() || (text.size() >= 2 && text[1] == ';');
}

// Tells why ReadBlock stopped: at its marker, at the end of the file, or on a failed read. Callers
// treat only the failed read as a failure.
enum class BlockEnd { Marker, FileEnd, ReadError };

// Reads lines up to one whose first field is `marker`, handing every other line that carries
// something to `onLine`.
template <typename OnLine>
BlockEnd ReadBlock(TVnDataLine& lines, const std::string& marker, const OnLine& onLine)
{
    while (lines.ReadLine()) {
        if (IsSkipped(lines))
            continue;
        const std::string key = lines.GetString(0);
        if (key == marker)
            return BlockEnd::Marker;
        // Keys the handler does not test are passed over. This is how unknown keys are ignored,
        // and also the Column and Num counts the writer adds.
        onLine(key);
    }
    // A loop that ends without reaching the marker is either the end of the file or a failed read;
    // ReadFailed tells the two apart.
    return lines.ReadFailed() ? BlockEnd::ReadError : BlockEnd::FileEnd;
}

// Reads fields 1 to 6 of an Item line: name, short name, code, style, width and a colour number.
// The texts are cut one byte short of their fields, which leaves room for the NUL.
tagMoxItem ReadItem(TVnDataLine& lines)
{
    tagMoxItem item = MakeMoxItem(Bounded(lines.GetString(1), sizeof item.Name - 1),
                                  Bounded(lines.GetString(2), sizeof item.ShortName - 1),
                                  lines.GetInt(3));
    item.Style = lines.GetInt(4);
    item.Width = lines.GetInt(5);
    item.Color = ColorFromTemplateNumber(lines.GetInt(6));
    return item;
}

BlockEnd ReadColumn(TVnDataLine& lines, TMoxTemplate& templ)
{
    std::string name;
    std::string tag;
    std::int32_t type = 0;
    TMoxTemplItems column;
    // Reads lines up to the column's End. Each Item line adds one term in file order.
    const BlockEnd end = ReadBlock(lines, "End", [&](const std::string& key) {
        if (key == "Name")
            name = Bounded(lines.GetString(1), kColumnTextLimit);
        else if (key == "Tag")
            tag = Bounded(lines.GetString(1), kColumnTextLimit);
        else if (key == "Type")
            type = lines.GetInt(1);
        else if (key == "Item") {
            const tagMoxItem item = ReadItem(lines);
            column.Add(&item);
        }
    });
    // A failed read drops the column being read. A file that ends before End still adds the column
    // with what was read.
    if (end == BlockEnd::ReadError)
        return end;
    column.Set(name, tag, type);
    templ.AddColumn(&column);
    return end;
}

std::string FixedText(const char* field, std::size_t size)
{
    // Item texts fill fixed fields that need not end with a NUL, so strnlen stops at the field
    // size.
    return std::string(field, strnlen(field, size));
}

}  // namespace

std::int32_t ColorFromTemplateNumber(std::int32_t number)
{
    // Numbers 1 to 7 map through the table; 0, negative numbers and larger numbers all give 0.
    return number >= 1 && number <= 7 ? kTemplateColors[static_cast<std::size_t>(number)] : 0;
}

std::int32_t TemplateNumberFromColor(std::int32_t color)
{
    // These two colours are not in the table and are written as numbers 5 and 6, which read back
    // as 0x800000 and 0x008080.
    if (color == 0xFFFF00)
        return 5;
    if (color == 0x00FFFF)
        return 6;
    // Entry 0 is never compared, so a colour of 0, or any other colour not listed, gives number 0;
    // ColorFromTemplateNumber turns that back into 0.
    for (std::int32_t number = 1; number <= 7; ++number)
        if (kTemplateColors[static_cast<std::size_t>(number)] == color)
            return number;
    return 0;
}

int ReadTemplateText(TVnDataLine& lines, TMoxTemplate& templ)
{
    lines.SetMarkers(kBeginTemplate, kEndTemplate);
    // The search starts from the beginning of the file. Without a [HEADER] line the read fails
    // before the template is touched.
    if (!lines.FindSectionFromStart(lines.GetHandle(), "[HEADER]"))
        return 0;
    std::string title;
    std::int32_t version = 0;
    const BlockEnd headerEnd = ReadBlock(lines, "End", [&](const std::string& key) {
        if (key == "Title")
            title = lines.GetString(1);
        else if (key == "Version")
            version = lines.GetInt(1);
        else if (key == "MeasureDepth")
            templ.SetMeasureDepth(lines.GetInt(1));
        else if (key == "DepthAdjust")
            templ.SetDepthAdjust(lines.GetInt(1));
        else if (key == "EnableAzimuth")
            templ.SetEnableAzimuth(lines.GetInt(1));
    });
    if (headerEnd == BlockEnd::ReadError)
        return 0;
    // The title is set even when the header runs to the end of the file. Versions under 400,
    // including an absent version read as 0, become 400.
    templ.SetTitle(title, version < 400 ? 400 : version);
    // A header not closed by End has reached the end of the file, so no columns follow.
    if (headerEnd == BlockEnd::FileEnd)
        return 1;
    // Stays Marker while every column has ended at its own End. Once a column ends any other way,
    // later [COLUMN] lines are passed over.
    BlockEnd columnEnd = BlockEnd::Marker;
    const BlockEnd bodyEnd = ReadBlock(lines, kEndTemplate, [&](const std::string& key) {
        if (key == "[COLUMN]" && columnEnd == BlockEnd::Marker)
            columnEnd = ReadColumn(lines, templ);
    });
    // On a failed read, the header values and the columns already added stay in the template.
    return bodyEnd == BlockEnd::ReadError || columnEnd == BlockEnd::ReadError ? 0 : 1;
}

void WriteTemplateText(TVnDataLine& lines, const TMoxTemplate& templ)
{
    const int handle = lines.GetHandle();
    lines.WriteText(kBeginTemplate);
    lines.WriteText("[HEADER]");
    // Text fields are cut to fit the writers' buffers: 63 bytes for the title, 35 for names and
    // tags.
    lines.WriteKeyText(handle, "Title", Bounded(templ.Title(), kTitleWriteLimit));
    lines.WriteKeyInt(handle, "Version", templ.Version());
    lines.WriteKeyInt(handle, "Column", static_cast<std::int32_t>(templ.ColumnCount()));
    lines.WriteKeyInt(handle, "MeasureDepth", templ.GetMeasureDepth());
    lines.WriteKeyInt(handle, "DepthAdjust", templ.GetDepthAdjust());
    lines.WriteKeyInt(handle, "EnableAzimuth", templ.GetEnableAzimuth());
    lines.WriteText("End");
    for (std::size_t c = 0; c < templ.ColumnCount(); ++c) {
        const TMoxTemplItems& column = *templ.GetColumn(c);
        lines.WriteText("[COLUMN]");
        lines.WriteKeyText(handle, "Name", Bounded(column.GetName(), kColumnWriteLimit));
        lines.WriteKeyText(handle, "Tag", Bounded(column.GetTag(), kColumnWriteLimit));
        lines.WriteKeyInt(handle, "Type", column.GetType());
        if (column.Count() > 0)
            lines.WriteKeyInt(handle, "Num", static_cast<std::int32_t>(column.Count()));
        for (std::size_t i = 0; i < column.Count(); ++i) {
            const tagMoxItem& item = *column.Item(i);
            // Each item is one line, rebuilt from empty: the Item key, both texts, code, style,
            // width and colour number, in the same field order ReadItem reads.
            lines.Clear();
            lines.SetString("Item", -1);
            lines.SetString(FixedText(item.Name, sizeof item.Name), -1);
            lines.SetString(FixedText(item.ShortName, sizeof item.ShortName), -1);
            lines.SetInt(item.Code, -1);
            lines.SetInt(item.Style, -1);
            lines.SetInt(item.Width, -1);
            lines.SetInt(TemplateNumberFromColor(item.Color), -1);
            lines.WriteLine();
        }
        lines.WriteText("End");
    }
    lines.WriteText(kEndTemplate);
}

void SetAttributeColumns(TMoxTemplate& templ)
{
    static const struct {
        const char* name;
        const char* tag;
        std::int32_t type;
    } kColumns[] = {
        {"depth", "REC_DEPTH", 1},    {"strike-dip", "REC_STR_DIP", 5}, {"sort", "ATR_SORT", 3},
        {"width", "REC_WIDTH", 2},    {"form", "ATR_FORM", 4},
        {"condition", "ATR_CONDITION", 4}, {"remark", "ATR_REMARK", 4},
    };
    templ.ClearColumns();
    for (const auto& attribute : kColumns) {
        TMoxTemplItems column;
        column.Set(attribute.name, attribute.tag, attribute.type);
        templ.AddColumn(&column);
    }
}

int ReadAttributeImage(std::string_view image, TMoxTemplate& templ)
{
    const AtrLayout* layout = LayoutOfSize(image.size());
    if (layout == nullptr)
        return 0;
    // The columns are replaced before the magic is checked, so a wrong magic still leaves the
    // seven columns, without terms.
    SetAttributeColumns(templ);
    // The magic is the bytes up to the first NUL, and they must equal the layout's text exactly.
    if (image.substr(0, image.find('\0')) != layout->magic)
        return 0;
    // Lists 0 to 3 fill columns 2, 4, 5 and 6: the sort, form, condition and remark columns of
    // SetAttributeColumns.
    for (std::size_t list = 0; list < kListColumns.size(); ++list) {
        TMoxTemplItems& column = *templ.GetColumn(kListColumns[list]);
        column.Clear();
        for (std::size_t entry = 0; entry < layout->entries; ++entry) {
            const std::string_view bytes =
                image.substr(layout->listStarts[list] + entry * kAtrEntrySize, kAtrEntrySize);
            // A slot's text ends at its first NUL, or fills all 12 bytes when the slot has none.
            const std::string text(bytes.substr(0, bytes.find('\0')));
            // Empty slots are skipped, so later terms move up; a term in the third slot after an
            // empty second slot becomes the second item.
            if (text.empty())
                continue;
            const tagMoxItem item = MakeMoxItem(text, text, 0);
            column.Add(&item);
        }
    }
    // A default takes two bytes: a flag that must equal 1, then the item's 0-based index. The
    // index counts items after empty slots were skipped. The item at that index gets code 1; an
    // index past the last item is ignored.
    auto markDefault = [&](std::size_t flagOffset, std::size_t column) {
        TMoxTemplItems& items = *templ.GetColumn(column);
        const auto index = static_cast<unsigned char>(image[flagOffset + 1]);
        if (image[flagOffset] != 1 || index >= items.Count())
            return;
        tagMoxItem item = *items.Item(index);
        item.Code = 1;
        items.Replace(index, &item);
    };
    // Bytes 120 and 121 mark the sort column's default and bytes 122 and 123 the remark column's;
    // both pairs lie before the first list at 128.
    markDefault(120, 2);
    markDefault(122, 6);
    return 1;
}

std::string BuildAttributeImage(const TMoxTemplate& templ, std::size_t size)
{
    const AtrLayout* layout = LayoutOfSize(size);
    // Seven columns are needed because the lists are taken from columns 2, 4, 5 and 6 by position,
    // whatever their tags are.
    if (layout == nullptr || templ.ColumnCount() < 7)
        return {};
    // The zero fill ends the magic with a NUL, leaves the default flags at bytes 120 to 123 at 0,
    // and leaves unused slots empty.
    std::string image(size, '\0');
    std::memcpy(image.data(), layout->magic, std::strlen(layout->magic));
    for (std::size_t list = 0; list < kListColumns.size(); ++list) {
        const TMoxTemplItems& column = *templ.GetColumn(kListColumns[list]);
        // Terms beyond the layout's slot count are dropped. Each slot receives the short name, cut
        // at 12 bytes, with no NUL when the name fills the slot.
        for (std::size_t entry = 0; entry < layout->entries && entry < column.Count(); ++entry) {
            const tagMoxItem& item = *column.Item(entry);
            std::memcpy(&image[layout->listStarts[list] + entry * kAtrEntrySize], item.ShortName,
                        strnlen(item.ShortName, kAtrEntrySize));
        }
    }
    return image;
}

TMoxTemplateFile::TMoxTemplateFile(const TVnLanguage& language) : Language(language) {}

int TMoxTemplateFile::ReadAtr(const std::string& path, TMoxTemplate& templ)
{
    // The standard columns come first, so a file that cannot be read leaves them in the template;
    // a readable image replaces them with the attribute columns.
    BuildStandardColumns(templ, Language.GetLanguage());
    std::string image;
    if (!platform::ReadWholeFile(platform::FindPathOnDisk(path), image, kAtrSize30))
        return 0;
    return ReadAttributeImage(image, templ);
}

int TMoxTemplateFile::ReadFile(const std::string& path, TMoxTemplate& templ)
{
    TVnDataLine lines;
    if (!lines.Open(platform::FindPathOnDisk(path)))
        return 0;
    return ReadTemplateText(lines, templ);
}

int TMoxTemplateFile::Read(int handle, TMoxTemplate& templ)
{
    // The descriptor is borrowed: the line file never closes it.
    TVnDataLine lines;
    lines.SetHandle(handle);
    return ReadTemplateText(lines, templ);
}

int TMoxTemplateFile::WriteAtr(const std::string& path, const TMoxTemplate& templ)
{
    const std::string image = BuildAttributeImage(templ, kAtrSize30);
    if (image.empty())
        return 0;
    platform::File file(path, platform::FileAccess::Write, platform::FileDisposition::CreateNew);
    return file.IsOpen() && file.Write(image.data(), image.size()) ? 1 : 0;
}

int TMoxTemplateFile::WriteFile(const std::string& path, const TMoxTemplate& templ)
{
    // CreateAlways replaces an existing file, whereas WriteAtr refuses to.
    platform::File file(path, platform::FileAccess::Write, platform::FileDisposition::CreateAlways);
    if (!file.IsOpen())
        return 0;
    return Write(file.Descriptor(), templ);
}

int TMoxTemplateFile::Write(int handle, const TMoxTemplate& templ)
{
    TVnDataLine lines;
    lines.SetHandle(handle);
    WriteTemplateText(lines, templ);
    // The result is 1 whenever WriteTemplateText returns.
    return 1;
}
