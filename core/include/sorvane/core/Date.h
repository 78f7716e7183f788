#pragma once
// Wall-clock instants, and the conversion to the milliseconds since 1970 that scan records carry.

#include <chrono>
#include <cstdint>

namespace sorvane {

using Date = std::chrono::system_clock::time_point;

// The earliest representable instant; the value of "no date yet".
inline constexpr Date distantPast = Date::min();

[[nodiscard]] inline std::uint64_t millisecondsSince1970(Date date) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

[[nodiscard]] inline Date dateFromMilliseconds(std::uint64_t ms) {
    return Date{std::chrono::milliseconds{static_cast<std::int64_t>(ms)}};
}

} // namespace sorvane
