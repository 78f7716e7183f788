#pragma once
// The user's Trash, by the freedesktop.org Trash specification: an item on the home volume goes into the
// user's own Trash (made here), one elsewhere through GIO's g_file_trash into its volume's Trash.
// Nothing is ever deleted.

#include <optional>
#include <string>
#include <string_view>

namespace sorvane::platform::Trash {

// Moves the file or folder at `path` to the Trash and returns where it now lies, when that can be
// found (the user's own Trash); absent otherwise. Throws sorvane::Error with the platform's message
// when the item cannot be moved (missing, not permitted, a volume without a Trash, or already in a
// Trash, which only the file manager may empty); it then stays put.
[[nodiscard]] std::optional<std::string> moveToTrash(const std::string& path);

// Whether the folder at the standardised path `folder` is a Trash: the user's own
// ($XDG_DATA_HOME/Trash) or a volume's (.Trash-<uid>, or a <uid> folder inside .Trash). Walks that
// look for the user's files never enter one: what lies there has been thrown away already.
[[nodiscard]] bool isTrashFolder(std::string_view folder);

} // namespace sorvane::platform::Trash
