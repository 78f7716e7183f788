#pragma once
// The settings of one scanner run.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace sorvane {

struct ScanOptions {
    // The folder depth a scan walks first before it continues below.
    static constexpr std::int64_t initialDepth = 6;

    std::optional<std::int64_t> maxThreads; // absent: the helper's own choice
    std::optional<std::string> profileName; // "apfs-ssd", "external-fat-hdd"; absent: none
    std::int64_t maxDepth = initialDepth;   // never negative
    bool continueAfterInitialDepth = true;

    ScanOptions() = default;
    // A negative depth is stored as 0.
    ScanOptions(std::optional<std::int64_t> maxThreads, std::optional<std::string> profileName,
                std::int64_t maxDepth, bool continueAfterInitialDepth)
        : maxThreads(maxThreads)
        , profileName(std::move(profileName))
        , maxDepth(maxDepth < 0 ? 0 : maxDepth)
        , continueAfterInitialDepth(continueAfterInitialDepth) {}

    // No threads or profile, depth 6, continuation on.
    [[nodiscard]] static ScanOptions defaults() { return {}; }

    // True exactly for the profile "external-fat-hdd" (case-sensitive).
    [[nodiscard]] bool isHDDOptimized() const noexcept {
        return profileName && *profileName == "external-fat-hdd";
    }

    friend bool operator==(const ScanOptions&, const ScanOptions&) = default;
};

} // namespace sorvane

template <> struct std::hash<sorvane::ScanOptions> {
    std::size_t operator()(const sorvane::ScanOptions& options) const;
};
