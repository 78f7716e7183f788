#pragma once
// The one way the application finds the user's home folder.

#include <string>

namespace sorvane {

// The home folder of the current user's entry in the user database (by the real user id), whatever
// $HOME or a sandbox container says; the process's home folder when the database has none.
[[nodiscard]] std::string realHomeDirectoryURL();

} // namespace sorvane
