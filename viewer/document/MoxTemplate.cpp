/*
 * Keeps a template as two layers: TMoxTemplItems holds one column's name, tag, type and an ordered
 * vector of classification items, and TMoxTemplate holds columns by value with the title, version
 * and depth and azimuth settings. Item and GetColumn hand out pointers into these vectors, so any
 * add, insert, delete or column append can leave an earlier pointer dangling. Texts leave through
 * CopyTextBounded into caller buffers.
 */
#include "viewer/document/MoxTemplate.h"

#include <cstring>
#include <utility>

#include "viewer/document/Helpers.h"

tagMoxItem MakeMoxItem(const std::string& name, const std::string& shortName, std::int32_t code)
{
    tagMoxItem item;
    // Zeroing first fills both text arrays with NULs past the copied text and leaves Style and
    // Color at 0, so only Width needs setting afterwards.
    std::memset(&item, 0, sizeof item);
    CopyTextBounded(item.Name, name);
    CopyTextBounded(item.ShortName, shortName);
    item.Code = code;
    item.Width = 1;
    return item;
}

std::int32_t TMoxTemplItems::Get(char* name, std::size_t nameSize, char* tag,
                                 std::size_t tagSize) const
{
    CopyTextBounded(name, nameSize, Name);
    CopyTextBounded(tag, tagSize, Tag);
    return Type;
}

void TMoxTemplItems::Set(const std::string& name, const std::string& tag, std::int32_t type)
{
    Name = name;
    Tag = tag;
    Type = type;
}

const tagMoxItem* TMoxTemplItems::Item(std::size_t index) const
{
    return index < Items.size() ? &Items[index] : nullptr;
}

bool TMoxTemplItems::Add(const tagMoxItem* item)
{
    if (item == nullptr)
        return false;
    Items.push_back(*item);
    return true;
}

bool TMoxTemplItems::Insert(std::size_t index, const tagMoxItem* item)
{
    if (item == nullptr || index > Items.size())
        return false;
    // An index equal to the count inserts at the end, so Insert(Count(), item) acts as Add.
    Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(index), *item);
    return true;
}

bool TMoxTemplItems::Replace(std::size_t index, const tagMoxItem* item)
{
    if (item == nullptr || index > Items.size())
        return false;
    // Replace also takes index == count and appends then; with 3 items, index 3 appends and index
    // 4 fails.
    if (index == Items.size())
        Items.push_back(*item);
    else
        Items[index] = *item;
    return true;
}

bool TMoxTemplItems::Delete(std::size_t index)
{
    if (index >= Items.size())
        return false;
    Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool TMoxTemplItems::Swap(std::size_t first, std::size_t second)
{
    // Equal indices inside the range succeed and change nothing.
    if (first >= Items.size() || second >= Items.size())
        return false;
    std::swap(Items[first], Items[second]);
    return true;
}

void TMoxTemplate::AddColumn(const TMoxTemplItems* column)
{
    // The column is stored as a copy, so later changes to the caller's object do not reach the
    // template.
    if (column != nullptr)
        Columns.push_back(*column);
}

TMoxTemplItems* TMoxTemplate::GetColumn(std::size_t index)
{
    return index < Columns.size() ? &Columns[index] : nullptr;
}

const TMoxTemplItems* TMoxTemplate::GetColumn(std::size_t index) const
{
    return index < Columns.size() ? &Columns[index] : nullptr;
}

void TMoxTemplate::SetTitle(const std::string& title, std::int32_t version)
{
    TitleText = title;
    VersionNumber = version;
}

std::int32_t TMoxTemplate::GetTitle(char* title, std::size_t size) const
{
    // The version travels as the return value, so one call gives both the title and the version.
    CopyTextBounded(title, size, TitleText);
    return VersionNumber;
}

void TMoxTemplate::GetTitleSuffix(char* suffix, std::size_t size) const
{
    CopyTextBounded(suffix, size, TitleSuffixText);
}
