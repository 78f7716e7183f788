// The byte-level UTF-8 rules. They use only ICU's header-only UTF-8 macros, never its library, so a
// program that needs no other text rule (the scanner helper) does not load ICU.

#include "CodePoints.h"

#include <sorvane/core/Text.h>

#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>

namespace sorvane::text {

bool isAscii(std::string_view text) noexcept {
    // Eight bytes at a time: this guards the fast path of every text rule, on every node of big trees.
    constexpr std::uint64_t highBits = 0x8080808080808080U;
    std::uint64_t seen = 0;
    std::size_t index = 0;
    for (; index + 8 <= text.size(); index += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + index, 8);
        seen |= word;
    }
    for (; index < text.size(); ++index) {
        seen |= static_cast<unsigned char>(text[index]);
    }
    return (seen & highBits) == 0;
}

bool isValidUtf8(std::string_view text) noexcept {
    if (isAscii(text)) {
        return true;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    while (offset < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, offset, length, c);
        if (c < 0) {
            return false;
        }
    }
    return true;
}

std::string replacingIllFormedUtf8(std::string_view text) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size() + replacement.size());
    forEachCodePoint(text, [&](UChar32 codePoint, std::string_view piece) {
        if (codePoint < 0) {
            out += replacement;
        } else {
            out.append(piece);
        }
    });
    return out;
}

} // namespace sorvane::text
