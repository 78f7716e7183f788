#pragma once
// The kind name of a file ("PDF document"), from its extension through the desktop's MIME database.

#include <sorvane/core/FileCategory.h>
#include <string>

namespace sorvane::FileTypeResolver {

// The type's description for the path's extension, exactly as written; the fallback category's title
// when the path has no extension or the extension names no known type.
[[nodiscard]] std::string displayName(const std::string& path, FileCategory fallback);

} // namespace sorvane::FileTypeResolver
