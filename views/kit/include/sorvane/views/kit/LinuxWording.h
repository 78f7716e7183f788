#pragma once
// Every text of the design that names the other platform's parts, with what Sorvane says on Linux
// instead: the file manager for Finder, the Trash for the macOS Trash, your computer for your Mac,
// Preview for Quick Look, the scanner helper for the Rust scanner. Texts produced below the views (risk
// messages, notifications, scanner errors) already carry the Linux form; they are listed here too, so
// that all replacements can be read in one place. File-system format names ("APFS", "Mac OS
// Extended") are not replaced: they name formats.

#include <span>
#include <string_view>

namespace sorvane::LinuxWording {

struct Replacement {
    std::string_view design; // the design's text, exactly
    std::string_view linux_; // what this system shows
    std::string_view where;  // who shows it
};

[[nodiscard]] std::span<const Replacement> table();

// The Linux form of a design text; any text the table does not list is returned as it is.
[[nodiscard]] std::string_view onLinux(std::string_view designText);

} // namespace sorvane::LinuxWording
