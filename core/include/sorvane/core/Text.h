#pragma once
// Unicode text rules on UTF-8 strings, each with an ASCII fast path because they run on every node of
// big trees. Ill-formed UTF-8 never throws: it is treated as opaque bytes where a rule cannot apply.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::text {

[[nodiscard]] bool isAscii(std::string_view text) noexcept;
[[nodiscard]] bool isValidUtf8(std::string_view text) noexcept;

// Canonical equivalence: "é" precomposed equals "e" + combining acute.
[[nodiscard]] bool canonicallyEqual(std::string_view a, std::string_view b);
// A hash consistent with canonicallyEqual.
[[nodiscard]] std::size_t canonicalHash(std::string_view text);
// The NFC form.
[[nodiscard]] std::string canonicalComposition(std::string_view text);

// The default, locale-independent full Unicode lower-case mapping ("ß" stays, "İ" becomes "i̇").
[[nodiscard]] std::string lowercased(std::string_view text);

// Without leading and trailing white space and line breaks (the Unicode White_Space property).
[[nodiscard]] std::string_view trimmed(std::string_view text);

// The Finder's order: case-insensitive, runs of digits compared by value, in the current locale.
// Negative, zero or positive like strcmp.
[[nodiscard]] int localizedStandardCompare(std::string_view a, std::string_view b);

// Number of user-perceived characters (grapheme clusters).
[[nodiscard]] std::size_t characterCount(std::string_view text);

// The text with every ill-formed UTF-8 sequence replaced by U+FFFD, one replacement per maximal
// subpart (the Unicode "best practice"); well-formed text comes back unchanged.
[[nodiscard]] std::string replacingIllFormedUtf8(std::string_view text);

// The user-perceived characters (grapheme clusters) of `text`, in order, as views into it. Ill-formed
// bytes come out inside characters of their own; the pieces always join back to `text`.
[[nodiscard]] std::vector<std::string_view> characters(std::string_view text);

// `lowercased(text)` appended to `out`, reusing its storage: for loops that lower-case every node.
void appendLowercased(std::string_view text, std::string& out);

// Order by Unicode scalar values after canonical composition, so canonically equal texts compare equal.
// Negative, zero or positive like strcmp.
[[nodiscard]] int canonicalCompare(std::string_view a, std::string_view b);

} // namespace sorvane::text
