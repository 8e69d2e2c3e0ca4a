#pragma once
// The fastest times of two calls, and their ratio, measured in alternation so that both see the
// same load on the machine.

#include <algorithm>
#include <chrono>

struct FastestPair {
    double call = 1e9;      // seconds
    double baseline = 1e9;  // seconds
    double Ratio() const { return call / baseline; }
};

template <typename Call, typename Baseline>
FastestPair FastestTimes(Call call, Baseline baseline, int rounds = 300)
{
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto& run) {
        const auto start = Clock::now();
        run();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    FastestPair fastest;
    for (int round = 0; round < rounds; ++round) {
        fastest.call = std::min(fastest.call, timed(call));
        fastest.baseline = std::min(fastest.baseline, timed(baseline));
    }
    return fastest;
}

template <typename Call, typename Baseline>
double FastestRatio(Call call, Baseline baseline, int rounds = 300)
{
    return FastestTimes(call, baseline, rounds).Ratio();
}
