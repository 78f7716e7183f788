#pragma once
// Keeps the folders the user approved accessible across launches when the application runs sandboxed,
// and answers whether a path lies inside one of them. Outside a sandbox every path is accessible and
// nothing is stored. Main thread only.

#include <map>
#include <memory>
#include <sorvane/services/platform/SecurityScope.h>
#include <string>
#include <string_view>

namespace sorvane {

class SecurityScopedAccessManager {
public:
    // The settings key of the saved bookmarks: canonical folder path to bookmark data.
    static constexpr std::string_view defaultsKey = "securityScopedFolderBookmarks";

    explicit SecurityScopedAccessManager(
        std::unique_ptr<platform::SecurityScope> scope = platform::SecurityScope::platformDefault());
    SecurityScopedAccessManager(const SecurityScopedAccessManager&) = delete;
    SecurityScopedAccessManager& operator=(const SecurityScopedAccessManager&) = delete;
    // Stops the access of every active folder.
    ~SecurityScopedAccessManager();

    // True when the environment holds APP_SANDBOX_CONTAINER_ID (any value); read afresh on every call.
    [[nodiscard]] static bool isSandboxed();

    // The path standardised ("." and ".." resolved, links not), without a trailing "/" unless it is "/".
    [[nodiscard]] static std::string canonicalPath(std::string_view path);

    // True outside a sandbox; inside, when the path is an active folder or lies below one.
    [[nodiscard]] bool hasAccess(std::string_view path) const;

    // Opens and records access to a folder the user just chose and saves its bookmark; nothing outside
    // a sandbox. (The design's `register`, a reserved word in C++.)
    void registerFolder(std::string_view path);

    // At start-up: reopens the saved folders; entries that no longer resolve or open are dropped.
    void restoreBookmarks();

    // Canonical path to the folder whose access is open in this process.
    [[nodiscard]] const std::map<std::string, std::string>& activeURLs() const noexcept {
        return activeURLs_;
    }

private:
    std::unique_ptr<platform::SecurityScope> scope_;
    std::map<std::string, std::string> activeURLs_;
};

} // namespace sorvane
