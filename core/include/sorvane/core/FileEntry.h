/*
 * Carries a file's sizes, times and owner as a plain value, so a scan filter can judge it without
 * its tree node.
 */
#pragma once
// One file of a result's largest-files list.

#include <sorvane/core/FileCategory.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace sorvane {

struct FileEntry {
    std::string name;
    std::string path;
    std::uint64_t size = 0;
    std::uint64_t allocated = 0;
    FileCategory category = FileCategory::other;
    std::uint64_t mtimeMs = 0;
    std::uint64_t birthtimeMs = 0;
    std::uint64_t atimeMs = 0;
    std::uint32_t mode = 0;
    std::uint32_t uid = 0;

    // The reference points into this entry and must not outlive it.
    [[nodiscard]] const std::string& id() const noexcept { return path; }

    friend bool operator==(const FileEntry& a, const FileEntry& b);
};

} // namespace sorvane

template <> struct std::hash<sorvane::FileEntry> {
    // Entries equal under operator== must hash alike, or unordered containers would miss them.
    std::size_t operator()(const sorvane::FileEntry& entry) const;
};
