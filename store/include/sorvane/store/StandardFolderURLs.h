#pragma once
// The user's standard folders as the store scans them, so that a screen looking for the scan of one
// of them names the very folder the store scanned.

#include <string>

namespace sorvane {

// A standard folder of the user's own home, taken below the real home rather than the process's
// home; a folder the environment places elsewhere stays where it is.
[[nodiscard]] std::string belowRealHome(const std::string& folder);

// The application caches folder ($XDG_CACHE_HOME), which the Junk section scans.
[[nodiscard]] std::string cachesFolderURL();

} // namespace sorvane
