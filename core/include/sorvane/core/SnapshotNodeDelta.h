#pragma once
// One folder of a newer scan whose growth since the previous scan its subfolders do not explain.

#include <sorvane/core/NodeKind.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace sorvane {

struct SnapshotNodeDelta {
    std::string name;              // the folder's name in the current scan
    std::string path;              // the folder's path in the current scan, as the scan holds it
    NodeKind kind = NodeKind::dir; // always dir as the comparator builds it
    std::uint64_t sizeBefore = 0;  // 0 when the previous scan had no folder at that path
    std::uint64_t sizeAfter = 0;
    std::int64_t sizeDelta = 0; // the unexplained growth, above 0 as the comparator builds it

    [[nodiscard]] const std::string& id() const noexcept { return path; }

    // Field-wise; text by canonical equivalence.
    friend bool operator==(const SnapshotNodeDelta& a, const SnapshotNodeDelta& b);
};

} // namespace sorvane

template <> struct std::hash<sorvane::SnapshotNodeDelta> {
    std::size_t operator()(const sorvane::SnapshotNodeDelta& delta) const;
};
