#include "support/FakeScanner.h"
#include <sorvane/testsupport/ScopedEnvironment.h>

#include <QByteArray>
#include <QSettings>
#include <QVariantMap>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <sorvane/services/SecurityScopedAccessManager.h>

namespace sorvane {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Records what the manager opens and closes; bookmarks are "bookmark:" + path, and the test decides
// which of them resolve, go stale or are refused.
struct ScopeLog {
    std::vector<std::string> calls;
    std::set<std::string> refused;
    std::set<std::string> stale;
    std::map<std::string, std::string> movedTo; // bookmark path to the path it now resolves to
    bool bookmarksFail = false;
};

class RecordingScope final : public platform::SecurityScope {
public:
    explicit RecordingScope(ScopeLog& log)
        : log_(log) {}

    bool startAccessing(const std::string& path) override {
        log_.calls.push_back("start " + path);
        return !log_.refused.contains(path);
    }
    void stopAccessing(const std::string& path) override { log_.calls.push_back("stop " + path); }
    std::optional<std::string> bookmark(const std::string& path) override {
        return log_.bookmarksFail ? std::nullopt : std::optional{"bookmark:" + path};
    }
    std::optional<Resolved> resolve(const std::string& bookmark) override {
        if (!bookmark.starts_with("bookmark:")) {
            return std::nullopt;
        }
        std::string path = bookmark.substr(9);
        if (const auto moved = log_.movedTo.find(path); moved != log_.movedTo.end()) {
            path = moved->second;
        }
        return Resolved{path, log_.stale.contains(path)};
    }

private:
    ScopeLog& log_;
};

class SecurityScopedAccessManagerTest : public ::testing::Test {
protected:
    SecurityScopedAccessManagerTest() { environment.set("APP_SANDBOX_CONTAINER_ID", "org.sorvane"); }

    [[nodiscard]] std::unique_ptr<SecurityScopedAccessManager> makeManager() {
        return std::make_unique<SecurityScopedAccessManager>(std::make_unique<RecordingScope>(log));
    }

    static QSettings settings() { return QSettings{QStringLiteral("Sorvane"), QStringLiteral("Sorvane")}; }

    static std::map<std::string, std::string> stored() {
        std::map<std::string, std::string> entries;
        const QVariantMap map = settings().value("securityScopedFolderBookmarks").toMap();
        for (auto entry = map.begin(); entry != map.end(); ++entry) {
            entries.emplace(entry.key().toStdString(), entry.value().toByteArray().toStdString());
        }
        return entries;
    }

    static void store(const std::map<std::string, std::string>& entries) {
        QVariantMap map;
        for (const auto& [key, data] : entries) {
            map.insert(QString::fromStdString(key), QByteArray::fromStdString(data));
        }
        settings().setValue("securityScopedFolderBookmarks", map);
    }

