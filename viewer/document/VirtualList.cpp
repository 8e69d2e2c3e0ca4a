/*
 * Record lists built on a reserved address range. TVirtualList keeps fixed-size records contiguous
 * and 1-based, and commits memory in steps as Add and Insert need it. TVirtualListEx reads single
 * doubles and integers out of those records. TStaticListSortDouble orders whole records by a
 * double at a fixed offset and tracks the smallest and greatest keys, so Find can start its walk
 * at an interpolated position. TVariableListSortDouble splits each row across column lists indexed
 * by a row handle, keeps the row order separately in RowOrder as key and handle pairs, and reuses
 * the handles of deleted rows.
 */
#include "viewer/document/VirtualList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <stdexcept>

namespace {

// Capacity is bounded as in a 32-bit address space, so list sizes and their failures do not
// depend on the machine.
constexpr std::size_t kAddressLimit = 4294967295u;

// Ascending order that stays a strict weak order with NaN keys (they sort last).
bool KeyLess(double a, double b)
{
    // NaN is never less than anything, and every number is less than NaN, so NaN keys sort after
    // all numbers and compare equal to one another.
    if (std::isnan(a))
        return false;
    if (std::isnan(b))
        return true;
    return a < b;
}

// memcpy reads a double at any byte offset, whether aligned or not.
double ReadDouble(const void* at)
{
    double value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The start of a walk, interpolated between the smallest and greatest key: trunc(fraction x
// count), kept inside 0..count.
std::size_t Interpolate(double key, double smallest, double greatest, std::size_t count)
{
    const double range = greatest - smallest;
    // Equal extremes leave no fraction to take.
    if (range == 0)
        return 0;
    // For example, key 15 between 10 and 20 with 100 records gives 0.5 x 100 = 50. A NaN guess
    // fails the test guess >= 0 and gives 0; a key above the greatest gives count.
    const double guess = (key - smallest) / range * static_cast<double>(count);
    if (!(guess >= 0))
        return 0;
    if (guess >= static_cast<double>(count))
        return count;
    return static_cast<std::size_t>(guess);
}

const char* ListErrorText(ListError code)
{
    switch (code) {
    case kListReserveFailed:
        return "The record list cannot reserve its memory";
    case kListCommitFailed:
        return "The record list cannot grow";
    case kListFull:
        return "The record list is full";
    case kListBadIndex:
        return "Record index out of range";
    }
    // Any code not listed falls through to this general text.
    return "Record list error";
}

}  // namespace

EListError::EListError(ListError code) : std::runtime_error(ListErrorText(code)), code_(code) {}

TVirtualList::TVirtualList(std::size_t recordSize, std::size_t maximum, std::size_t initialCount,
                           std::size_t step)
    : step_(step), recordSize_(recordSize)
{
    // A record size of 0 would make the capacity division below divide by zero.
    if (recordSize == 0)
        throw EListError(kListReserveFailed);
    // For example, 88-byte records cap the capacity at 4294967295 / 88 = 48806446 records, however
    // large a maximum is asked for.
    capacity_ = std::min(maximum, kAddressLimit / recordSize);
    // Room for one record more than the capacity is reserved up front. Only initialCount records
    // are committed here; ReserveOneMore commits the rest as it is needed.
    if (region_.Reserve((capacity_ + 1) * recordSize) != platform::ReservationError::None)
        throw EListError(kListReserveFailed);
    if (region_.Commit(initialCount * recordSize) != platform::ReservationError::None)
        throw EListError(kListCommitFailed);
    committed_ = initialCount;
}

void TVirtualList::CheckIndex(std::size_t index) const
{
    // Indices are 1-based: 0 and any index past the count are rejected, so every call that checks
    // an index fails on an empty list.
    if (index < 1 || index > count_)
        throw EListError(kListBadIndex);
}

void TVirtualList::ReserveOneMore()
{
    // The capacity is checked before any commit, so a full list throws kListFull even when
    // committed room is left.
    if (count_ >= capacity_)
        throw EListError(kListFull);
    if (committed_ > count_)
        return;
    // Commits step more records, capped at capacity + 1. For example, 100 records committed and in
    // use with a step of 64 commit up to 164. The test wanted <= count_ catches a step of 0, which
    // would commit nothing.
    const std::size_t wanted = std::min(committed_ + step_, capacity_ + 1);
    if (wanted <= count_ || region_.Commit(wanted * recordSize_) != platform::ReservationError::None)
        throw EListError(kListCommitFailed);
    committed_ = wanted;
}

std::size_t TVirtualList::Add(const void* record)
{
    ReserveOneMore();
    // The new record goes right after the last one; the new count returned is also its 1-based
    // index.
    std::memcpy(RecordAt(count_ + 1), record, recordSize_);
    return ++count_;
}

std::size_t TVirtualList::Set(std::size_t index, const void* record)
{
    CheckIndex(index);
    std::memcpy(RecordAt(index), record, recordSize_);
    return index;
}

std::size_t TVirtualList::Insert(std::size_t index, const void* record)
{
    // Only an existing index is accepted, so Insert cannot append. On an empty list it throws
    // kListBadIndex, and appending needs Add.
    CheckIndex(index);
    ReserveOneMore();
    // Records index through count move up by one, which is count - index + 1 records, into the
    // room ReserveOneMore made.
    std::memmove(RecordAt(index + 1), RecordAt(index), (count_ - index + 1) * recordSize_);
    std::memcpy(RecordAt(index), record, recordSize_);
    ++count_;
    return index;
}

std::size_t TVirtualList::Delete(std::size_t index)
{
    CheckIndex(index);
    // The count - index records after index move down over it, and the vacated last record is then
    // zeroed.
    std::memmove(RecordAt(index), RecordAt(index + 1), (count_ - index) * recordSize_);
    std::memset(RecordAt(count_), 0, recordSize_);
    --count_;
    return index;
}

std::size_t TVirtualList::Get(std::size_t index, void* buffer) const
{
    CheckIndex(index);
    // The buffer must hold RecordSize() bytes.
    std::memcpy(buffer, RecordAt(index), recordSize_);
    return index;
}

double TVirtualListEx::GetDouble(std::size_t index, std::size_t offset) const
{
    CheckIndex(index);
    // The field must lie wholly inside the record; an offset that does not is also reported as
    // kListBadIndex.
    if (offset + sizeof(double) > RecordSize())
        throw EListError(kListBadIndex);
    return ReadDouble(RecordAt(index) + offset);
}

std::int32_t TVirtualListEx::GetInt(std::size_t index, std::size_t offset) const
{
    CheckIndex(index);
    if (offset + sizeof(std::int32_t) > RecordSize())
        throw EListError(kListBadIndex);
    std::int32_t value;
    std::memcpy(&value, RecordAt(index) + offset, sizeof value);
    return value;
}

TStaticListSortDouble::TStaticListSortDouble(std::size_t recordSize, std::size_t maximum,
                                             std::size_t initialCount, std::size_t step,
                                             std::size_t keyOffset)
    : TVirtualList(recordSize, maximum, initialCount, step), keyOffset_(keyOffset)
{
    // The key must fit inside the record, because every KeyOf reads eight bytes from keyOffset.
    if (keyOffset + sizeof(double) > recordSize)
        throw std::invalid_argument("key outside the record");
}

double TStaticListSortDouble::KeyOf(const void* record) const
{
    return ReadDouble(static_cast<const std::byte*>(record) + keyOffset_);
}

double TStaticListSortDouble::KeyAt(std::size_t index) const { return KeyOf(RecordAt(index)); }

void TStaticListSortDouble::WidenRange(double key)
{
    // Only widens the range. A smaller key moves the lower end; a key not below the greatest moves
    // the upper end. Narrowing is left to Set and Delete, which know which record is leaving.
    if (key < smallest_)
        smallest_ = key;
    if (!(key < greatest_))
        greatest_ = key;
}

std::size_t TStaticListSortDouble::Add(const void* record)
{
    const std::size_t count = TVirtualList::Add(record);
    WidenRange(KeyOf(record));
    return count;
}

std::size_t TStaticListSortDouble::Set(std::size_t index, const void* record)
{
    CheckIndex(index);
    const std::size_t count = Count();
    // Overwriting the first or last record first narrows the range to its neighbour's key, as if
    // the record were removed, and WidenRange then adds the new key. The record stays at index
    // whatever its new key is.
    if (index == 1 && count >= 2)
        smallest_ = KeyAt(2);
    else if (index == count && count >= 2)
        greatest_ = KeyAt(count - 1);
    TVirtualList::Set(index, record);
    WidenRange(KeyOf(record));
    return index;
}

std::size_t TStaticListSortDouble::Insert(std::size_t index, const void* record)
{
    TVirtualList::Insert(index, record);
    // Only a first place moves the smallest key. AddSorted passes 1 only for a key below the
    // smallest; other indices leave the range unchanged.
    if (index == 1)
        smallest_ = KeyOf(record);
    return index;
}

std::size_t TStaticListSortDouble::Delete(std::size_t index)
{
    CheckIndex(index);
    const std::size_t count = Count();
    // When the last record leaves, the range resets to 999999.9999 and -999999.9999, and the next
    // key added replaces both through WidenRange.
    if (count == 1) {
        smallest_ = 999999.9999;
        greatest_ = -999999.9999;
    } else if (index == count) {
        greatest_ = KeyAt(count - 1);
    } else if (index == 1) {
        smallest_ = KeyAt(2);
    }
    return TVirtualList::Delete(index);
}

// Returns the 1-based position of the last record whose key is below `key`, or of a record within
// 1e-8 of it. It returns 1 for a key at or below the smallest, and 0 for a key above the greatest
// or for an empty list.
std::size_t TStaticListSortDouble::Find(double key) const
{
    constexpr double kTolerance = 1e-8;
    const std::size_t count = Count();
    if (count == 0)
        return 0;
    if (!(key > smallest_))
        return 1;
    if (key > greatest_)
        return 0;
    // For example, with keys 1, 2, 3, 4, key 2.5 interpolates to 1.5 / 3 x 4 = 2, which is stepped
    // back to n = 1. Record 2 (key 2) is below the key and record 3 (key 3) is not, so the result
    // is 2. Key 3 stops at the same step but lies within tolerance of record 3, so the result is
    // 3.
    std::size_t n = Interpolate(key, smallest_, greatest_, count);  // 0-based
    if (n > 0)
        --n;
    n = std::min(n, count - 1);
    // An exact hit on the last record answers without walking.
    if (n == count - 1 && key == KeyAt(count))
        return count;
    // The walk moves up while the key is clearly above the next record, and moves down while it is
    // not clearly above the current one.
    for (;;) {
        if (key - KeyAt(n + 1) > kTolerance) {
            if (n + 1 >= count)
                return count;  // the last record is the floor
            const double next = KeyAt(n + 2);
            if (key - next > kTolerance) {
                ++n;
                continue;
            }
            return std::fabs(key - next) < kTolerance ? n + 2 : n + 1;
        }
        // A key not clearly above record 1 sits at the bottom end.
        if (n == 0)
            return 1;
        --n;
    }
}

bool TStaticListSortDouble::Sort()
{
    const std::size_t count = Count();
    if (count == 0)
        return false;
    const std::size_t size = RecordSize();
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t(1));
    // Indices are sorted rather than records, so each record is copied once, in key order, into a
    // buffer. stable_sort keeps records with equal keys in their old order.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return KeyLess(KeyAt(a), KeyAt(b)); });
    std::vector<std::byte> sorted(count * size);
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(&sorted[i * size], RecordAt(order[i]), size);
    // The buffer is copied back over records 1 through count in one copy, which requires the
    // records to lie contiguously from record 1.
    std::memcpy(RecordAt(1), sorted.data(), sorted.size());
    smallest_ = KeyAt(1);
    greatest_ = KeyAt(count);
    return true;
}

std::size_t TStaticListSortDouble::AddSorted(const void* record)
{
    const double key = KeyOf(record);
    // An empty list, a key below the smallest and a key not below the greatest need no search; the
    // record goes to the front or to the end.
    if (Count() == 0)
        return Add(record);
    if (key < smallest_)
        return Insert(1, record);
    if (!(key < greatest_))
        return Add(record);
    // Find returns the floor record, so the new record goes right after it, and also after a
    // record with an equal key. For example, keys 1, 2, 3, 4 with key 3 give Find 3 and an insert
    // at 4.
    const std::size_t after = Find(key) + 1;
    // A key within the tolerance of the last record's finds that record: append after it.
    if (after > Count())
        return Add(record);
    return Insert(after, record);
}

// The live rows' handles in key order, each with a copy of its key, kept in blocks so that
// placing a row costs a search and a short move instead of a move of every later handle.
class TVariableListSortDouble::RowOrder {
public:
    // The key is a copy, refreshed by SetKeyColumn, so ordering the rows never reads the column
    // lists.
    struct Entry {
        double key;
        std::uint32_t handle;
    };

