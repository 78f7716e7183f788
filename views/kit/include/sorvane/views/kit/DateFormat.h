#pragma once
// Times as users read them next to a scan: "3 hr. ago", "in 2 days", in the user's locale.

#include <cstdint>
#include <sorvane/core/Date.h>
#include <string>

namespace sorvane::DateFormat {

// The unit a relative time is told in, and how many of it (truncated toward zero; negative is past).
enum class RelativeUnit { second, minute, hour, day, week, month, year };
struct RelativeAmount {
    RelativeUnit unit;
    std::int64_t count;

    friend bool operator==(const RelativeAmount&, const RelativeAmount&) = default;
};

// The largest unit of which the distance from `now` to `then` holds at least one.
[[nodiscard]] RelativeAmount relativeAmount(Date then, Date now);

// "Unknown" for 0 (no time known); otherwise the time `ms` milliseconds after 1970 relative to `now`,
// in abbreviated units.
[[nodiscard]] std::string relative(std::uint64_t ms, Date now);

} // namespace sorvane::DateFormat
