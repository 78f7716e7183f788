#pragma once
// The filter bar's two number fields, read strictly: anything but a whole, in-range number gives no
// value (and so removes the condition), never a wrapped or undefined one.

#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvane::FilterText {

// Decimal megabytes (10^6 bytes) as a byte count, truncated toward zero. Blanks around the number
// are ignored; empty, unparsable, negative or not-a-number text gives none; a count beyond the
// unsigned 64-bit range (1e20, inf), or a number beyond the range of a double, gives none too.
[[nodiscard]] std::optional<std::uint64_t> megabytes(std::string_view text);

// A user id: optional "+" or "-", then base-10 digits only, from 0 to 4294967295; with "-" only zero.
[[nodiscard]] std::optional<std::uint32_t> ownerUID(std::string_view text);

} // namespace sorvane::FilterText