    std::size_t Size() const { return size_; }

    // position is 0-based and must be below Size().
    Entry At(std::size_t position) const
    {
        const auto [block, offset] = Locate(position);
        return {blocks_[block].keys[offset], blocks_[block].handles[offset]};
    }

    // Places the entry after the entries of equal key (the first place whose key is greater),
    // and returns its 0-based position.
    std::size_t InsertAfterEqualKeys(Entry entry)
    {
        // The first insert creates the only block.
        if (blocks_.empty())
            blocks_.emplace_back();
        std::size_t low = 0;
        std::size_t high = blocks_.size() - 1;  // the last block takes what no block takes
        // Binary search for the first block whose last key is greater than the new key. For
        // example, blocks ending in 5, 9 and 12 with key 9 pick the third block.
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            if (entry.key < blocks_[middle].keys.back())
                high = middle;
            else
                low = middle + 1;
        }
        const std::size_t position = StartOfBlock(low);
        const std::size_t offset = UpperBound(blocks_[low].keys, entry.key);
        InsertInBlock(low, offset, entry);
        return position + offset;
    }

    Entry RemoveAt(std::size_t position)
    {
        const auto [block, offset] = Locate(position);
        Block& b = blocks_[block];
        const Entry entry{b.keys[offset], b.handles[offset]};
        b.keys.erase(b.keys.begin() + static_cast<std::ptrdiff_t>(offset));
        b.handles.erase(b.handles.begin() + static_cast<std::ptrdiff_t>(offset));
        // An emptied block is removed, so no block is ever empty and the block search can always
        // read keys.back().
        if (b.keys.empty())
            blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
        --size_;
        // Later entries shift their positions, so the remembered block start no longer holds.
        ForgetHint();
        return entry;
    }

