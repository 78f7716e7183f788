#pragma once
// The category of a file or folder from the lower-cased extension of its name: the one rule the
// duplicate finder and the Smart Scan walk share.

#include <sorvane/core/FileCategory.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>

#include <string_view>

namespace sorvane {

[[nodiscard]] inline FileCategory categoryOfPath(std::string_view path) {
    return categoryForExtension(text::lowercased(paths::extension(path)));
}

} // namespace sorvane
