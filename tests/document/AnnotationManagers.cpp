/*
 * Tests the discontinuity, comment and image-link managers and the data manager's record
 * iteration. TemplateOfTypes builds a template with a depth column followed by one column per
 * given type. SetTemplate turns those columns into value slots, table columns and a marker slot.
 * Rows are then stored and read back by 1-based index in depth order, with linked widths resolved
 * from the width list. Comment references can be renumbered, pens are derived from template terms,
 * and GetNext hands out record indices one at a time until it gives 0.
 */
#include "viewer/document/DataManager.h"
#include "viewer/document/StandardTemplate.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TMoxTemplate TemplateOfTypes(const std::vector<int>& types)
{
    // Column 0 is the record depth with type 1; the column for types[i] is named "C<i>" with
    // attribute "ATR_<i>".
    TMoxTemplate templ;
    TMoxTemplItems depth;
    depth.Set("Rec. Depth", "REC_DEPTH", 1);
    templ.AddColumn(&depth);
    for (std::size_t i = 0; i < types.size(); ++i) {
        TMoxTemplItems column;
        column.Set("C" + std::to_string(i), "ATR_" + std::to_string(i), types[i]);
        templ.AddColumn(&column);
    }
    return templ;
}

tagDiscontinuityRow RowAt(double depth)
{
    // Only the depth is set; every other field keeps the row type's defaults.
    tagDiscontinuityRow row;
    row.Record.RecDepth = depth;
    return row;
}

TEST(DiscontinuityManager, StandardTemplateColumns)
{
    TMoxTemplate templ;
    BuildStandardTemplate(templ, 9);
    TDiscontinuityManager manager(nullptr);
    // Before any template is set, AddDiscontinuity stores nothing and returns 0.
    EXPECT_EQ(manager.AddDiscontinuity(RowAt(1)), 0u);
    ASSERT_TRUE(manager.SetTemplate(templ));
    // The standard template yields 4 value slots, with the type-3 slot 0 as the marker. The table
    // has 5 columns, and the marker is shown in column 3.
    EXPECT_EQ(manager.ValueCount, 4);
    EXPECT_EQ(manager.SlotTypes[0], 3);
    EXPECT_EQ(manager.SlotTypes[3], 4);
    EXPECT_EQ(manager.MarkerSlot, 0);
    EXPECT_EQ(manager.MarkerColumn, 3);
    EXPECT_EQ(manager.Rows->ColumnCount(), 5);
}

TEST(DiscontinuityManager, ValueColumnsOfOddTemplates)
{
    struct Case {
        std::vector<int> types;
        int valueCount;
        int tableColumns;
        int markerSlot;
    };
    // Each case gives the column types, then the expected slots, table columns and marker slot. An
    // empty template keeps only the depth column and has no marker (-1). Forty columns are cut to
    // 31 slots plus the depth column.
    const Case cases[] = {
        {{}, 0, 1, -1},
        {{3, 0, 4}, 3, 3, 0},
        {{4, 4, 9}, 3, 4, 0},
        {std::vector<int>(40, 8), 31, 32, -1},
    };
    for (const auto& c : cases) {
        TDiscontinuityManager manager(nullptr);
        manager.SetTemplate(TemplateOfTypes(c.types));
        EXPECT_EQ(manager.ValueCount, c.valueCount) << c.types.size();
        EXPECT_EQ(manager.Rows->ColumnCount(), c.tableColumns) << c.types.size();
        EXPECT_EQ(manager.MarkerSlot, c.markerSlot) << c.types.size();
    }
    // The type-0 column takes a slot without a table column: the type-4 values land in slot 1.
    TDiscontinuityManager manager(nullptr);
    manager.SetTemplate(TemplateOfTypes({3, 0, 4}));
    tagDiscontinuityRow row = RowAt(5);
    row.Slots[0].SetInt(2);
    row.Slots[1].SetInt(7);
    row.Slots[2].SetInt(9);
    manager.AddDiscontinuity(row);
    tagDiscontinuityRow back;
    // Slots come back in template order, so slot 1 holds the 7 stored there. GetDiscontinuity
    // returns 1 on success.
    ASSERT_EQ(manager.GetDiscontinuity(1, back), 1);
    EXPECT_EQ(back.Slots[0].Int(), 2);
    EXPECT_EQ(back.Slots[1].Int(), 7);
}

