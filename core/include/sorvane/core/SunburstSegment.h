#pragma once
// One ring segment of a sunburst: the node it stands for, its ring (1 for the root) and its angles in
// radians, the end greater than the start.

#include <sorvane/core/TreeNode.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace sorvane {

struct SunburstSegment {
    TreeNode node;
    std::int64_t depth = 1;
    double startAngle = 0;
    double endAngle = 0;

    // The node's path, ":", the decimal depth, ":", the start angle as the shortest decimal text that
    // reads back as the same double (the root's ends in ":1:-1.5707963267948966").
    [[nodiscard]] std::string id() const;

    friend bool operator==(const SunburstSegment&, const SunburstSegment&) = default;
};

} // namespace sorvane

template <> struct std::hash<sorvane::SunburstSegment> {
    std::size_t operator()(const sorvane::SunburstSegment& segment) const;
};
