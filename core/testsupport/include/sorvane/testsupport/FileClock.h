#pragma once
// File timestamps come from a coarse clock (a tick of a few milliseconds), so a change made right
// after an item was seen may leave every timestamp as it was. Tests that change an item on purpose
// wait for the tick first, so the change shows in its identity as it would for a user.

#include <sorvane/core/FileIdentity.h>

#include <filesystem>
#include <fstream>

namespace sorvane::testsupport {

// Returns once a file written in `folder` gets a change time past `seen`'s.
inline void waitForFileClockToPass(const FileIdentity& seen, const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / ".clock-probe";
    for (;;) {
        std::ofstream{probe} << "tick";
        const auto now = FileIdentity::at(probe.string());
        std::filesystem::remove(probe);
        if (now && now->changedNs > seen.changedNs) {
            return;
        }
    }
}

} // namespace sorvane::testsupport
