#pragma once
// The one way the application removes anything: a move to the user's Trash. Nothing is deleted in
// place, and nothing moves but the node the user saw.

#include <sorvane/core/Error.h>
#include <sorvane/core/FileIdentity.h>

#include <optional>
#include <string>

namespace sorvane::FileActions {

// The path no longer names the node that was seen: it was replaced, rewritten, moved away, or a
// folder on its way became a symbolic link. Nothing was moved.
class ItemChangedError : public Error {
public:
    ItemChangedError()
        : Error("The item changed since it was seen.") {}
};

// Moves the file or folder at `path` to the Trash, if `path` (no folder on its way followed as a
// link) still names the node `seen` describes, and returns its location there when the platform can
// tell it. A symbolic link that stands at the path now is moved as the link, its target untouched.
// Throws ItemChangedError when the node changed, and sorvane::Error with the platform's message
// otherwise (not permitted, on a volume without a Trash, already in a Trash); the item then stays
// where it was. One item at a time.
//
// The check runs just before the platform's move, which takes the path again: a swap in the
// microseconds between them is not caught (the platform's Trash offers no move relative to an open
// folder).
[[nodiscard]] std::optional<std::string> moveToTrash(const std::string& path, const FileIdentity& seen);

} // namespace sorvane::FileActions
