#pragma once
// The benchmarks' smoke mode, for CI: with SORVANE_BENCH_SMOKE set (to anything but "0") every
// benchmark runs once on tiny inputs, so a program that no longer works is noticed without timing it.
// scripts/bench-smoke.sh sets it and adds --benchmark_min_time=0.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string_view>

namespace sorvane::bench {

[[nodiscard]] inline bool smoke() {
    static const bool on = [] {
        const char* value = std::getenv("SORVANE_BENCH_SMOKE");
        return value != nullptr && *value != '\0' && std::string_view{value} != "0";
    }();
    return on;
}

// An input size: `measured` normally, `tiny` in smoke mode.
template <class T> [[nodiscard]] T sized(T measured, T tiny) {
    return smoke() ? tiny : measured;
}

// A fixed iteration count that becomes one in smoke mode.
[[nodiscard]] inline benchmark::IterationCount iterations(benchmark::IterationCount measured) {
    return smoke() ? 1 : measured;
}

// For Apply(): a minimum running time of `seconds`, one iteration in smoke mode instead (a
// benchmark's own minimum time would override the command line's).
template <int seconds> void minimumTime(benchmark::internal::Benchmark* timed) {
    if (smoke()) {
        timed->Iterations(1);
    } else {
        timed->MinTime(seconds);
    }
}

} // namespace sorvane::bench