    // Returns the entries in their current order, block by block, for Sort and SetKeyColumn to
    // pass back through Assign.
    std::vector<Entry> Flatten() const
    {
        std::vector<Entry> all;
        all.reserve(size_);
        for (const Block& b : blocks_)
            for (std::size_t i = 0; i < b.keys.size(); ++i)
                all.push_back({b.keys[i], b.handles[i]});
        return all;
    }

    void Assign(const std::vector<Entry>& all)
    {
        // Rebuilds the blocks from entries already in order, 128 to a block; the last block may
        // hold fewer.
        blocks_.clear();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (i % kBlockSize == 0)
                blocks_.emplace_back();
            blocks_.back().keys.push_back(all[i].key);
            blocks_.back().handles.push_back(all[i].handle);
        }
        size_ = all.size();
        ForgetHint();
    }

private:
    static constexpr std::size_t kBlockSize = 128;

    struct Block {
        std::vector<double> keys;
        std::vector<std::uint32_t> handles;
    };

    // The first index whose key is greater than `key`, without branches on the keys.
    static std::size_t UpperBound(const std::vector<double>& keys, double key)
    {
        if (keys.empty())
            return 0;
        const double* base = keys.data();
        std::size_t length = keys.size();
        // Each halving step moves to the upper half when the key is not below that half's first
        // element. For example, keys 1, 2, 2, 5 with key 2: base moves to index 2 (2 is not below
        // 2), stays there (2 is below 5), and the final test adds 1, giving 3.
        while (length > 1) {
            const std::size_t half = length / 2;
            base += (key < base[half]) ? 0 : half;
            length -= half;
        }
        return static_cast<std::size_t>(base - keys.data()) + ((key < *base) ? 0 : 1);
    }

    void InsertInBlock(std::size_t block, std::size_t offset, Entry entry)
    {
        Block& b = blocks_[block];
        b.keys.insert(b.keys.begin() + static_cast<std::ptrdiff_t>(offset), entry.key);
        b.handles.insert(b.handles.begin() + static_cast<std::ptrdiff_t>(offset), entry.handle);
        ++size_;
        ForgetHint();
        // A block that reaches 256 entries splits into two blocks of 128, so each block holds from
        // 1 to 255 entries and shifts inside a block stay short.
        if (b.keys.size() >= 2 * kBlockSize) {
            Block upper{{b.keys.begin() + kBlockSize, b.keys.end()},
                        {b.handles.begin() + kBlockSize, b.handles.end()}};
            b.keys.resize(kBlockSize);
            b.handles.resize(kBlockSize);
            blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1,
                           std::move(upper));
        }
    }

    // The 0-based position of the block's first entry, summed from the nearer end.
    std::size_t StartOfBlock(std::size_t block) const
    {
        std::size_t start = 0;
        // Blocks in the first half are summed from the front; the others are subtracted from the
        // total. For example, with 10 blocks, block 7 subtracts the sizes of blocks 7, 8 and 9.
        if (block < blocks_.size() / 2) {
            for (std::size_t b = 0; b < block; ++b)
                start += blocks_[b].keys.size();
            return start;
        }
        start = size_;
        for (std::size_t b = block; b < blocks_.size(); ++b)
            start -= blocks_[b].keys.size();
        return start;
    }

    // Block and offset of a position. Rows are mostly read in order, so the walk starts at the
    // block of the previous lookup when the position lies at or after it.
    std::pair<std::size_t, std::size_t> Locate(std::size_t position) const
    {
        std::size_t block = 0;
        std::size_t start = 0;
        // A position before the hint's block start restarts the walk from the first block.
        if (position >= hintStart_) {
            block = hintBlock_;
            start = hintStart_;
        }
        // The position must be below Size() for this walk to stop inside the blocks.
        while (position - start >= blocks_[block].keys.size()) {
            start += blocks_[block].keys.size();
            ++block;
        }
        hintBlock_ = block;
        hintStart_ = start;
        return {block, position - start};
    }

    void ForgetHint()
    {
        hintBlock_ = 0;
        hintStart_ = 0;
    }

    std::vector<Block> blocks_;
    std::size_t size_ = 0;
    // The last lookup's block and its first position (main thread only, as every list).
    mutable std::size_t hintBlock_ = 0;
    mutable std::size_t hintStart_ = 0;
};

