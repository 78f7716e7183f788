#pragma once
// Creates the folders that hold the application's stored files. Those files list the user's file
// names, so every folder made here is private to its owner (0700, as the XDG base directory rules ask
// of missing folders); folders that already exist keep their modes.

#include <filesystem>

namespace sorvane::privatefolders {

// Creates `folder` and every missing folder above it. An existing folder is no error; anything else
// that stands in the way, or a failed mkdir, throws sorvane::Error.
void create(const std::filesystem::path& folder);

} // namespace sorvane::privatefolders
