#pragma once
// Whether a scanned node is a folder or a file.

#include <sorvane/core/RawValueEnum.h>

namespace sorvane {

enum class NodeKind { dir, file };

template <> struct RawValues<NodeKind> {
    static constexpr std::array<std::pair<NodeKind, std::string_view>, 2> table{{
        {NodeKind::dir, "dir"},
        {NodeKind::file, "file"},
    }};
};

} // namespace sorvane
