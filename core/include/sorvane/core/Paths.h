#pragma once
// Pure string operations on POSIX paths, matching file-URL semantics: nothing here touches the disk
// except `standardized`, which reads the current folder for a relative path.

#include <string>
#include <string_view>

namespace sorvane::paths {

// Absolute (relative paths are taken against the current folder), "." and ".." resolved, redundant
// "/" removed, no trailing "/" unless the whole path is "/". Symbolic links are not resolved.
[[nodiscard]] std::string standardized(std::string_view path);

// The last path component ("" for "/" or ""), ignoring a trailing "/".
[[nodiscard]] std::string_view lastComponent(std::string_view path);

// The path without its last component ("/" for a top-level entry, "" for a bare name).
[[nodiscard]] std::string_view deletingLastComponent(std::string_view path);

// The text after the last "." of the last component; "" when there is none or when the only dot
// starts the name (".bashrc" has no extension).
[[nodiscard]] std::string_view extension(std::string_view path);

// `base` + "/" + `component`, with exactly one separator.
[[nodiscard]] std::string appending(std::string_view base, std::string_view component);

// True when `path` is `ancestor` itself or lies below it, by whole components ("/ab" is not below "/a").
[[nodiscard]] bool isSameOrDescendant(std::string_view path, std::string_view ancestor);

// True when `standardized(path)` would return `path` unchanged: absolute, no empty, "." or ".."
// component, no trailing "/" unless the whole path is "/". Lets callers skip the copy on the paths a
// scanner reports, which are nearly always standard already.
[[nodiscard]] bool isStandardized(std::string_view path) noexcept;

} // namespace sorvane::paths

namespace sorvane::paths {

// File names on Linux are bytes, and not every byte string is UTF-8 text. `escapedPath` gives the
// text a scan reports for a raw name or path: unchanged when it is valid UTF-8 and holds no "\x";
// otherwise every byte that is not part of well-formed UTF-8, and every backslash, is written as
// "\xHH" (two upper-case hex digits). The mapping is one-to-one, and `unescapedPath` reverses it
// exactly, component by component or for a whole path alike. Warning: act on a reported path
// (move it to the Trash, scan it) only through `unescapedPath`; the escaped text may name a
// different file.
[[nodiscard]] std::string escapedPath(std::string_view raw);
[[nodiscard]] std::string unescapedPath(std::string_view reported);

} // namespace sorvane::paths
