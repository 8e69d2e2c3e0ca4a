/*
 * Tests three list types that address records by 1-based position: a fixed-record list that
 * commits storage in steps up to a maximum, a list sorted by a double key, and a multi-column
 * table sorted by a double key. Each test drives a list through Add, Insert, Set, Delete and Get,
 * then checks counts, positions, key ranges and error codes. ErrorOf turns a thrown EListError
 * into its code so failures can be compared as numbers. Records are Record or Row structs with the
 * double key first. The RowTable fixture shares one table between its helpers, which add a row and
 * list the ids in position order.
 */
#include "viewer/document/VirtualList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <random>

namespace {

// The key sits at byte 0 and the tag at byte 8, which is why the tests call GetDouble(…, 0) and
// GetInt(…, 8).
struct Record {
    double key;
    std::int32_t tag;
    std::int32_t pad;
};

// The pad is always zero, so two records built from the same key and tag are byte-identical.
Record Make(double key, int tag = 0) { return Record{key, tag, 0}; }

// Returns the code of the EListError that the action throws, or 0 if it returns normally; any
// other exception escapes to the test framework.
int ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EListError& error) {
        return error.Code();
    }
    return 0;
}

// Appends with Add, which keeps the given order rather than sorting, so unsorted input stays
// unsorted until Sort or AddSorted; tags count 1, 2, 3… in input order.
std::unique_ptr<TStaticListSortDouble> MakeSorted(std::initializer_list<double> keys)
{
    auto list = std::make_unique<TStaticListSortDouble>(sizeof(Record), kListMaximum,
                                                        kListInitial, kListStep, 0);
    int tag = 0;
    for (double key : keys) {
        const Record record = Make(key, ++tag);
        list->Add(&record);
    }
    return list;
}

// With a maximum of 300, an initial commit of 128 and a step of 128, the list fills its first
// commit exactly, grows by one step, and refuses any record past the maximum.
TEST(VirtualList, FillsToCapacityAndGrowsInSteps)
{
    TVirtualList list(sizeof(Record), 300, 128, 128);
    EXPECT_EQ(list.Committed(), 128u);
    for (int i = 1; i <= 128; ++i) {
        const Record record = Make(i, i);
        list.Add(&record);
    }
    EXPECT_EQ(list.Committed(), 128u);
    const Record next = Make(129);
    list.Add(&next);
    // The 129th record exceeds the 128 committed slots, so one step is committed: 128 + 128 = 256.
    EXPECT_EQ(list.Committed(), 256u);
    for (int i = 130; i <= 300; ++i)
        list.Add(&next);
    EXPECT_EQ(list.Count(), 300u);
    // A refused Add must leave Count unchanged, and Insert is refused the same way once the list
    // is full.
    EXPECT_EQ(ErrorOf([&] { list.Add(&next); }), kListFull);
    EXPECT_EQ(list.Count(), 300u);
    EXPECT_EQ(ErrorOf([&] { list.Insert(1, &next); }), kListFull);
    Record out{};
    // Position 128 was written before the growth; reading tag 128 back shows records survive a
    // commit.
    list.Get(128, &out);
    EXPECT_EQ(out.tag, 128);
}

TEST(VirtualList, FullCapacityOf32000)
{
    TVirtualList list(sizeof(Record), kListMaximum, kListInitial, kListStep);
    const Record record = Make(1);
    for (std::size_t i = 0; i < kListMaximum; ++i)
        list.Add(&record);
    EXPECT_EQ(ErrorOf([&] { list.Add(&record); }), kListFull);
    EXPECT_EQ(list.Count(), kListMaximum);
}

// Positions run from 1 to Count; Insert accepts 1..Count, so it fails on an empty list and at
// Count + 1.
TEST(VirtualList, IndexErrorsAndEdges)
{
    TVirtualList list(sizeof(Record), 10, 2, 2);
    const Record a = Make(1, 1);
    Record out{};
    EXPECT_EQ(ErrorOf([&] { list.Insert(1, &a); }), kListBadIndex);  // empty list
    EXPECT_EQ(ErrorOf([&] { list.Get(0, &out); }), kListBadIndex);
    list.Add(&a);
    EXPECT_EQ(ErrorOf([&] { list.Insert(2, &a); }), kListBadIndex);  // count + 1
    EXPECT_EQ(ErrorOf([&] { list.Set(2, &a); }), kListBadIndex);
    EXPECT_EQ(ErrorOf([&] { list.Delete(0); }), kListBadIndex);
    EXPECT_EQ(ErrorOf([&] { list.Get(2, &out); }), kListBadIndex);

    const Record b = Make(2, 2), c = Make(3, 3);
    list.Add(&c);
    // The list holds a, c; inserting b at 2 shifts c to 3, giving tags 1, 2, 3, and Insert returns
    // the position used.
    EXPECT_EQ(list.Insert(2, &b), 2u);
    for (int i = 1; i <= 3; ++i) {
        list.Get(static_cast<std::size_t>(i), &out);
        EXPECT_EQ(out.tag, i);
    }
    list.Delete(3);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(ErrorOf([&] { list.Get(3, &out); }), kListBadIndex);
    // Deleting position 1 shifts b down from 2 to 1.
    list.Delete(1);
    list.Get(1, &out);
    EXPECT_EQ(out.tag, 2);
}