    testsupport::SettingsFolder folder;
    testsupport::ScopedEnvironment environment;
    ScopeLog log;
    std::unique_ptr<SecurityScopedAccessManager> manager = makeManager();
};

TEST_F(SecurityScopedAccessManagerTest, OutsideTheSandboxEveryPathIsAccessibleAndNothingIsStored) {
    environment.set("APP_SANDBOX_CONTAINER_ID", nullptr);
    EXPECT_FALSE(SecurityScopedAccessManager::isSandboxed());
    store({{"/kept", "bookmark:/kept"}});
    manager->registerFolder("/Users/me/Work");
    manager->restoreBookmarks();
    EXPECT_TRUE(manager->hasAccess("/anything/at/all"));
    EXPECT_TRUE(log.calls.empty());
    EXPECT_THAT(stored(), ElementsAre(Pair("/kept", "bookmark:/kept")));

    environment.set("APP_SANDBOX_CONTAINER_ID", "");
    EXPECT_TRUE(SecurityScopedAccessManager::isSandboxed()) << "an empty value still means sandboxed";
}

TEST_F(SecurityScopedAccessManagerTest, AccessCoversTheFolderAndWhatLiesBelowIt) {
    manager->registerFolder("/Users/me/Work/");
    const std::vector<std::pair<std::string, bool>> cases{
        {"/Users/me/Work", true},
        {"/Users/me/Work/", true},
        {"/Users/me/Work/a/b.txt", true},
        {"/Users/me/Work/x/../y", true},
        {"/Users/me/Work/../Work/z", true},
        {"/Users/me/Workshop", false},
        {"/Users/me", false},
        {"/Users/me/Work/..", false},
        {"/", false},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(manager->hasAccess(path), expected) << path;
    }
    EXPECT_THAT(stored(), ElementsAre(Pair("/Users/me/Work", "bookmark:/Users/me/Work")));
}

TEST_F(SecurityScopedAccessManagerTest, TheRootFolderGrantsOnlyItself) {
    manager->registerFolder("/");
    EXPECT_TRUE(manager->hasAccess("/"));
    EXPECT_FALSE(manager->hasAccess("/Users"));
}

TEST_F(SecurityScopedAccessManagerTest, RegisteringAgainReplacesTheAccessAfterTheNewOneIsOpen) {
    manager->registerFolder("/Users/me/Work");
    manager->registerFolder("/Users/me/./Work");
    EXPECT_THAT(log.calls,
                ElementsAre("start /Users/me/Work", "start /Users/me/Work", "stop /Users/me/Work"));
    EXPECT_EQ(manager->activeURLs().size(), 1U);
    EXPECT_EQ(stored().size(), 1U);
}

TEST_F(SecurityScopedAccessManagerTest, RefusedAccessOrAFailedBookmark) {
    log.refused.insert("/refused");
    manager->registerFolder("/refused");
    EXPECT_FALSE(manager->hasAccess("/refused"));
    EXPECT_TRUE(stored().empty());

    log.bookmarksFail = true;
    manager->registerFolder("/this-run-only");
    EXPECT_TRUE(manager->hasAccess("/this-run-only/file"));
    EXPECT_TRUE(stored().empty());
}

TEST_F(SecurityScopedAccessManagerTest, RestoreReopensSurvivorsAndDropsTheRest) {
    log.refused.insert("/refused");
    log.stale.insert("/moved/new");
    log.movedTo["/moved/old"] = "/moved/new";
    store({{"/kept", "bookmark:/kept"},
           {"/gone", "unresolvable"},
           {"/refused", "bookmark:/refused"},
           {"/moved/old", "bookmark:/moved/old"}});
    manager->restoreBookmarks();
    EXPECT_THAT(stored(),
                ElementsAre(Pair("/kept", "bookmark:/kept"), Pair("/moved/new", "bookmark:/moved/new")));
    EXPECT_TRUE(manager->hasAccess("/kept/a"));
    EXPECT_TRUE(manager->hasAccess("/moved/new"));
    EXPECT_FALSE(manager->hasAccess("/refused"));

    manager.reset();
    EXPECT_THAT(log.calls, ::testing::IsSupersetOf({"stop /kept", "stop /moved/new"}));
}

TEST_F(SecurityScopedAccessManagerTest, AStaleBookmarkThatCannotBeRenewedIsKept) {
    log.stale.insert("/stale");
    log.bookmarksFail = true;
    store({{"/stale", "bookmark:/stale"}});
    manager->restoreBookmarks();
    EXPECT_TRUE(manager->hasAccess("/stale"));
    EXPECT_THAT(stored(), ElementsAre(Pair("/stale", "bookmark:/stale")));
}

TEST_F(SecurityScopedAccessManagerTest, AStoredValueOfAnotherShapeCountsAsEmpty) {
    settings().setValue("securityScopedFolderBookmarks", QVariantMap{{"/a", QString("not bytes")}});
    manager->restoreBookmarks();
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(settings().value("securityScopedFolderBookmarks").toMap().isEmpty());
    EXPECT_EQ(settings().value("securityScopedFolderBookmarks").typeId(), QMetaType::QVariantMap)
        << "an empty dictionary is written back";
}

// The platform's own scope on Linux: a bookmark is the path, and a folder that is gone does not resolve.
TEST(PathSecurityScope, ADeletedFolderIsDroppedAtTheNextLaunch) {
    testsupport::SettingsFolder folder;
    testsupport::ScopedEnvironment environment;
    environment.set("APP_SANDBOX_CONTAINER_ID", "org.sorvane");
    const auto kept = folder.root() / "kept";
    const auto deleted = folder.root() / "deleted";
    std::filesystem::create_directories(kept);
    std::filesystem::create_directories(deleted);
    {
        SecurityScopedAccessManager first;
        first.registerFolder(kept.string());
        first.registerFolder(deleted.string());
    }
    std::filesystem::remove(deleted);
    SecurityScopedAccessManager next;
    next.restoreBookmarks();
    EXPECT_TRUE(next.hasAccess(kept.string()));
    EXPECT_FALSE(next.hasAccess(deleted.string()));
    EXPECT_EQ(QSettings(QStringLiteral("Sorvane"), QStringLiteral("Sorvane"))
                  .value("securityScopedFolderBookmarks")
                  .toMap()
                  .keys(),
              QStringList{QString::fromStdString(kept.string())});
}

} // namespace
} // namespace sorvane
