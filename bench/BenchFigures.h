// How the benchmarks that hold a budget time a sample and report it: the calling thread's CPU
// time (the machine may be shared), the median of the samples, and "over_budget" set to 1 when
// the median misses the budget.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <vector>

inline double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// Every thread of the process (the software rasteriser draws on threads of its own).
inline double ProcessCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

inline double WallMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

inline double MedianOf(std::vector<double> samples) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Sets "median_us" and "over_budget" (both in microseconds).
inline void ReportMedian(benchmark::State& state, const std::vector<double>& samples, double budgetMicroseconds) {
    const double median = MedianOf(samples);
    state.counters["median_us"] = median;
    state.counters["budget_us"] = budgetMicroseconds;
    state.counters["over_budget"] = median > budgetMicroseconds ? 1 : 0;
}
