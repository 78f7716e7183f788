#pragma once
// The XDG base-directory variables hold absolute paths; the XDG rules say a relative one is invalid
// and must be ignored. Our own folder lookups ignore them where they read them, but libraries read the
// environment too: GIO's g_file_trash takes XDG_DATA_HOME as it stands, so a relative value would put
// trashed items below the current folder. The Trash layer therefore cleans the process environment
// once, before main() (while the process has a single thread, since setenv and unsetenv are unsafe
// beside another thread's getenv), in every program that links it.

namespace sorvane::platform::XdgEnvironment {

// Removes HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_STATE_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR
// when they are not absolute paths (empty counts as unset), and the relative entries of the lists
// XDG_DATA_DIRS and XDG_CONFIG_DIRS (a list left empty is removed). Not thread-safe.
void ignoreRelativeFolders();

} // namespace sorvane::platform::XdgEnvironment