// handleCapacity_ caps the handles at 4294967295 / 4 = 1073741823, however many rows maximumRows
// asks for.
TVariableListSortDouble::TVariableListSortDouble(std::size_t firstRecordSize,
                                                 std::size_t maximumRows,
                                                 std::size_t initialCount, std::size_t step,
                                                 std::size_t keyOffset, double spareValue)
    : order_(std::make_unique<RowOrder>()),
      handleCapacity_(std::min(maximumRows, kAddressLimit / sizeof(std::uint32_t))),
      initialCount_(initialCount),
      step_(step),
      keyOffset_(keyOffset),
      spareValue_(spareValue)
{
    if (keyOffset + sizeof(double) > firstRecordSize)
        throw std::invalid_argument("key outside the record");
    // Column 0 holds the first record, the record in which keyOffset was checked.
    columns_[0] = {firstRecordSize, MakeColumnList(firstRecordSize)};
    columnCount_ = 1;
}

TVariableListSortDouble::~TVariableListSortDouble() = default;

std::unique_ptr<TVirtualListEx> TVariableListSortDouble::MakeColumnList(std::size_t recordSize) const
{
    // Every column list is sized for handleCapacity_ records, one per handle, with the same
    // initial count and step.
    return std::make_unique<TVirtualListEx>(recordSize, handleCapacity_, initialCount_, step_);
}