TEST(VirtualList, DeleteZeroesTheVacatedSlot)
{
    TVirtualListEx list(sizeof(Record), 10, 4, 4);
    const Record a = Make(1.5, 7), b = Make(2.5, 8);
    list.Add(&a);
    list.Add(&b);
    list.Delete(1);
    // The vacated slot reads as zero once it is in use again.
    const Record zero{};
    list.Add(&zero);
    EXPECT_EQ(list.GetDouble(2, 0), 0.0);
    // After Delete(1), b sits at position 1: its key 2.5 at offset 0 and its tag 8 at offset 8.
    EXPECT_EQ(list.GetDouble(1, 0), 2.5);
    EXPECT_EQ(list.GetInt(1, 8), 8);
    EXPECT_EQ(ErrorOf([&] { list.GetDouble(3, 0); }), kListBadIndex);
    // A 4-byte read at offset 14 would end at byte 18, past the 16-byte record, so the offset is
    // refused as a bad index.
    EXPECT_EQ(ErrorOf([&] { list.GetInt(1, sizeof(Record) - 2); }), kListBadIndex);
}

TEST(VirtualList, ReservationFailureRaisesOne)
{
    // A record size of 0 fails at reservation, and an initial commit of 100 above a maximum of 10
    // fails at commit.
    EXPECT_EQ(ErrorOf([] { TVirtualList list(0, 10, 1, 1); }), kListReserveFailed);
    EXPECT_EQ(ErrorOf([] { TVirtualList list(8, 10, 100, 1); }), kListCommitFailed);
}

// Find returns the position of the greatest key not above the search key, 1 for keys below the
// smallest, and 0 above the greatest. A key within a small tolerance below a stored key matches
// it: 2.99999999999 gives 3.
TEST(StaticListSortDouble, FloorSearch)
{
    const auto holder = MakeSorted({1, 2, 3});
    const auto& list = *holder;
    const std::pair<double, std::size_t> cases[] = {
        {0.5, 1}, {1, 1}, {1.5, 1}, {2, 2}, {2.000000005, 2},
        {2.5, 2}, {3, 3}, {3.5, 0}, {2.99999999999, 3},
    };
    for (const auto& [key, position] : cases)
        EXPECT_EQ(list.Find(key), position) << key;
    EXPECT_EQ(MakeSorted({})->Find(1), 0u);
    EXPECT_EQ(MakeSorted({5})->Find(5), 1u);
    // Among equal keys the first one is found.
    EXPECT_EQ(MakeSorted({5, 5, 5})->Find(5), 1u);
}

// Only the bound 0..Count is checked, since no ordering holds here; NaN compares false with every
// key and must still stay inside.
TEST(StaticListSortDouble, FindStaysInsideTheListWhenTheRangeIsStale)
{
    // Records out of order: the walk must not leave 1..count.
    const auto holder = MakeSorted({5, 1, 9, 2});
    auto& list = *holder;
    for (double key : {0.0, 1.5, 3.0, 8.0, 9.0, 100.0, std::nan("")})
        EXPECT_LE(list.Find(key), list.Count()) << key;
}

// SmallestKey and GreatestKey follow whichever records are first and last after each Set, Insert
// and Delete.
TEST(StaticListSortDouble, KeyRangeFollowsTheEnds)
{
    const auto holder = MakeSorted({1, 2, 3});
    auto& list = *holder;
    const Record low = Make(0.5), high = Make(4);
    list.Set(3, &high);
    EXPECT_EQ(list.GreatestKey(), 4);
    list.Delete(3);
    EXPECT_EQ(list.GreatestKey(), 2);
    list.Insert(1, &low);
    EXPECT_EQ(list.SmallestKey(), 0.5);
    list.Delete(1);
    EXPECT_EQ(list.SmallestKey(), 1);
    list.Delete(1);
    list.Delete(1);
    // An emptied list reports these fixed values as its range.
    EXPECT_EQ(list.SmallestKey(), 999999.9999);
    EXPECT_EQ(list.GreatestKey(), -999999.9999);
}

