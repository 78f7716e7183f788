#pragma once
// The one way the application removes anything: a move to the user's Trash. Nothing is deleted in place.

#include <optional>
#include <string>

namespace sorvane::FileActions {

// Moves the file or folder at `path` to the Trash; returns its location there when the platform can
// tell it. Throws sorvane::Error with the platform's message (the item is missing, not permitted,
// on a volume without a Trash, or already in a Trash); the item then stays where it was. Main thread,
// one item at a time.
[[nodiscard]] std::optional<std::string> moveToTrash(const std::string& path);

} // namespace sorvane::FileActions
