#pragma once
// Crack widths, comments and links of a document, each kind in a record list of its own.

#include <cstdint>
#include <memory>

#include "viewer/document/OverlayRecords.h"
#include "viewer/document/VirtualList.h"

class TDataManager;

class TWidthManager {
public:
    explicit TWidthManager(TDataManager* owner);

    std::size_t GetCount() const { return List->Count(); }
    // The index, or 0 with nothing copied outside 1..count.
    std::size_t GetWidth(std::size_t index, tagImageWidth& width) const;
    // The index with the width's value, or 0 with the output untouched outside 1..count.
    std::int32_t GetWidthValue(std::int32_t index, double& value) const;
    int GetRange(double top, double bottom, std::size_t& first, std::size_t& last) const;
    void SetRange(double start, double end);
    // Comment links at or after `position` move up one.
    void ShiftCommentIndexes(std::int32_t position);

    double RangeStart = 0.0;
    double RangeEnd = 0.0;
    TDataManager* DataManager;
    // tagImageWidth records keyed by RecDepth1.
    std::unique_ptr<TStaticListSortDouble> List;
};

class TCommentManager {
public:
    explicit TCommentManager(TDataManager* owner);

    std::size_t GetCount() const { return List->Count(); }
    // Inserts in ascending RecDepth1, before comments at the same depth; returns the position.
    std::size_t AddComment(const tagImageComment& comment);
    std::size_t GetComment(std::size_t index, tagImageComment& comment) const;
    int GetRange(double top, double bottom, std::size_t& first, std::size_t& last) const;
    void SetRange(double start, double end);

    double RangeStart = 0.0;
    double RangeEnd = 0.0;
    TDataManager* DataManager;
    // tagImageComment records keyed by RecDepth1.
    std::unique_ptr<TStaticListSortDouble> List;
};

class TImageLinkManager {
public:
    explicit TImageLinkManager(TDataManager* owner);

    // Appends the link; a full list drops it.
    void AddLink(std::int32_t linkType, std::int32_t targetKind, std::int32_t targetIndex, std::int32_t entryNo);
    std::size_t GetCount() const { return List->Count(); }
    std::size_t GetLink(std::size_t index, tagImageLink& link) const;
    // The 0-based position of the first link to the target, or -1.
    int FindLink(std::int32_t targetKind, std::int32_t targetIndex) const;
    // Comment links at or after `position` move up one (a comment was inserted there).
    void RenumberTargets(std::int32_t position);

    TDataManager* DataManager;
    // tagImageLink records in the order they were added.
    std::unique_ptr<TStaticListSortDouble> List;
};