// Keys 3,1,2,1,3,2 carry tags 1..6. A stable sort gives keys 1,1,2,2,3,3 with tags 2,4,3,6,1,5, so
// equal keys keep their insertion order.
TEST(StaticListSortDouble, SortIsStable)
{
    const auto holder = MakeSorted({3, 1, 2, 1, 3, 2});
    auto& list = *holder;
    EXPECT_TRUE(list.Sort());
    const int expectedTags[] = {2, 4, 3, 6, 1, 5};
    Record out{};
    for (std::size_t i = 1; i <= list.Count(); ++i) {
        list.Get(i, &out);
        EXPECT_EQ(out.tag, expectedTags[i - 1]) << i;
    }
    EXPECT_EQ(list.SmallestKey(), 1);
    EXPECT_EQ(list.GreatestKey(), 3);
    // Sort reports false when there is nothing to sort.
    EXPECT_FALSE(MakeSorted({})->Sort());
}

TEST(StaticListSortDouble, AddSortedKeepsTheOrder)
{
    const auto holder = MakeSorted({});
    auto& list = *holder;
    const double keys[] = {5, 1, 9, 3, 9, 0.5, 4};
    for (double key : keys) {
        const Record record = Make(key);
        list.AddSorted(&record);
    }
    ASSERT_EQ(list.Count(), 7u);
    // The expected order is 0.5, 1, 3, 4, 5, 9, 9.
    for (std::size_t i = 2; i <= list.Count(); ++i)
        EXPECT_LE(list.KeyAt(i - 1), list.KeyAt(i)) << i;

    // A key just below the greatest, within the tolerance, finds the last record: it lands at
    // the end instead of failing.
    const auto pair = MakeSorted({1, 9});
    const Record close = Make(9 - 5e-9, 42);
    // Because 9 - 5e-9 matches 9 within tolerance, it goes after that record at position 3, not
    // before it at 2.
    EXPECT_EQ(pair->AddSorted(&close), 3u);
    EXPECT_EQ(pair->KeyAt(3), 9 - 5e-9);

    // The smallest key is tested before the greatest: after an insert out of order at the front
    // (smallest 7, greatest 1) a key of 4 goes to the front too.
    const auto inverted = MakeSorted({1});
    const Record front = Make(7);
    inverted->Insert(1, &front);
    const Record middle = Make(4);
    // 4 is below the stored smallest key of 7, so it goes to position 1 without reaching the
    // greatest-key test.
    EXPECT_EQ(inverted->AddSorted(&middle), 1u);
}

// Laid out like Record: the double key at byte 0 and id at byte 8.
struct Row {
    double depth;
    std::int32_t id;
    std::int32_t pad;
};

class RowTable : public ::testing::Test {
protected:
    TVariableListSortDouble table{sizeof(Row), kListMaximum, kListInitial, kListStep, 0, 99999.999};

    // Add takes one pointer per column; with only the key column, the array has one entry. Returns
    // the position where the row landed.
    std::size_t Add(double depth, int id)
    {
        const Row row{depth, id, 0};
        const void* values[] = {&row};
        return table.Add(values);
    }
    // Reads positions 1..Count in order, so the vector shows the table's row order as ids.
    std::vector<int> Ids()
    {
        std::vector<int> ids;
        for (std::size_t p = 1; p <= table.Count(); ++p) {
            Row row{};
            void* destinations[] = {&row};
            table.Get(p, destinations);
            ids.push_back(row.id);
        }
        return ids;
    }
};

TEST_F(RowTable, RowsStandInKeyOrderAfterEqualKeys)
{
    Add(3, 1);
    Add(1, 2);
    Add(2, 3);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 1}));
    // A new row with an equal key goes after the existing rows with that key: key 2 lands after id
    // 3, at position 3.
    EXPECT_EQ(Add(2, 4), 3u);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 4, 1}));
}

// Find here gives an insertion position for a key, and 0 on an empty table or above the greatest
// key. For example, 1.5 gives 2 and 2 gives 3, while 3.5 gives 0.
TEST_F(RowTable, InsertionSearch)
{
    EXPECT_EQ(table.Find(1), 0u);
    Add(1, 1);
    Add(2, 2);
    Add(3, 3);
    const std::pair<double, std::size_t> cases[] = {
        {0.5, 1}, {1, 1}, {1.5, 2}, {2, 3}, {2.5, 3}, {3, 3}, {3.5, 0},
    };
    for (const auto& [key, position] : cases)
        EXPECT_EQ(table.Find(key), position) << key;
}

