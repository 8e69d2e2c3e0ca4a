/*
 * Three managers each own a sorted double-keyed record list built by MakeList, for widths,
 * comments and links, and all index it from 1. The getters copy a record only for an index in
 * 1..count and return 0 otherwise. GetRange ignores its depths and always reports the whole list.
 * ShiftCommentIndexes and RenumberTargets raise stored comment positions at or after an insertion
 * point, so references stay pointed at the same comments after AddComment inserts into the middle
 * of the list.
 */
#include "viewer/document/AnnotationManagers.h"

#include <cstddef>

namespace {

// Every list shares the same capacity settings and differs only in record size and key offset;
// links use offset 0.
std::unique_ptr<TStaticListSortDouble> MakeList(std::size_t recordSize, std::size_t keyOffset)
{
    return std::make_unique<TStaticListSortDouble>(recordSize, kListMaximum, kListInitial, kListStep, keyOffset);
}

int WholeList(std::size_t count, std::size_t& first, std::size_t& last)
{
    // An empty list gives first 0, which TDataManager::GetNext treats as already exhausted. The
    // result is 1 in every case.
    first = count == 0 ? 0 : 1;
    last = count;
    return 1;
}

}  // namespace

TWidthManager::TWidthManager(TDataManager* owner)
    : DataManager(owner), List(MakeList(sizeof(tagImageWidth), offsetof(tagImageWidth, RecDepth1)))
{
}

std::size_t TWidthManager::GetWidth(std::size_t index, tagImageWidth& width) const
{
    if (index == 0 || index > GetCount())
        return 0;
    return List->Get(index, &width);
}

std::int32_t TWidthManager::GetWidthValue(std::int32_t index, double& value) const
{
    tagImageWidth width;
    // Non-positive indexes are rejected before the cast, so a negative value cannot wrap to a huge
    // size_t.
    if (index <= 0 || GetWidth(static_cast<std::size_t>(index), width) == 0)
        return 0;
    value = width.WidthValue;
    return index;
}

int TWidthManager::GetRange(double, double, std::size_t& first, std::size_t& last) const
{
    return WholeList(GetCount(), first, last);
}

void TWidthManager::SetRange(double start, double end)
{
    RangeStart = start;
    RangeEnd = end;
}

void TWidthManager::ShiftCommentIndexes(std::int32_t position)
{
    for (std::size_t i = 1; i <= GetCount(); ++i) {
        tagImageWidth width;
        List->Get(i, &width);
        // Inserting at position 3 turns references 3 and 4 into 4 and 5, while 2 stays.
        if (width.CommentIndex >= position) {
            ++width.CommentIndex;
            List->Set(i, &width);
        }
    }
}

TCommentManager::TCommentManager(TDataManager* owner)
    : DataManager(owner), List(MakeList(sizeof(tagImageComment), offsetof(tagImageComment, RecDepth1)))
{
}

std::size_t TCommentManager::AddComment(const tagImageComment& comment)
{
    const std::size_t count = GetCount();
    for (std::size_t i = 1; i <= count; ++i) {
        // A key within 1e-8 below the new depth counts as equal, so the new comment goes before
        // it. With keys 1.0, 2.0, 2.0, a new 2.0 lands at position 2.
        if (List->KeyAt(i) >= comment.RecDepth1 - 1e-8)
            return List->Insert(i, &comment);
    }
    // When no existing comment is as deep, the new one is appended.
    return List->Add(&comment);
}

std::size_t TCommentManager::GetComment(std::size_t index, tagImageComment& comment) const
{
    if (index == 0 || index > GetCount())
        return 0;
    return List->Get(index, &comment);
}

int TCommentManager::GetRange(double, double, std::size_t& first, std::size_t& last) const
{
    return WholeList(GetCount(), first, last);
}

void TCommentManager::SetRange(double start, double end)
{
    RangeStart = start;
    RangeEnd = end;
}

TImageLinkManager::TImageLinkManager(TDataManager* owner)
    : DataManager(owner), List(MakeList(sizeof(tagImageLink), 0))
{
}

void TImageLinkManager::AddLink(std::int32_t linkType, std::int32_t targetKind, std::int32_t targetIndex,
                                std::int32_t entryNo)
{
    const tagImageLink link{linkType, targetKind, targetIndex, entryNo};
    try {
        // A full list throws EListError, which is swallowed here.
        List->Add(&link);
    } catch (const EListError&) {
        // A full list drops the link; the document keeps the links it has.
    }
}

std::size_t TImageLinkManager::GetLink(std::size_t index, tagImageLink& link) const
{
    if (index == 0 || index > GetCount())
        return 0;
    return List->Get(index, &link);
}

int TImageLinkManager::FindLink(std::int32_t targetKind, std::int32_t targetIndex) const
{
    for (std::size_t i = 1; i <= GetCount(); ++i) {
        tagImageLink link;
        List->Get(i, &link);
        // The list is 1-based but the answer is 0-based, so a match at list index 1 returns 0.
        if (link.TargetKind == targetKind && link.TargetIndex == targetIndex)
            return static_cast<int>(i - 1);
    }
    return -1;
}

void TImageLinkManager::RenumberTargets(std::int32_t position)
{
    for (std::size_t i = 1; i <= GetCount(); ++i) {
        tagImageLink link;
        List->Get(i, &link);
        // Only links whose target is a comment are renumbered; other target kinds keep their
        // indexes.
        if (link.TargetKind == kTargetComment && link.TargetIndex >= position) {
            ++link.TargetIndex;
            List->Set(i, &link);
        }
    }
}
