#pragma once
// Dates from the kernel's file timestamps, clamped to what a Date can hold (a file may claim any year).

#include <sorvane/core/Date.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <limits>

namespace sorvane {

[[nodiscard]] inline Date dateFromTimestamp(const struct statx_timestamp& timestamp) {
    using namespace std::chrono;
    constexpr auto limit = duration_cast<seconds>(Date::duration::max()).count() - 1;
    if (timestamp.tv_sec >= limit || timestamp.tv_sec <= -limit) {
        return timestamp.tv_sec > 0 ? Date::max() : Date::min();
    }
    return Date{duration_cast<Date::duration>(seconds{timestamp.tv_sec} + nanoseconds{timestamp.tv_nsec})};
}

} // namespace sorvane
