#pragma once
// Byte counts as users read them: file-style, decimal units.

#include <cstdint>
#include <string>

namespace sorvane {

// "Zero KB", "1 byte", "999 bytes", "12 KB", "1.5 MB", "2.25 GB"; trailing zero decimals dropped. The
// decimal mark is the one of the process's numeric locale ("1,5 MB" under de_DE), the rest the same
// in every locale.
[[nodiscard]] std::string formatByteCount(std::uint64_t bytes);

} // namespace sorvane
