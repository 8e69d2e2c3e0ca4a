#pragma once
// The ratio of two calls' fastest times, measured in alternation so that both see the same load
// on the machine.

#include <algorithm>
#include <chrono>

template <typename Call, typename Baseline>
double FastestRatio(Call call, Baseline baseline, int rounds = 300)
{
    using Clock = std::chrono::steady_clock;
    double fastestCall = 1e9;
    double fastestBaseline = 1e9;
    for (int round = 0; round < rounds; ++round) {
        auto start = Clock::now();
        call();
        fastestCall = std::min(fastestCall, std::chrono::duration<double>(Clock::now() - start).count());
        start = Clock::now();
        baseline();
        fastestBaseline = std::min(fastestBaseline, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return fastestCall / fastestBaseline;
}
