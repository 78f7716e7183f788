#pragma once
// Docker Desktop on Linux: whether it is installed (its desktop entry in the XDG application folders,
// or its installation folder under /opt) and launching it through its desktop entry.

#include <optional>
#include <string>

namespace sorvane::DockerDesktop {

// The first place Docker Desktop is found; a few stat calls, so callers look once per drawing.
[[nodiscard]] std::optional<std::string> find();
// Launches or raises it through its desktop entry; failures are logged, never shown.
void launch(const std::string& found);

} // namespace sorvane::DockerDesktop
