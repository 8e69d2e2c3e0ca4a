// Placing rows in a row table against sorting the same keys in a std::vector, in one run.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>
#include <vector>

#include "viewer/document/VirtualList.h"

namespace {

constexpr std::size_t kRows = 32000;

struct Row {
    double depth;
    std::int32_t id;
    std::int32_t pad;
};

const std::vector<double>& RandomKeys()
{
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

double insertSeconds = 0;
double sortSeconds = 0;

void InsertRows(benchmark::State& state)
{
    for (auto _ : state) {
        TVariableListSortDouble table(sizeof(Row), kListMaximum, kListInitial, kListStep, 0, 0);
        for (double key : RandomKeys()) {
            const Row row{key, 0, 0};
            const void* values[] = {&row};
            table.Add(values);
        }
        benchmark::DoNotOptimize(table.Count());
    }
}

void SortVector(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<double> keys = RandomKeys();
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
}

// Remembers the time per run of each benchmark to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean")
                continue;
            const double seconds = run.GetAdjustedRealTime();
            if (run.benchmark_name().find("InsertRows") != std::string::npos)
                insertSeconds = seconds;
            else if (run.benchmark_name().find("SortVector") != std::string::npos)
                sortSeconds = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(InsertRows)->Unit(benchmark::kMillisecond);
BENCHMARK(SortVector)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (sortSeconds > 0)
        std::printf("row table insert / vector sort of %zu keys: ratio %.2f (goal: at most 3)\n",
                    kRows, insertSeconds / sortSeconds);
    benchmark::Shutdown();
    return 0;
}
