#pragma once
// Walks UTF-8 text one code point at a time with ICU's header-only macros (no ICU library needed).

#include <unicode/utf8.h>

#include <cstdint>
#include <string_view>

namespace sorvane::text {

// Calls `visit(codePoint, bytes)` for each scalar value of `text` with the bytes that encode it, and
// `visit(-1, bytes)` for each maximal ill-formed subpart (how U8_NEXT advances since ICU 60). The
// pieces, in order, join back to `text`.
template <class Visit> void forEachCodePoint(std::string_view text, Visit&& visit) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t offset = 0;
    while (offset < length) {
        const std::int32_t start = offset;
        UChar32 codePoint = 0;
        U8_NEXT(bytes, offset, length, codePoint);
        visit(codePoint,
              text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offset - start)));
    }
}

} // namespace sorvane::text