TEST_F(RowTable, DeletedHandlesAreReused)
{
    Add(1, 1);
    Add(2, 2);
    Add(3, 3);
    Row out{};
    void* destinations[] = {&out};
    // Get past Count returns 0, while Delete past Count throws.
    EXPECT_EQ(table.Get(4, destinations), 0u);
    EXPECT_EQ(ErrorOf([&] { table.Delete(4); }), kListBadIndex);
    table.Delete(2);
    EXPECT_EQ(table.Count(), 2u);
    Add(0.5, 4);
    // The freed handle of the deleted row is taken by the next Add, so the handle count stays at
    // 3.
    EXPECT_EQ(table.HandleCount(), 3u);
    EXPECT_EQ(Ids(), (std::vector<int>{4, 1, 3}));
}

TEST_F(RowTable, SetMovesTheRow)
{
    Add(1, 1);
    Add(2, 2);
    Add(3, 3);
    const Row moved{5, 1, 0};
    const void* values[] = {&moved};
    // Set re-sorts the row: id 1 with key 5 moves from position 1 to the end, and the key range is
    // refreshed to 2..5.
    EXPECT_EQ(table.Set(1, values), 3u);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(table.GreatestKey(), 5);
    EXPECT_EQ(table.SmallestKey(), 2);
    const Row back{2.5, 1, 0};
    const void* backValues[] = {&back};
    // Key 2.5 falls between keys 2 and 3, so the row moves back to position 2.
    EXPECT_EQ(table.Set(3, backValues), 2u);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(ErrorOf([&] { table.Set(4, backValues); }), kListBadIndex);
}

// Deleting rows 5 and 1 leaves three rows and two freed handles. A new column must still reach
// every handle, so that a reused handle has a record in it.
TEST_F(RowTable, ColumnsCoverEveryHandle)
{
    for (int i = 1; i <= 5; ++i)
        Add(i, i);
    table.Delete(5);
    table.Delete(1);
    const std::int32_t initial = 77;
    // AddColumn returns the new column's number and fills every row with the initial value.
    EXPECT_EQ(table.AddColumn(sizeof initial, &initial), 2);
    std::int32_t value = 0;
    Row row{};
    void* destinations[] = {&row, &value};
    for (std::size_t p = 1; p <= 3; ++p) {
        table.Get(p, destinations);
        EXPECT_EQ(value, 77);
    }
    // A new row reuses a freed handle: its record in the new column is overwritten.
    const Row fresh{0, 9, 0};
    const std::int32_t freshValue = 5;
    const void* values[] = {&fresh, &freshValue};
    // Key 0 is the smallest, so the new row lands at position 1, and its value 5 replaces the 77
    // left in the reused handle.
    EXPECT_EQ(table.Add(values), 1u);
    table.Get(1, destinations);
    EXPECT_EQ(row.id, 9);
    EXPECT_EQ(value, 5);

    EXPECT_EQ(table.InsertColumn(2, 16), 2);  // every row gets a zero record
    std::uint8_t wide[16] = {1};
    void* threeDestinations[] = {&row, wide, &value};
    // The old column 2 is now column 3, so Get needs three destinations in the new column order.
    table.Get(2, threeDestinations);
    EXPECT_EQ(wide[0], 0);
    EXPECT_EQ(value, 77);
    EXPECT_FALSE(table.DeleteColumn(1));  // the key column stays
    EXPECT_TRUE(table.DeleteColumn(2));
    // Columns are added until the limit, with no initial value; after that, both AddColumn and
    // InsertColumn return 0.
    for (int c = table.ColumnCount(); c < TVariableListSortDouble::kMaxColumns; ++c)
        EXPECT_GT(table.AddColumn(4, nullptr), 0);
    EXPECT_EQ(table.AddColumn(4, nullptr), 0);
    EXPECT_EQ(table.InsertColumn(1, 4), 0);
}

