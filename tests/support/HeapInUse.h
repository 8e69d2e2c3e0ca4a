#pragma once
// The heap's bytes in use, as glibc counts them, whatever allocated them (Qt's data too).

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

// glibc counts the small blocks that a thread keeps for reuse (up to 7 of each size up to about
// 1 KB) as in use, so how full that cache happens to be moves the figure by up to some hundred
// KB. Filling it before each reading makes it the same at every reading.
inline std::ptrdiff_t HeapInUse()
{
    constexpr std::size_t kCachedSizes = 64;
    constexpr std::size_t kEachSize = 16;
    std::vector<void*> blocks;
    blocks.reserve(kCachedSizes * kEachSize);
    for (std::size_t size = 0; size < kCachedSizes; ++size)
        for (std::size_t i = 0; i < kEachSize; ++i)
            blocks.push_back(std::malloc(24 + 16 * size));
    for (void* block : blocks)
        std::free(block);
    return static_cast<std::ptrdiff_t>(mallinfo2().uordblks);
}
