#pragma once
// Lists of fixed-size records on reserved memory: the address space for the largest size is
// reserved once and committed in steps, so records never move in memory. Positions are 1-based,
// 0 meaning none. Failures are thrown as EListError, which carries the list error code.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/system/ReservedMemory.h"

enum ListError : int {
    kListReserveFailed = 1,  // the address space cannot be reserved
    kListCommitFailed = 2,   // committing memory failed; the record is not stored
    kListFull = 3,           // the list holds its capacity
    kListBadIndex = 4,       // index outside 1..count
};

// What a record list throws. Callers that must survive a full list catch it; elsewhere it
// reaches the application's exception box with its text.
class EListError : public std::runtime_error {
public:
    explicit EListError(ListError code);
    ListError Code() const { return code_; }

private:
    ListError code_;
};

// The sizes every list of the program is made with.
constexpr std::size_t kListMaximum = 32000;
constexpr std::size_t kListInitial = 128;
constexpr std::size_t kListStep = 128;

class TVirtualList {
public:
    // Reserves room for min(maximum, 4294967295 / recordSize) records and commits the initial
    // count; raises 1 or 2.
    TVirtualList(std::size_t recordSize, std::size_t maximum, std::size_t initialCount,
                 std::size_t step);
    virtual ~TVirtualList() = default;
    TVirtualList(const TVirtualList&) = delete;
    TVirtualList& operator=(const TVirtualList&) = delete;

    // Appends a copy; returns the new count. Raises 3 when full, 2 when growing fails.
    virtual std::size_t Add(const void* record);
    // Overwrites record index; raises 4 outside 1..count.
    virtual std::size_t Set(std::size_t index, const void* record);
    // The copy takes position index (1..count), the records from there move up one; raises 4,
    // 3, 2 in that order. Appending is Add's job: index count + 1 raises 4.
    virtual std::size_t Insert(std::size_t index, const void* record);
    // Removes record index; the vacated last slot is zeroed. Raises 4 outside 1..count.
    virtual std::size_t Delete(std::size_t index);
    // Copies record index into the buffer; raises 4 outside 1..count.
    virtual std::size_t Get(std::size_t index, void* buffer) const;
    virtual std::size_t Count() const { return count_; }

    std::size_t Capacity() const { return capacity_; }
    std::size_t Committed() const { return committed_; }
    std::size_t RecordSize() const { return recordSize_; }

protected:
    // Record `index` (1-based); the caller has checked the index.
    std::byte* RecordAt(std::size_t index) const
    {
        return region_.Base() + (index - 1) * recordSize_;
    }
    void CheckIndex(std::size_t index) const;
    // Makes room for one more record: raises 3 or 2.
    void ReserveOneMore();

private:
    platform::ReservedRegion region_;
    std::size_t capacity_ = 0;
    std::size_t committed_ = 0;
    std::size_t step_ = 0;
    std::size_t count_ = 0;
    std::size_t recordSize_ = 0;
};

// A record list that can read one double or integer of a record in place.
class TVirtualListEx : public TVirtualList {
public:
    using TVirtualList::TVirtualList;
    // Raise 4 for an index outside 1..count or a field that does not fit in the record.
    double GetDouble(std::size_t index, std::size_t offset) const;
    std::int32_t GetInt(std::size_t index, std::size_t offset) const;
};

// A record list whose records carry a double key at a fixed offset. The caller keeps the
// records in ascending key order; the list tracks the smallest and greatest key for Find.
class TStaticListSortDouble : public TVirtualList {
public:
    TStaticListSortDouble(std::size_t recordSize, std::size_t maximum, std::size_t initialCount,
                          std::size_t step, std::size_t keyOffset);

    std::size_t Add(const void* record) override;
    std::size_t Set(std::size_t index, const void* record) override;
    std::size_t Insert(std::size_t index, const void* record) override;
    std::size_t Delete(std::size_t index) override;

    // Inserts keeping the key order; returns the record's position.
    virtual std::size_t AddSorted(const void* record);
    // Floor search with a tolerance of 1e-8: the first record whose key lies within 1e-8 of the
    // key, else the last record whose key lies below it; 1 at or below the smallest key, 0 above
    // the greatest and for an empty list.
    virtual std::size_t Find(double key) const;
    // Stable sort by key, ascending; false for an empty list.
    virtual bool Sort();

