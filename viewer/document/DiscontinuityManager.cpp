/*
 * Stores discontinuities as rows of a table keyed by record depth: a tagImageDiscontinuity record
 * followed by one value column per custom template column, with Pointers mapping a
 * tagDiscontinuityRow onto the table's columns. SetTemplate must run before any row can be stored,
 * since it builds the table and chooses the marker column whose terms SetDiscontinuity turns into
 * pens. Record reads can come from recordCopies_, a snapshot that GetRange refreshes; every write
 * calls RecordsChanged first so a stale snapshot is not served. A linked width supplies WidthValue
 * on each read through the owner's width manager.
 */
#include "viewer/document/DiscontinuityManager.h"

#include "viewer/document/AnnotationManagers.h"
#include "viewer/document/DataManager.h"
#include "viewer/document/Helpers.h"

#include <cstring>

namespace {

constexpr double spareKey = 99999.999;

// Bytes a value column of the row table takes for a column type; 0: no column.
std::size_t ColumnBytes(std::int32_t type)
{
    switch (type) {
    case 1:
    case 2: return 8;
    case 3:
    case 4:
    case 8:
    case 9: return 4;
    case 5:
    case 6:
    case 7: return 16;
    default: return 0;
    }
}

constexpr std::int32_t ColorRef(int red, int green, int blue)
{
    // Red goes in the low byte: ColorRef(255, 0, 0) is 0xFF, and ColorRef(0, 0, 255) is 0xFF0000.
    return red | (green << 8) | (blue << 16);
}

}  // namespace

TDiscontinuityManager::TDiscontinuityManager(TDataManager* owner) : DataManager(owner) {}

bool TDiscontinuityManager::SetTemplate(const TMoxTemplate& templ)
{
    Template = std::make_unique<TMoxTemplate>(templ);
    MarkerSlot = -1;
    MarkerColumn = -1;
    std::int32_t firstFormColumn = -1;
    std::int32_t firstFormSlot = -1;
    std::int32_t slot = 0;
    // Columns whose tag has a ColumnKindFromTag kind are skipped and take no slot. The last type-3
    // column becomes the marker, or the first type-4 column when there is none: custom types 4, 1,
    // 3 give MarkerSlot 2, and types 4, 1 give MarkerSlot 0.
    for (std::size_t i = 0; i < Template->ColumnCount() && slot < tagDiscontinuityRow::kMaxValueColumns; ++i) {
        const TMoxTemplItems* column = Template->GetColumn(i);
        if (ColumnKindFromTag(column->GetTag()) != -1)
            continue;
        if (column->GetType() == 3) {
            MarkerColumn = static_cast<std::int32_t>(i);
            MarkerSlot = slot;
        } else if (column->GetType() == 4 && firstFormColumn == -1) {
            firstFormColumn = static_cast<std::int32_t>(i);
            firstFormSlot = slot;
        }
        ++slot;
    }
    if (MarkerSlot == -1 && firstFormColumn != -1) {
        MarkerColumn = firstFormColumn;
        MarkerSlot = firstFormSlot;
    }

    // The old table and its rows are discarded. The copies are marked stale first, so no read
    // serves records of the old table.
    RecordsChanged();
    Rows.reset();
    Rows = std::make_unique<TVariableListSortDouble>(sizeof(tagImageDiscontinuity), kListMaximum, kListInitial,
                                                     kListStep, 0, spareKey);
    ValueCount = 0;
    SlotTypes.fill(0);
    const tagValueSlot zero;
    for (std::size_t i = 0; i < Template->ColumnCount() && ValueCount < tagDiscontinuityRow::kMaxValueColumns; ++i) {
        const TMoxTemplItems* column = Template->GetColumn(i);
        if (ColumnKindFromTag(column->GetTag()) != -1)
            continue;
        SlotTypes[static_cast<std::size_t>(ValueCount++)] = column->GetType();
        if (const std::size_t bytes = ColumnBytes(column->GetType()); bytes != 0)
            Rows->AddColumn(bytes, zero.Bytes);
    }
    return true;
}