double TVariableListSortDouble::KeyOfHandle(std::uint32_t handle) const
{
    // Handles also serve as 1-based record indices in every column list.
    return columns_[static_cast<std::size_t>(keyColumn_)].list->GetDouble(handle, keyOffset_);
}

double TVariableListSortDouble::KeyAtPosition(std::size_t position) const
{
    // Positions are 1-based here and 0-based in RowOrder.
    return order_->At(position - 1).key;
}

double TVariableListSortDouble::KeyOfValues(const void* const* values) const
{
    const void* keyRecord = values[keyColumn_];
    // A row without a key record sorts under key 0.0, which matches the zero record StoreValues
    // stores in its place.
    return keyRecord != nullptr ? ReadDouble(static_cast<const std::byte*>(keyRecord) + keyOffset_)
                                : 0.0;
}

// Writes one record per column for a row and returns the row's handle. A freed handle is reused
// first, oldest first, and its records are overwritten. Otherwise every column list grows by one
// record, and the handle is the new record count. A null value stores a zero record of that
// column's size.
std::uint32_t TVariableListSortDouble::StoreValues(const void* const* values)
{
    std::vector<std::byte> zeros;
    auto valueOf = [&](int column) -> const void* {
        if (values[column] != nullptr)
            return values[column];
        zeros.assign(columns_[static_cast<std::size_t>(column)].recordSize, std::byte{0});
        return zeros.data();
    };
    if (!freeHandles_.empty()) {
        const std::uint32_t handle = freeHandles_.front();
        for (int column = 0; column < columnCount_; ++column)
            columns_[static_cast<std::size_t>(column)].list->Set(handle, valueOf(column));
        freeHandles_.pop_front();
        return handle;
    }
    // The check comes before any column grows, so a full list throws without touching the columns.
    if (handleCount_ >= handleCapacity_)
        throw EListError(kListFull);
    int stored = 0;
    try {
        for (; stored < columnCount_; ++stored)
            columns_[static_cast<std::size_t>(stored)].list->Add(valueOf(stored));
    } catch (...) {
        // Keep every column list one record per handle.
        for (int column = 0; column < stored; ++column) {
            auto& list = *columns_[static_cast<std::size_t>(column)].list;
            list.Delete(list.Count());
        }
        throw;
    }
    return static_cast<std::uint32_t>(++handleCount_);
}

