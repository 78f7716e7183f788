#pragma once
// The scanner helper's own timings of one run, in milliseconds.

#include <cstddef>
#include <functional>

namespace sorvane {

struct ScanTimings {
    double walkDurationMs = 0;
    double serializeDurationMs = 0;

    friend bool operator==(const ScanTimings&, const ScanTimings&) = default;
};

} // namespace sorvane

template <> struct std::hash<sorvane::ScanTimings> {
    std::size_t operator()(const sorvane::ScanTimings& timings) const;
};