std::array<void*, 34> TDiscontinuityManager::Pointers(tagDiscontinuityRow& row) const
{
    // Entry 0 is the record and entries 1 to kSlotCount are the slots; any entries after them stay
    // null.
    std::array<void*, 34> pointers{};
    pointers[0] = &row.Record;
    for (int i = 0; i < tagDiscontinuityRow::kSlotCount; ++i)
        pointers[static_cast<std::size_t>(i + 1)] = row.Slots[i].Bytes;
    return pointers;
}

void TDiscontinuityManager::ReadRow(std::size_t index, tagDiscontinuityRow& row) const
{
    const auto pointers = Pointers(row);
    Rows->Get(index, pointers.data());
}

void TDiscontinuityManager::ReadRecord(std::size_t index, tagImageDiscontinuity& record) const
{
    std::array<void*, 34> pointers{};
    pointers[0] = &record;
    Rows->Get(index, pointers.data());
}

void TDiscontinuityManager::WriteRow(std::size_t index, const tagDiscontinuityRow& row)
{
    tagDiscontinuityRow copy = row;
    const auto pointers = Pointers(copy);
    RecordsChanged();
    Rows->Set(index, pointers.data());
}

std::size_t TDiscontinuityManager::AddRow(const tagDiscontinuityRow& row)
{
    tagDiscontinuityRow copy = row;
    const auto pointers = Pointers(copy);
    RecordsChanged();
    return Rows->Add(pointers.data());
}

void TDiscontinuityManager::LinkedWidthValue(std::int32_t widthIndex, double& value) const
{
    if (DataManager != nullptr && DataManager->Widths)
        DataManager->Widths->GetWidthValue(widthIndex, value);
}

int TDiscontinuityManager::GetDiscontinuity(std::size_t index, tagDiscontinuityRow& row)
{
    if (GetDiscontinuityRecord(index, row.Record) == 0)
        return 0;
    tagDiscontinuityRow stored;
    ReadRow(index, stored);
    // Only the first ValueCount slots are copied; the rest of the caller's row is left as it was.
    for (std::int32_t i = 0; i < ValueCount; ++i)
        row.Slots[i] = stored.Slots[i];
    return 1;
}

int TDiscontinuityManager::GetDiscontinuityRecord(std::size_t index, tagImageDiscontinuity& record) const
{
    if (index == 0 || index > GetCount())
        return 0;
    // With a nonzero WidthIndex, the stored WidthValue is replaced by the caller's value, which
    // LinkedWidthValue then overwrites from the width manager. Without an owner or a width
    // manager, the caller's value comes back.
    const double callerWidth = record.WidthValue;
    // The snapshot serves only when no write has happened since GetRange took it and the index
    // lies within it.
    if (recordCopiesCurrent_ && index <= recordCopies_.size()) {
        record = recordCopies_[index - 1];
    } else {
        ReadRecord(index, record);
    }
    if (record.WidthIndex != 0) {
        record.WidthValue = callerWidth;
        LinkedWidthValue(record.WidthIndex, record.WidthValue);
    }
    return 1;
}

std::size_t TDiscontinuityManager::AddDiscontinuity(const tagDiscontinuityRow& row)
{
    if (!Rows)
        return 0;
    tagDiscontinuityRow scratch;
    scratch.Record = row.Record;
    for (std::int32_t i = 0; i < ValueCount; ++i)
        scratch.Slots[i] = row.Slots[i];
    const auto pointers = Pointers(scratch);
    RecordsChanged();
    // The row is inserted at Find's position for its record depth, or appended when Find gives 0.
    const std::size_t position = Rows->Find(row.Record.RecDepth);
    return position == 0 ? Rows->Add(pointers.data()) : Rows->Insert(position, pointers.data());
}