    double KeyAt(std::size_t index) const;  // unchecked index, 1..count
    double SmallestKey() const { return smallest_; }
    double GreatestKey() const { return greatest_; }

private:
    double KeyOf(const void* record) const;
    void WidenRange(double key);

    double smallest_ = 999999.9999;
    double greatest_ = -999999.9999;
    std::size_t keyOffset_ = 0;
};

// A table of rows kept in ascending order of a double key; each row is one record in each of
// up to 32 column lists whose record sizes differ. A row's handle is the 1-based number of its
// record in every column list; reordering rows moves handles only. Deleted rows keep their
// handle and records until an Add or Insert reuses them.
class TVariableListSortDouble {
public:
    static constexpr int kMaxColumns = 32;

    // Raises what the column list raises (1 or 2).
    TVariableListSortDouble(std::size_t firstRecordSize, std::size_t maximumRows,
                            std::size_t initialCount, std::size_t step, std::size_t keyOffset,
                            double spareValue);
    ~TVariableListSortDouble();
    TVariableListSortDouble(const TVariableListSortDouble&) = delete;
    TVariableListSortDouble& operator=(const TVariableListSortDouble&) = delete;

    // `values` holds one pointer per column, in column order (a null pointer stores zero bytes).
    // The new row stands after the rows of equal key. Returns its position; raises 3 when every
    // handle is in use, or what a column list raises.
    std::size_t Add(const void* const* values);
    // Overwrites row `position` and moves it to its key's place; returns its new position.
    // Raises 4 outside 1..row count.
    std::size_t Set(std::size_t position, const void* const* values);
    // As Add; a position of 1 also lowers the smallest key to the new key.
    std::size_t Insert(std::size_t position, const void* const* values);
    // Raises 4 outside 1..row count.
    std::size_t Delete(std::size_t position);
    // Copies the row's record of every column to the matching destination (null skips);
    // 0 outside 1..row count.
    std::size_t Get(std::size_t position, void* const* destinations) const;
    std::size_t Count() const { return rowCount_; }
    // Insertion search: the position a row with this key would take among equal keys' ends,
    // 1 at or below the smallest key, 0 above the greatest and with no row.
    std::size_t Find(double key) const;
    bool Sort();
    std::size_t AddSorted(const void* const* values);

    // Returns the new column count, or 0 when 32 columns exist.
    int AddColumn(std::size_t recordSize, const void* initialRecord);
    bool DeleteColumn(int column);
    int InsertColumn(int column, std::size_t recordSize);
    int MoveColumn(int column, int gap);
    bool SetKeyColumn(int column, std::size_t keyOffset);
    int ColumnCount() const { return columnCount_; }

    // Handles ever made (live and free).
    std::size_t HandleCount() const { return handleCount_; }
    double SmallestKey() const { return smallest_; }
    double GreatestKey() const { return greatest_; }
    double KeyAtPosition(std::size_t position) const;  // 1..row count, unchecked

private:
    struct Column {
        std::size_t recordSize = 0;
        std::unique_ptr<TVirtualListEx> list;
    };
    class RowOrder;

    std::unique_ptr<TVirtualListEx> MakeColumnList(std::size_t recordSize) const;
    double KeyOfHandle(std::uint32_t handle) const;
    double KeyOfValues(const void* const* values) const;
    std::uint32_t StoreValues(const void* const* values);
    std::size_t PlaceNewRow(std::uint32_t handle, double key);
    void WidenRange(double key);
    void NarrowRangeBeforeRemoving(std::size_t position);

    double smallest_ = 999999.999;
    double greatest_ = -999999.999;
    std::array<Column, kMaxColumns> columns_;
    std::unique_ptr<RowOrder> order_;
    std::deque<std::uint32_t> freeHandles_;
    std::size_t handleCount_ = 0;
    std::size_t handleCapacity_ = 0;
    std::size_t initialCount_ = 0;
    std::size_t step_ = 0;
    std::size_t rowCount_ = 0;
    int keyColumn_ = 0;
    std::size_t keyOffset_ = 0;
    int columnCount_ = 0;
    [[maybe_unused]] double spareValue_ = 0.0;
};
