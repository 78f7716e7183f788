#pragma once
// What counts as a log on Linux, where logs lie among the other files of the XDG state and cache
// folders rather than in a folder of their own: files named *.log, *.log.N (rotated) or *.log.gz
// (rotated and compressed), and folders named "log" or "logs". Names are compared without regard to
// ASCII case.

#include <string_view>

namespace sorvane::logfiles {

[[nodiscard]] bool isLogFileName(std::string_view name);
[[nodiscard]] bool isLogFolderName(std::string_view name);

} // namespace sorvane::logfiles
