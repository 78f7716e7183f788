#pragma once
// Fresh random identifiers in the usual UUID text form.

#include <string>

namespace sorvane {

// A random (version 4) UUID as 36 upper-case characters, hex digits grouped 8-4-4-4-12 by "-".
// Safe from any thread: each thread draws from its own generator seeded by std::random_device.
[[nodiscard]] std::string makeUUIDString();

} // namespace sorvane