std::size_t TVariableListSortDouble::PlaceNewRow(std::uint32_t handle, double key)
{
    // Equal keys keep their insertion order: the new row goes after them. The 0-based result is
    // turned into a 1-based position.
    const std::size_t position = order_->InsertAfterEqualKeys({key, handle});
    ++rowCount_;
    return position + 1;
}

void TVariableListSortDouble::WidenRange(double key)
{
    if (key < smallest_)
        smallest_ = key;
    if (!(key < greatest_))
        greatest_ = key;
}

void TVariableListSortDouble::NarrowRangeBeforeRemoving(std::size_t position)
{
    // Called while the row is still in the order, so positions 2 and rowCount - 1 still name its
    // neighbours. A single row resets the range to 999999.9999 and -999999.9999.
    if (rowCount_ == 1) {
        smallest_ = 999999.9999;
        greatest_ = -999999.9999;
    } else if (position == rowCount_) {
        greatest_ = KeyAtPosition(rowCount_ - 1);
    } else if (position == 1) {
        smallest_ = KeyAtPosition(2);
    }
}

std::size_t TVariableListSortDouble::Add(const void* const* values)
{
    const double key = KeyOfValues(values);
    // Add places the row by its key alone and returns the position where the row landed.
    const std::size_t position = PlaceNewRow(StoreValues(values), key);
    WidenRange(key);
    return position;
}

std::size_t TVariableListSortDouble::Insert(std::size_t position, const void* const* values)
{
    const double key = KeyOfValues(values);
    const std::uint32_t handle = StoreValues(values);
    // The row still goes where its key places it. The position only decides whether the smallest
    // key is reset to the new key.
    if (position == 1)
        smallest_ = key;
    return PlaceNewRow(handle, key);
}

