#pragma once
// The platform's security-scoped access to folders the user chose, and the bookmarks that reopen it at
// the next launch. On a platform without a sandbox (Linux) access needs no opening and a bookmark is the
// folder's path; a folder that no longer exists cannot be resolved.

#include <memory>
#include <optional>
#include <string>

namespace sorvane::platform {

class SecurityScope {
public:
    struct Resolved {
        std::string path;
        bool isStale = false; // the bookmark still works but should be made anew
    };

    SecurityScope() = default;
    SecurityScope(const SecurityScope&) = delete;
    SecurityScope& operator=(const SecurityScope&) = delete;
    virtual ~SecurityScope() = default;

    // False when the platform refuses access.
    [[nodiscard]] virtual bool startAccessing(const std::string& path) = 0;
    virtual void stopAccessing(const std::string& path) = 0;
    // The bookmark data of a folder; absent when it cannot be made.
    [[nodiscard]] virtual std::optional<std::string> bookmark(const std::string& path) = 0;
    // Absent when the bookmark no longer leads to a folder.
    [[nodiscard]] virtual std::optional<Resolved> resolve(const std::string& bookmark) = 0;

    [[nodiscard]] static std::unique_ptr<SecurityScope> platformDefault();
};

} // namespace sorvane::platform