TEST(DiscontinuityManager, CommentReferencesMoveUpBehindANewComment)
{
    TDataManager data;
    data.Discontinuities->SetTemplate(TemplateOfTypes({3, 4}));
    const std::int32_t before[] = {0, 1, 2, 5};
    for (std::size_t i = 0; i < std::size(before); ++i) {
        tagDiscontinuityRow row = RowAt(10.0 + double(i));
        row.Record.CommentIndex = before[i];
        row.Slots[0].SetInt(static_cast<std::int32_t>(i) + 1);
        row.Slots[1].SetInt(40);
        data.Discontinuities->AddDiscontinuity(row);
    }
    // Every reference of 2 or more moves up by one, so 0,1,2,5 become 0,1,3,6. Depths and slot
    // values stay put.
    data.RenumberCommentReferences(2);
    const std::int32_t after[] = {0, 1, 3, 6};
    for (std::size_t i = 0; i < std::size(after); ++i) {
        tagDiscontinuityRow row;
        ASSERT_EQ(data.Discontinuities->GetDiscontinuity(i + 1, row), 1);
        EXPECT_EQ(row.Record.CommentIndex, after[i]) << i;
        EXPECT_EQ(row.Record.RecDepth, 10.0 + double(i));
        EXPECT_EQ(row.Slots[0].Int(), static_cast<std::int32_t>(i) + 1);
        EXPECT_EQ(row.Slots[1].Int(), 40);
    }
}

TEST(DiscontinuityManager, RowsInDepthOrderWithLinkedWidths)
{
    TDataManager data;
    TMoxTemplate templ;
    BuildStandardTemplate(templ, 9);
    data.Discontinuities->SetTemplate(templ);
    for (double value : {1.0, 2.0, 3.0, 4.0, 5.0}) {
        tagImageWidth width;
        width.WidthValue = value;
        data.Widths->List->Add(&width);
    }
    const struct {
        double depth;
        int widthIndex;
    } rows[] = {{12, 2}, {10, 0}, {11, 7}};
    for (const auto& r : rows) {
        tagDiscontinuityRow row = RowAt(r.depth);
        row.Record.WidthIndex = r.widthIndex;
        row.Record.WidthValue = 0.5;
        data.Discontinuities->AddDiscontinuity(row);
    }
    const struct {
        double depth;
        double width;
    } expected[] = {{10, 0.5}, {11, -1}, {12, 2.0}};
    for (std::size_t i = 0; i < 3; ++i) {
        tagDiscontinuityRow row;
        row.Record.WidthValue = -1;
        ASSERT_EQ(data.Discontinuities->GetDiscontinuity(i + 1, row), 1);
        EXPECT_EQ(row.Record.RecDepth, expected[i].depth);
        EXPECT_EQ(row.Record.WidthValue, expected[i].width) << i;
    }
    tagDiscontinuityRow none;
    // Indices 0 and past the last row both return 0.
    EXPECT_EQ(data.Discontinuities->GetDiscontinuity(0, none), 0);
    EXPECT_EQ(data.Discontinuities->GetDiscontinuity(4, none), 0);
}

TEST(DiscontinuityManager, ReadsFollowChangesAfterAnIteration)
{
    TDataManager data;
    TMoxTemplate templ;
    BuildStandardTemplate(templ, 9);
    data.Discontinuities->SetTemplate(templ);
    data.Discontinuities->AddDiscontinuity(RowAt(10));
    data.Discontinuities->AddDiscontinuity(RowAt(12));
    data.SetDepthWindow(0, 100);
    tagImageDiscontinuity record;
    ASSERT_EQ(data.Discontinuities->GetDiscontinuityRecord(2, record), 1);
    EXPECT_EQ(record.RecDepth, 12.0);

    data.Discontinuities->AddDiscontinuity(RowAt(11));
    data.Discontinuities->GetDiscontinuityRecord(2, record);
    // Adding the row at 11 shifts the row at 12 to index 3, so index 2 now reads the new row.
    EXPECT_EQ(record.RecDepth, 11.0);
    tagDiscontinuityRow row = RowAt(10);
    row.Record.CommentIndex = 5;
    data.Discontinuities->SetDiscontinuity(1, row);
    data.Discontinuities->GetDiscontinuityRecord(1, record);
    EXPECT_EQ(record.CommentIndex, 5);

    data.SetDepthWindow(0, 100);
    std::vector<double> depths;
    std::size_t index = 0;
    // GetNext returns the next record's index, and 0 once the window is exhausted.
    data.GetNext(kRecordDiscontinuities, index);
    while (index != 0) {
        data.Discontinuities->GetDiscontinuityRecord(index, record);
        depths.push_back(record.RecDepth);
        data.GetNext(kRecordDiscontinuities, index);
    }
    EXPECT_EQ(depths, (std::vector<double>{10, 11, 12}));
    // Setting a template again drops the stored rows, so index 1 no longer reads.
    data.Discontinuities->SetTemplate(templ);
    EXPECT_EQ(data.Discontinuities->GetDiscontinuityRecord(1, record), 0);
}

