#pragma once
// A template: the attribute columns of a document's discontinuities and the classification
// terms each column offers. Texts are code page 932 bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One classification term.
struct tagMoxItem {
    char Name[33];        // at most 32 bytes and a NUL
    char ShortName[13];   // at most 12 bytes and a NUL
    std::int32_t Code;    // classification code 0..3
    std::int32_t Style;   // line style 0..4
    std::int32_t Width;   // line width
    std::int32_t Color;   // colour index 0..7, or a COLORREF for items read from a template file
};

// An item with empty texts, code 0, style 0, width 1 and colour 0.
tagMoxItem MakeMoxItem(const std::string& name, const std::string& shortName, std::int32_t code);

// One template column. Indices are 0-based.
class TMoxTemplItems {
public:
    TMoxTemplItems() = default;
    virtual ~TMoxTemplItems() = default;
    TMoxTemplItems(const TMoxTemplItems&) = default;
    TMoxTemplItems& operator=(const TMoxTemplItems&) = default;

    // Copies name and tag (bounded, whole characters only) and returns the type.
    virtual std::int32_t Get(char* name, std::size_t nameSize, char* tag, std::size_t tagSize) const;
    virtual void Set(const std::string& name, const std::string& tag, std::int32_t type);
    // The item in place, or null outside 0..count - 1. Change items through Replace only.
    virtual const tagMoxItem* Item(std::size_t index) const;
    // False for a null item.
    virtual bool Add(const tagMoxItem* item);
    // Inserts before `index` (count appends); false for a null item or an index past count.
    virtual bool Insert(std::size_t index, const tagMoxItem* item);
    // Overwrites item `index` (count appends); false for a null item or an index past count.
    virtual bool Replace(std::size_t index, const tagMoxItem* item);
    // False for an index of count or more.
    virtual bool Delete(std::size_t index);
    // False when either index is count or more.
    virtual bool Swap(std::size_t first, std::size_t second);
    virtual std::size_t Count() const { return Items.size(); }
    virtual void Clear() { Items.clear(); }

    const std::string& GetName() const { return Name; }
    const std::string& GetTag() const { return Tag; }
    std::int32_t GetType() const { return Type; }

private:
    std::string Name;
    std::string Tag;
    std::int32_t Type = 0;
    std::vector<tagMoxItem> Items;
};

class TMoxTemplate {
public:
    static constexpr std::int32_t kDefaultVersion = 402;

    TMoxTemplate() = default;
    virtual ~TMoxTemplate() = default;
    TMoxTemplate(const TMoxTemplate&) = default;
    TMoxTemplate& operator=(const TMoxTemplate&) = default;

    // Appends a copy; a null column is ignored.
    void AddColumn(const TMoxTemplItems* column);
    void ClearColumns() { Columns.clear(); }
    // The column in place, or null outside 0..count - 1; valid until the columns change.
    TMoxTemplItems* GetColumn(std::size_t index);
    const TMoxTemplItems* GetColumn(std::size_t index) const;
    std::size_t ColumnCount() const { return Columns.size(); }

    void SetTitle(const std::string& title, std::int32_t version);
    // Copies the title (bounded, whole characters only) and returns the version.
    std::int32_t GetTitle(char* title, std::size_t size) const;
    void GetTitleSuffix(char* suffix, std::size_t size) const;
    const std::string& Title() const { return TitleText; }
    const std::string& TitleSuffix() const { return TitleSuffixText; }
    std::int32_t Version() const { return VersionNumber; }

    void SetMeasureDepth(std::int32_t value) { MeasureDepth = value; }
    std::int32_t GetMeasureDepth() const { return MeasureDepth; }
    void SetDepthAdjust(std::int32_t value) { DepthAdjust = value; }
    std::int32_t GetDepthAdjust() const { return DepthAdjust; }
    std::int32_t SetEnableAzimuth(std::int32_t value) { return EnableAzimuth = value; }
    std::int32_t GetEnableAzimuth() const { return EnableAzimuth; }

private:
    [[maybe_unused]] std::array<std::uint8_t, 128> Reserved{};
    std::string TitleSuffixText;
    std::string TitleText;
    std::int32_t VersionNumber = kDefaultVersion;
    std::int32_t MeasureDepth = 0;
    std::int32_t DepthAdjust = 0;
    std::vector<TMoxTemplItems> Columns;
    std::int32_t EnableAzimuth = 1;
};
