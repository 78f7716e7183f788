#pragma once
// Names from the disk as they are shown to people: with their invisible characters made visible.

#include <string>
#include <string_view>

namespace sorvane::text {

// The name (or path) as it may be shown: every invisible format character (Unicode category Cf: the
// bidirectional controls U+202A–U+202E, U+2066–U+2069, U+200E, U+200F, U+061C, the zero-width
// characters, U+FEFF, ...) written as "<U+XXXX>", so that "abc\u202EFDP.exe" can never read as
// "abcexe.PDF". Bytes that are not UTF-8 (a raw name, such as a mount point's) are written "\xHH", as a
// scan reports them; everything else is kept as it is. For display only: act on the stored path, never
// on this text.
[[nodiscard]] std::string visibleName(std::string_view name);

} // namespace sorvane::text
