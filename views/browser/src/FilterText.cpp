/*
 * Parses the text typed into the size and owner filters into exact integers. Both parsers trim
 * blanks, allow one leading sign and require the whole remaining text to be a number. Anything
 * else gives no value, never a partial or clamped one.
 */
#include <sorvane/views/browser/FilterText.h>

#include <charconv>
#include <cmath>
#include <string>

namespace sorvane::FilterText {
namespace {

// A fixed ASCII set, so the result does not depend on the locale, and bytes above 127 are never
// passed to a character-class function.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// 2^64, the first count that no longer fits.
constexpr double countLimit = 18446744073709551616.0;

} // namespace

std::optional<std::uint64_t> megabytes(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) {
        return std::nullopt;
    }
    // from_chars takes no leading "+", which a full-string number parser does.
    std::string_view digits = text;
    // A second sign is refused here because from_chars would accept the minus in "+-5". A lone "+"
    // leaves no digits, which from_chars reports as an error.
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
            return std::nullopt;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Out of the double range either way (1e400, 1e-400): no size the filter could mean.
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    // Written as a negated test so that NaN, which from_chars can parse, fails it too.
    if (!(value >= 0)) {
        return std::nullopt;
    }
    // A megabyte is a million bytes and fractions of a byte are dropped: "1.5" gives 1500000 and
    // "0.0000019" gives 1. The limit is checked before the cast, since converting a double that
    // does not fit is undefined.
    const double bytes = std::trunc(value * 1'000'000.0);
    if (!std::isfinite(bytes) || bytes >= countLimit) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(bytes);
}

std::optional<std::uint32_t> ownerUID(std::string_view text) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A minus is accepted only in front of zero: "-0" gives 0 and "-1" gives nothing. "4294967296"
    // is one past the range and fails through the error code.
    if (error != std::errc{} || end != text.data() + text.size() || (negative && value != 0)) {
        return std::nullopt;
    }
    return value;
}

} // namespace sorvane::FilterText
