#pragma once
// What a scan would record of an entry now, for tests that build their trees by hand over real files:
// queueing compares a node with what its path names, as it does for a real scan.

#include <sorvane/core/FileIdentity.h>
#include <sorvane/core/TreeNode.h>

#include <filesystem>
#include <optional>

namespace sorvane::testsupport {

// None when nothing is at `path`.
[[nodiscard]] inline std::optional<ScannedState> scannedStateOf(const std::filesystem::path& path) {
    const auto now = FileIdentity::at(path.string());
    if (!now) {
        return std::nullopt;
    }
    const std::uint64_t mtimeMs =
        now->modifiedNs < 0 ? 0 : static_cast<std::uint64_t>(now->modifiedNs / 1'000'000);
    return ScannedState{now->type, now->isFolder(), now->size, mtimeMs};
}

// Gives `node` the mode and modification time a scan would record for its path now.
inline void recordAsScanned(TreeNode& node) {
    if (const auto state = scannedStateOf(node.path)) {
        node.mode = state->mode;
        node.mtimeMs = state->mtimeMs;
    }
}

} // namespace sorvane::testsupport
