#pragma once
// The details grid beside the file list: its row r shows entry r of the list. The grid may
// have been filled for another list, so a row or an entry is taken only where both exist.

#include <optional>

// The grid row of file-list entry `entry`, or the entry of grid row `row`: the same number,
// when it lies within both the list's `entryCount` and the grid's `rowCount`.
inline std::optional<int> MatchingGridIndex(int index, int entryCount, int rowCount)
{
    if (index < 0 || index >= entryCount || index >= rowCount)
        return std::nullopt;
    return index;
}
