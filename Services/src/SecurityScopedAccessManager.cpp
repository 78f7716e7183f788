#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <cstdlib>
#include <sorvane/core/Paths.h>
#include <sorvane/services/SecurityScopedAccessManager.h>
#include <sorvane/services/platform/UserDefaults.h>

namespace sorvane {
namespace {

using Bookmarks = std::map<std::string, std::string>;

QAnyStringView settingsKey() {
    return QAnyStringView{SecurityScopedAccessManager::defaultsKey.data(),
                          static_cast<qsizetype>(SecurityScopedAccessManager::defaultsKey.size())};
}

// Anything but a map of byte arrays counts as no bookmarks.
Bookmarks storedBookmarks() {
    const QVariant stored = platform::UserDefaults::value(settingsKey());
    if (stored.typeId() != QMetaType::QVariantMap) {
        return {};
    }
    Bookmarks bookmarks;
    const QVariantMap map = stored.toMap();
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        if (entry.value().typeId() != QMetaType::QByteArray) {
            return {};
        }
        bookmarks.emplace(entry.key().toStdString(), entry.value().toByteArray().toStdString());
    }
    return bookmarks;
}

void storeBookmarks(const Bookmarks& bookmarks) {
    QVariantMap map;
    for (const auto& [path, data] : bookmarks) {
        map.insert(QString::fromStdString(path), QByteArray::fromStdString(data));
    }
    platform::UserDefaults::setValue(settingsKey(), map);
}

} // namespace

SecurityScopedAccessManager::SecurityScopedAccessManager(std::unique_ptr<platform::SecurityScope> scope)
    : scope_(std::move(scope)) {}

SecurityScopedAccessManager::~SecurityScopedAccessManager() {
    for (const auto& [key, url] : activeURLs_) {
        scope_->stopAccessing(url);
    }
}

bool SecurityScopedAccessManager::isSandboxed() {
    return std::getenv("APP_SANDBOX_CONTAINER_ID") != nullptr;
}

std::string SecurityScopedAccessManager::canonicalPath(std::string_view path) {
    return paths::standardized(path);
}

bool SecurityScopedAccessManager::hasAccess(std::string_view path) const {
    if (!isSandboxed()) {
        return true;
    }
    const std::string canonical = canonicalPath(path);
    for (const auto& [key, url] : activeURLs_) {
        // "/" gives the prefix "//", so it grants access to itself alone.
        if (canonical == key || (canonical.size() > key.size() + 1 && canonical.starts_with(key) &&
                                 canonical[key.size()] == '/')) {
            return true;
        }
    }
    return false;
}

void SecurityScopedAccessManager::registerFolder(std::string_view path) {
    const std::string url = paths::standardized(path);
    if (!isSandboxed() || !scope_->startAccessing(url)) {
        return;
    }
    const std::string key = canonicalPath(url);
    if (const auto previous = activeURLs_.find(key); previous != activeURLs_.end()) {
        scope_->stopAccessing(previous->second); // only now: the folder is never without access
        previous->second = url;
    } else {
        activeURLs_.emplace(key, url);
    }
    const auto bookmark = scope_->bookmark(url);
    if (!bookmark) {
        return;
    }
    Bookmarks bookmarks = storedBookmarks();
    bookmarks[key] = *bookmark;
    storeBookmarks(bookmarks);
}

void SecurityScopedAccessManager::restoreBookmarks() {
    if (!isSandboxed()) {
        return;
    }
    Bookmarks surviving;
    for (const auto& [key, data] : storedBookmarks()) {
        const auto resolved = scope_->resolve(data);
        if (!resolved || !scope_->startAccessing(resolved->path)) {
            continue;
        }
        const std::string resolvedKey = canonicalPath(resolved->path);
        activeURLs_[resolvedKey] = resolved->path;
        const auto renewed = resolved->isStale ? scope_->bookmark(resolved->path) : std::nullopt;
        if (renewed) {
            surviving[resolvedKey] = *renewed;
        } else {
            surviving[key] = data;
        }
    }
    storeBookmarks(surviving);
}

} // namespace sorvane