std::size_t TVariableListSortDouble::Set(std::size_t position, const void* const* values)
{
    if (position < 1 || position > rowCount_)
        throw EListError(kListBadIndex);
    // The handle stays with the row; only its records are overwritten.
    const std::uint32_t handle = order_->At(position - 1).handle;
    // The range is narrowed as if the row left, and WidenRange then adds its new key.
    if (position == 1 && rowCount_ >= 2)
        smallest_ = KeyAtPosition(2);
    else if (position == rowCount_ && rowCount_ >= 2)
        greatest_ = KeyAtPosition(rowCount_ - 1);
    const double oldKey = KeyOfHandle(handle);
    // A null value keeps that column's current record.
    for (int column = 0; column < columnCount_; ++column)
        if (values[column] != nullptr)
            columns_[static_cast<std::size_t>(column)].list->Set(handle, values[column]);
    const double key = KeyOfHandle(handle);
    // A changed key removes the row and places it again, so the result may be a different
    // position. For example, rows with keys 1, 2, 3 where row 1 is set to key 5 end with that row
    // at position 3.
    if (key != oldKey) {
        order_->RemoveAt(position - 1);
        --rowCount_;
        position = PlaceNewRow(handle, key);
    }
    WidenRange(key);
    return position;
}

std::size_t TVariableListSortDouble::Delete(std::size_t position)
{
    if (position < 1 || position > rowCount_)
        throw EListError(kListBadIndex);
    NarrowRangeBeforeRemoving(position);
    // The handle goes to the back of the free queue; its column records stay until StoreValues
    // reuses it.
    freeHandles_.push_back(order_->RemoveAt(position - 1).handle);
    --rowCount_;
    return position;
}

std::size_t TVariableListSortDouble::Get(std::size_t position, void* const* destinations) const
{
    // Unlike Set and Delete, an invalid position returns 0 instead of throwing.
    if (position < 1 || position > rowCount_)
        return 0;
    const std::uint32_t handle = order_->At(position - 1).handle;
    // A null destination skips that column.
    for (int column = 0; column < columnCount_; ++column)
        if (destinations[column] != nullptr)
            columns_[static_cast<std::size_t>(column)].list->Get(handle, destinations[column]);
    return position;
}

// Uses exact comparison with no tolerance. For a key inside the range it returns the position
// after the last row whose key is not above it. For example, with keys 1, 2, 3, 4, key 2.5 starts
// at n = 2 and returns 3, and key 3 finds row 3 equal and returns 4. A key at or below the
// smallest gives 1, and a key above the greatest gives 0.
std::size_t TVariableListSortDouble::Find(double key) const
{
    if (rowCount_ == 0)
        return 0;
    if (!(key > smallest_))
        return 1;
    if (key > greatest_)
        return 0;
    std::size_t n = std::max<std::size_t>(Interpolate(key, smallest_, greatest_, rowCount_), 1);
    // An exact hit when the guess is the last row answers rowCount without walking.
    if (n == rowCount_ && key == KeyAtPosition(n))
        return n;
    for (;;) {
        if (key > KeyAtPosition(n)) {
            // Past the last row the answer is rowCount + 1.
            if (n + 1 > rowCount_)
                return rowCount_ + 1;
            const double next = KeyAtPosition(n + 1);
            if (key > next) {
                ++n;
                continue;
            }
            return key != next ? n + 1 : n + 2;
        }
        // Stepping down stops at row 1 with the answer 2.
        if (n == 1)
            return 2;
        --n;
    }
}

bool TVariableListSortDouble::Sort()
{
    if (rowCount_ == 0)
        return false;
    // Rows are reordered by their stored keys, so after SetKeyColumn this puts them into the new
    // key's order. The stable sort keeps equal keys in their current order, and NaN keys go last.
    std::vector<RowOrder::Entry> entries = order_->Flatten();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RowOrder::Entry& a, const RowOrder::Entry& b) {
                         return KeyLess(a.key, b.key);
                     });
    order_->Assign(entries);
    // The range is taken from the two ends of the new order.
    smallest_ = KeyAtPosition(1);
    greatest_ = KeyAtPosition(rowCount_);
    return true;
}

std::size_t TVariableListSortDouble::AddSorted(const void* const* values)
{
    // Add already places the row by its key and widens the key range.
    return Add(values);
}

