// Placing rows in a row table against sorting the same keys in a std::vector, in one run.
#include "FastestRatio.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>
#include <vector>

#include "viewer/document/VirtualList.h"

namespace {

// Number of random keys each side handles: every InsertRows call adds this many rows, and every
// SortVector call sorts this many doubles.
constexpr std::size_t kRows = 32000;

// The table's row layout; sizeof(Row) is passed as its row size, and every row carries a key with
// both integer fields left at zero.
struct Row {
    double depth;
    std::int32_t id;
    std::int32_t pad;
};

const std::vector<double>& RandomKeys()
{
    // Made once, on the first call, from a fixed seed, so every run and both sides get the same
    // keys in the same order.
    static const std::vector<double> keys = [] {
        std::mt19937 random(2024);
        std::uniform_real_distribution<double> depth(0.0, 500.0);
        std::vector<double> made(kRows);
        for (double& key : made)
            key = depth(random);
        return made;
    }();
    return keys;
}

void InsertRows()
{
    // A fresh table on each call, so every timing starts from an empty table.
    TVariableListSortDouble table(sizeof(Row), kListMaximum, kListInitial, kListStep, 0, 0);
    for (double key : RandomKeys()) {
        const Row row{key, 0, 0};
        // Add takes an array of value pointers; its single entry here points at the whole row.
        const void* values[] = {&row};
        table.Add(values);
    }
    benchmark::DoNotOptimize(table.Count());
}

void SortVector()
{
    // A copy, so every sort starts from the unsorted keys; the copy's cost is part of the sort's
    // time.
    std::vector<double> keys = RandomKeys();
    std::sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.data());
}

void BM_RowTable(benchmark::State& state)
{
    for (auto _ : state)
        InsertRows();
    // The loop above times the inserts alone; the ratio to the sort comes from FastestRatio with
    // 20 as its count, and is reported both as a counter and on the console.
    const double ratio = FastestRatio(InsertRows, SortVector, 20);
    state.counters["ratio_to_vector_sort"] = ratio;
    std::printf("row table insert / vector sort of %zu keys: ratio %.2f (goal: at most 3)\n", kRows,
                ratio);
}

}  // namespace

// Fixed at five iterations of the 32,000 inserts.
BENCHMARK(BM_RowTable)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