std::size_t TDiscontinuityManager::SetDiscontinuity(std::size_t index, const tagDiscontinuityRow& row)
{
    tagDiscontinuityRow scratch;
    ReadRow(index, scratch);
    if (row.Record.WidthIndex != scratch.Record.WidthIndex) {
        scratch.Record.WidthIndex = row.Record.WidthIndex;
        LinkedWidthValue(row.Record.WidthIndex, scratch.Record.WidthValue);
    }
    // Terms are 1-based with 0 for none, hence the -1. Term 0 asks for -1, which PenFromTerm turns
    // into the first item.
    if (MarkerSlot != -1 && row.Slots[MarkerSlot].Int() != scratch.Slots[MarkerSlot].Int()) {
        const tagTermPen pen = PenFromTerm(row.Slots[MarkerSlot].Int() - 1);
        scratch.Record.PenStyle = pen.Style;
        scratch.Record.PenWidth = pen.Width;
        scratch.Record.PenColor = pen.Color;
    }
    for (std::int32_t i = 0; i < ValueCount; ++i)
        scratch.Slots[i] = row.Slots[i];
    // The stored row's depths, orientation, trace and label are kept; only the width link, pen,
    // slots and comment link change.
    scratch.Record.CommentIndex = row.Record.CommentIndex;
    const auto pointers = Pointers(scratch);
    RecordsChanged();
    return Rows->Set(index, pointers.data());
}

int TDiscontinuityManager::GetRange(double, double, std::size_t& first, std::size_t& last)
{
    const std::size_t count = GetCount();
    // The top and bottom are ignored. The snapshot is rebuilt only after a write, so repeated
    // calls between writes do no reading.
    if (!recordCopiesCurrent_) {
        recordCopies_.resize(count);
        for (std::size_t i = 1; i <= count; ++i)
            ReadRecord(i, recordCopies_[i - 1]);
        recordCopiesCurrent_ = true;
    }
    first = count == 0 ? 0 : 1;
    last = count;
    return 1;
}

void TDiscontinuityManager::SetRange(double start, double end)
{
    RangeStart = start;
    RangeEnd = end;
}

void TDiscontinuityManager::ShiftCommentIndexes(std::int32_t position)
{
    for (std::size_t i = 1; i <= GetCount(); ++i) {
        // The record tells; the whole row is read only to shift it.
        tagImageDiscontinuity record;
        ReadRecord(i, record);
        // Example with position 3: links 3 and 5 become 4 and 6, and link 2 stays. WriteRow marks
        // the copies stale.
        if (record.CommentIndex >= position) {
            tagDiscontinuityRow row;
            ReadRow(i, row);
            ++row.Record.CommentIndex;
            WriteRow(i, row);
        }
    }
}

tagTermPen TDiscontinuityManager::PenFromTerm(std::int32_t term) const
{
    tagTermPen pen;
    const TMoxTemplItems* column =
        Template && MarkerColumn >= 0 ? Template->GetColumn(static_cast<std::size_t>(MarkerColumn)) : nullptr;
    // Without a template or a marker column, the default pen comes back: style 0, width 1, colour
    // 0.
    if (column == nullptr)
        return pen;
    if (term < 0 || static_cast<std::size_t>(term) >= column->Count())
        term = 0;
    const tagMoxItem* item = column->Item(static_cast<std::size_t>(term));
    if (item == nullptr)
        return pen;
    // Styles outside 1 to 4 become 0. Colours 0 to 7 index the palette, so 2 gives ColorRef(255,
    // 0, 0); any other value is used as the colour itself. Width keeps its default of 1 in every
    // case.
    pen.Style = item->Style >= 1 && item->Style <= 4 ? item->Style : 0;
    static constexpr std::int32_t palette[] = {
        ColorRef(0, 0, 0),     ColorRef(0, 0, 255),   ColorRef(255, 0, 0),   ColorRef(255, 0, 255),
        ColorRef(0, 255, 0),   ColorRef(0, 255, 255), ColorRef(255, 255, 0), ColorRef(255, 255, 255),
    };
    pen.Color = item->Color >= 0 && item->Color <= 7 ? palette[item->Color] : item->Color;
    return pen;
}

std::int32_t CodeToTerm(std::int32_t code, std::int32_t limit)
{
    // With limit 12: code 0 gives 1, code 11 gives 12, and code 12 gives 0.
    return code >= 0 && code < limit ? code + 1 : 0;
}
