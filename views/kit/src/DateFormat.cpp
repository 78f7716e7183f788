#include <algorithm>
#include <sorvane/views/kit/DateFormat.h>

#include <memory>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

namespace sorvane::DateFormat {
namespace {

constexpr std::int64_t minute = 60;
constexpr std::int64_t hour = 60 * minute;
constexpr std::int64_t day = 24 * hour;

UDateRelativeUnit icuUnit(RelativeUnit unit) {
    switch (unit) {
    case RelativeUnit::second:
        return UDAT_RELATIVE_SECONDS;
    case RelativeUnit::minute:
        return UDAT_RELATIVE_MINUTES;
    case RelativeUnit::hour:
        return UDAT_RELATIVE_HOURS;
    case RelativeUnit::day:
        return UDAT_RELATIVE_DAYS;
    case RelativeUnit::week:
        return UDAT_RELATIVE_WEEKS;
    case RelativeUnit::month:
        return UDAT_RELATIVE_MONTHS;
    case RelativeUnit::year:
        return UDAT_RELATIVE_YEARS;
    }
    return UDAT_RELATIVE_SECONDS;
}

// The shown relative times are written again every second: the formatter is built once per thread
// and locale, and again only when the locale changes.
const icu::RelativeDateTimeFormatter* formatterForCurrentLocale() {
    thread_local std::string locale;
    thread_local std::unique_ptr<icu::RelativeDateTimeFormatter> formatter;
    const icu::Locale& current = icu::Locale::getDefault();
    if (formatter == nullptr || locale != current.getName()) {
        UErrorCode status = U_ZERO_ERROR;
        auto made = std::make_unique<icu::RelativeDateTimeFormatter>(current, nullptr, UDAT_STYLE_SHORT,
                                                                     UDISPCTX_CAPITALIZATION_NONE, status);
        formatter = U_FAILURE(status) ? nullptr : std::move(made);
        locale = current.getName();
    }
    return formatter.get();
}

} // namespace

RelativeAmount relativeAmount(Date then, Date now) {
    const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(then - now).count();
    const std::int64_t distance = seconds < 0 ? -seconds : seconds;
    // Calendar months and years vary; 30 and 365 days are what a glance at "ago" needs.
    if (distance >= 365 * day) {
        return {RelativeUnit::year, seconds / (365 * day)};
    }
    if (distance >= 30 * day) {
        return {RelativeUnit::month, seconds / (30 * day)};
    }
    if (distance >= 7 * day) {
        return {RelativeUnit::week, seconds / (7 * day)};
    }
    if (distance >= day) {
        return {RelativeUnit::day, seconds / day};
    }
    if (distance >= hour) {
        return {RelativeUnit::hour, seconds / hour};
    }
    if (distance >= minute) {
        return {RelativeUnit::minute, seconds / minute};
    }
    return {RelativeUnit::second, seconds};
}

std::string relative(std::uint64_t ms, Date now) {
    if (ms == 0) {
        return "Unknown";
    }
    // Later times are held at the clock's last instant rather than overflowing into the past.
    constexpr auto latest = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Date::max().time_since_epoch()).count());
    const Date then = dateFromMilliseconds(std::min(ms, latest));
    const RelativeAmount amount = relativeAmount(then, now);

    const icu::RelativeDateTimeFormatter* formatter = formatterForCurrentLocale();
    if (formatter == nullptr) {
        return "Unknown";
    }
    UErrorCode status = U_ZERO_ERROR;
    // The direction is given, not read from the count's sign: a count truncated to 0 ("0 sec.") would
    // otherwise read as the future even for a time just past. Every time not after now is past.
    const UDateDirection direction = then <= now ? UDAT_DIRECTION_LAST : UDAT_DIRECTION_NEXT;
    const auto count = static_cast<double>(amount.count < 0 ? -amount.count : amount.count);
    icu::UnicodeString text;
    formatter->format(count, direction, icuUnit(amount.unit), text, status);
    if (U_FAILURE(status)) {
        return "Unknown";
    }
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

} // namespace sorvane::DateFormat