// The table starts with the 16-byte Row key column and gains a 4-byte and an 8-byte column.
TEST_F(RowTable, MoveColumnKeepsTheKeyColumn)
{
    const std::int32_t zero = 0;
    table.AddColumn(4, &zero);
    table.AddColumn(8, &zero);
    // MoveColumn returns the destination; the out-of-range moves that follow return 0.
    EXPECT_EQ(table.MoveColumn(1, 3), 3);  // the key column goes last
    EXPECT_EQ(table.MoveColumn(4, 0), 0);
    EXPECT_EQ(table.MoveColumn(1, 4), 0);
    const std::int32_t first = 1;
    const double second = 2;
    const Row row{4.5, 3, 0};
    // Values follow the new column order, with the Row last, and GreatestKey still reads the key
    // from the Row's column.
    const void* values[] = {&first, &second, &row};
    EXPECT_EQ(table.Add(values), 1u);
    EXPECT_EQ(table.GreatestKey(), 4.5);
    EXPECT_FALSE(table.SetKeyColumn(1, 0));  // a 4-byte record holds no double
    EXPECT_TRUE(table.SetKeyColumn(2, 0));
}

// Add already keeps rows in order, so Sort must leave the ids exactly as they were, with keys
// nondecreasing. An empty table reports false.
TEST_F(RowTable, SortKeepsOrderAndRefreshesTheRange)
{
    EXPECT_FALSE(table.Sort());
    std::mt19937 random(7);
    std::uniform_int_distribution<int> keys(0, 50);
    for (int i = 0; i < 2000; ++i)
        Add(keys(random), i);
    const auto before = Ids();
    EXPECT_TRUE(table.Sort());
    EXPECT_EQ(Ids(), before);
    for (std::size_t p = 2; p <= table.Count(); ++p)
        ASSERT_LE(table.KeyAtPosition(p - 1), table.KeyAtPosition(p));
    EXPECT_EQ(table.SmallestKey(), table.KeyAtPosition(1));
}

TEST_F(RowTable, FollowsAPlainListThroughRandomChanges)
{
    // The rows as a plain list in key order; a row goes after the rows of equal key.
    std::vector<std::pair<double, int>> model;
    // Models the table's placement rule: a row goes before the first strictly greater key. Returns
    // the 1-based position.
    auto place = [&](double key, int id) {
        const auto at = std::find_if(model.begin(), model.end(),
                                     [&](const auto& entry) { return entry.first > key; });
        const auto inserted = model.insert(at, {key, id});
        return static_cast<std::size_t>(inserted - model.begin()) + 1;
    };
    std::mt19937 random(11);
    std::uniform_int_distribution<int> keys(0, 400);
    // Each step picks an action: half are Adds (always an Add when the model is empty), 20% Sets,
    // 10% Deletes and 20% reads, each checked against the model.
    for (int step = 0; step < 6000; ++step) {
        const int action = static_cast<int>(random() % 10);
        if (model.empty() || action < 5) {
            const double key = keys(random);
            ASSERT_EQ(Add(key, step), place(key, step));
        } else if (action < 7) {
            const std::size_t position = random() % model.size() + 1;
            const Row row{double(keys(random)), step, 0};
            const void* values[] = {&row};
            const std::size_t placed = table.Set(position, values);
            // Only a changed key moves the row; with the same key the row stays at its position
            // and only its id changes.
            if (row.depth != model[position - 1].first) {
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(position) - 1);
                ASSERT_EQ(placed, place(row.depth, step));
            } else {
                model[position - 1].second = step;
                ASSERT_EQ(placed, position);
            }
        } else if (action < 8) {
            const std::size_t position = random() % model.size() + 1;
            table.Delete(position);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(position) - 1);
        } else {
            // Two reads in order from a random start, then one anywhere.
            const std::size_t from = random() % model.size() + 1;
            const std::size_t anywhere = random() % model.size() + 1;
            // Reading from and then from + 1 (capped at the last row) covers consecutive reads,
            // and the third read jumps anywhere.
            for (std::size_t p : {from, std::min(from + 1, model.size()), anywhere}) {
                Row row{};
                void* destinations[] = {&row};
                ASSERT_EQ(table.Get(p, destinations), p);
                ASSERT_EQ(row.id, model[p - 1].second) << "step " << step << ", position " << p;
            }
        }
        ASSERT_EQ(table.Count(), model.size());
    }
    std::vector<int> ids;
    for (const auto& entry : model)
        ids.push_back(entry.second);
    EXPECT_EQ(Ids(), ids);
}

TEST_F(RowTable, FullTableRaisesThree)
{
    // A maximum of 3 rows: the fourth Add is refused and the count stays at 3.
    TVariableListSortDouble small(sizeof(Row), 3, 2, 2, 0, 0);
    const Row row{1, 1, 0};
    const void* values[] = {&row};
    for (int i = 0; i < 3; ++i)
        small.Add(values);
    EXPECT_EQ(ErrorOf([&] { small.Add(values); }), kListFull);
    EXPECT_EQ(small.Count(), 3u);
}

}  // namespace