TEST(DiscontinuityManager, PenFromTerm)
{
    TMoxTemplate templ = TemplateOfTypes({3});
    tagMoxItem first = MakeMoxItem("a", "a", 0);
    first.Style = 2;
    first.Width = 5;
    first.Color = 3;
    tagMoxItem second = MakeMoxItem("b", "b", 0);
    second.Style = 9;
    second.Color = 100;
    templ.GetColumn(1)->Add(&first);
    templ.GetColumn(1)->Add(&second);
    TDiscontinuityManager manager(nullptr);
    manager.SetTemplate(templ);
    // Term 0 keeps the first item's style but has width 1 and magenta in place of the item's own
    // width 5 and colour 3.
    const tagTermPen magenta = manager.PenFromTerm(0);
    EXPECT_EQ(magenta.Style, 2);
    EXPECT_EQ(magenta.Width, 1);
    EXPECT_EQ(magenta.Color, 0xFF00FF);
    const tagTermPen own = manager.PenFromTerm(1);
    // Term 1 keeps its colour 100, but its style 9 comes back as 0.
    EXPECT_EQ(own.Style, 0);
    EXPECT_EQ(own.Color, 100);
    EXPECT_EQ(manager.PenFromTerm(7).Color, 0xFF00FF);  // out of range: term 0

    manager.AddDiscontinuity(RowAt(3));
    tagDiscontinuityRow row;
    manager.GetDiscontinuity(1, row);
    row.Slots[0].SetInt(2);
    manager.SetDiscontinuity(1, row);
    manager.GetDiscontinuity(1, row);
    // After 2 is written into the marker slot 0, the stored row carries the second item's colour
    // 100.
    EXPECT_EQ(row.Record.PenColor, 100);
}

TEST(CommentManager, InsertsInDepthOrder)
{
    const struct {
        double depth;
        std::size_t position;
    } cases[] = {{2.5, 3}, {2.0, 2}, {0.5, 1}, {4.0, 4}};
    for (const auto& c : cases) {
        TCommentManager comments(nullptr);
        for (double depth : {1.0, 2.0, 3.0}) {
            tagImageComment comment;
            comment.RecDepth1 = depth;
            comments.List->Add(&comment);
        }
        tagImageComment added;
        added.RecDepth1 = c.depth;
        added.CommentType = 9;
        EXPECT_EQ(comments.AddComment(added), c.position) << c.depth;
        tagImageComment back;
        ASSERT_EQ(comments.GetComment(c.position, back), c.position);
        EXPECT_EQ(back.CommentType, 9);
        // With four comments stored, index 5 is out of range and returns 0.
        EXPECT_EQ(comments.GetComment(5, back), 0u);
    }
}

TEST(ImageLinkManager, RenumberAndFind)
{
    TImageLinkManager links(nullptr);
    links.AddLink(2, 6, 3, 1);
    links.AddLink(4, 5, 1, 2);
    // The link targeting 3 moves to 4, while the one targeting 1 stays at 1.
    links.RenumberTargets(1);
    tagImageLink link;
    ASSERT_EQ(links.GetLink(1, link), 1u);
    EXPECT_EQ(link.TargetIndex, 4);
    links.GetLink(2, link);
    EXPECT_EQ(link.TargetIndex, 1);
    // FindLink returns a 0-based position, or -1 when nothing matches. The old target 3 no longer
    // matches after the renumbering.
    EXPECT_EQ(links.FindLink(6, 4), 0);
    EXPECT_EQ(links.FindLink(6, 3), -1);
    EXPECT_EQ(links.FindLink(5, 1), 1);
    EXPECT_EQ(links.GetLink(0, link), 0u);
}

TEST(ImageLinkManager, FullListDropsLinks)
{
    TImageLinkManager links(nullptr);
    for (std::size_t i = 0; i < kListMaximum + 3; ++i)
        links.AddLink(2, 6, 1, 1);
    // Adds past kListMaximum are dropped, so the count stops there.
    EXPECT_EQ(links.GetCount(), kListMaximum);
}

TEST(Managers, CodeToTerm)
{
    // Codes 0 to 10 map to terms 1 to 11 for a second argument of 11. Code 11 itself and a
    // negative code give term 0.
    EXPECT_EQ(CodeToTerm(0, 11), 1);
    EXPECT_EQ(CodeToTerm(10, 11), 11);
    EXPECT_EQ(CodeToTerm(11, 11), 0);
    EXPECT_EQ(CodeToTerm(-1, 12), 0);
}

TEST(Managers, IterationHandsOutEveryRecordOnce)
{
    TDataManager data;
    for (double depth : {1.0, 2.0, 3.0}) {
        tagImageComment comment;
        comment.RecDepth1 = depth;
        data.Comments->AddComment(comment);
    }
    data.SetDepthWindow(0, 0.5);
    std::vector<std::size_t> seen;
    for (int i = 0; i < 5; ++i) {
        // The index passed in starts at 99 yet the results run 1, 2, 3. Further calls after the
        // last record keep giving 0. This happens even though the window 0–0.5 lies above all
        // three comments.
        std::size_t index = 99;
        data.GetNext(kRecordComments, index);
        seen.push_back(index);
    }
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2, 3, 0, 0}));
    std::size_t index = 99;
    data.GetNext(kRecordDiscontinuities, index);
    EXPECT_EQ(index, 0u);
    index = 99;
    // Kind 3 is neither comments nor discontinuities, and the index is left as it was.
    data.GetNext(3, index);
    EXPECT_EQ(index, 99u);
}

}  // namespace
