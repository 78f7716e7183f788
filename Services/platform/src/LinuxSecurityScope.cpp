// Linux has no security scope: access is always open, and a bookmark is the folder's path.
#include <filesystem>
#include <sorvane/services/platform/SecurityScope.h>

namespace sorvane::platform {
namespace {

class PathSecurityScope final : public SecurityScope {
public:
    bool startAccessing(const std::string&) override { return true; }
    void stopAccessing(const std::string&) override {}
    std::optional<std::string> bookmark(const std::string& path) override { return path; }
    std::optional<Resolved> resolve(const std::string& bookmark) override {
        std::error_code error;
        if (bookmark.empty() || !std::filesystem::is_directory(bookmark, error)) {
            return std::nullopt;
        }
        return Resolved{bookmark, false};
    }
};

} // namespace

std::unique_ptr<SecurityScope> SecurityScope::platformDefault() {
    return std::make_unique<PathSecurityScope>();
}

} // namespace sorvane::platform