int TVariableListSortDouble::AddColumn(std::size_t recordSize, const void* initialRecord)
{
    if (columnCount_ >= kMaxColumns)
        return 0;
    auto list = MakeColumnList(recordSize);
    std::vector<std::byte> zeros(initialRecord == nullptr ? recordSize : 0);
    const void* record = initialRecord != nullptr ? initialRecord : zeros.data();
    // Every handle issued so far, including freed ones, gets a record, so handle h still indexes
    // record h in the new list. A null initialRecord gives zero records.
    for (std::size_t handle = 0; handle < handleCount_; ++handle)
        list->Add(record);
    columns_[static_cast<std::size_t>(columnCount_)] = {recordSize, std::move(list)};
    // Returns the new column count, which is the 1-based number of the added column; the result is
    // 0 when kMaxColumns columns already exist.
    return ++columnCount_;
}

bool TVariableListSortDouble::DeleteColumn(int column)
{
    // The key column cannot go: every row's place depends on it.
    if (column < 1 || column > columnCount_ || column - 1 == keyColumn_)
        return false;
    // column is 1-based. The columns after it move down one place, and the freed last slot is
    // reset to an empty Column.
    std::move(columns_.begin() + column, columns_.begin() + columnCount_,
              columns_.begin() + column - 1);
    columns_[static_cast<std::size_t>(columnCount_ - 1)] = Column{};
    --columnCount_;
    // A key column after the deleted one moves down with the others.
    if (column - 1 < keyColumn_)
        --keyColumn_;
    return true;
}

int TVariableListSortDouble::InsertColumn(int column, std::size_t recordSize)
{
    // column must name an existing column, from 1 to the count. The new column goes before it, so
    // appending needs AddColumn.
    if (columnCount_ >= kMaxColumns || column < 1 || column > columnCount_)
        return 0;
    // Zero records for the rows that exist already, so that record h stays row h's.
    auto list = MakeColumnList(recordSize);
    const std::vector<std::byte> zeros(recordSize);
    for (std::size_t handle = 0; handle < handleCount_; ++handle)
        list->Add(zeros.data());
    std::move_backward(columns_.begin() + column - 1, columns_.begin() + columnCount_,
                       columns_.begin() + columnCount_ + 1);
    columns_[static_cast<std::size_t>(column - 1)] = {recordSize, std::move(list)};
    ++columnCount_;
    // A key column at or after the insertion place moves up one.
    if (column - 1 <= keyColumn_)
        ++keyColumn_;
    return column;
}

int TVariableListSortDouble::MoveColumn(int column, int gap)
{
    // gap is a boundary between columns: 0 lies before the first column and the count lies after
    // the last. Removing the column first shifts later boundaries down by one. For example, with
    // columns A B C D, column 1 and gap 3 give from 0 and to 2, producing B C A D with the result
    // 3.
    if (column < 1 || column > columnCount_ || gap < 0 || gap > columnCount_)
        return 0;
    const int from = column - 1;
    const int to = gap > from ? gap - 1 : gap;
    Column moving = std::move(columns_[static_cast<std::size_t>(from)]);
    if (to > from)
        std::move(columns_.begin() + from + 1, columns_.begin() + to + 1, columns_.begin() + from);
    else
        std::move_backward(columns_.begin() + to, columns_.begin() + from,
                           columns_.begin() + from + 1);
    columns_[static_cast<std::size_t>(to)] = std::move(moving);
    // The key column index follows the key column wherever the move takes it.
    if (keyColumn_ == from)
        keyColumn_ = to;
    else if (from < keyColumn_ && keyColumn_ <= to)
        --keyColumn_;
    else if (to <= keyColumn_ && keyColumn_ < from)
        ++keyColumn_;
    return to + 1;
}

bool TVariableListSortDouble::SetKeyColumn(int column, std::size_t keyOffset)
{
    // The new key must fit inside the chosen column's record.
    if (column < 1 || column > columnCount_ ||
        keyOffset + sizeof(double) > columns_[static_cast<std::size_t>(column - 1)].recordSize)
        return false;
    keyColumn_ = column - 1;
    keyOffset_ = keyOffset;
    // The rows keep their places; only the keys they are compared by change.
    std::vector<RowOrder::Entry> entries = order_->Flatten();
    // Each row's key is reread from the new key column; freed handles are not in the order, so
    // they are not reread.
    for (RowOrder::Entry& entry : entries)
        entry.key = KeyOfHandle(entry.handle);
    order_->Assign(entries);
    return true;
}
