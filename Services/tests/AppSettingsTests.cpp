#include "support/FakeScanner.h"
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <sorvane/services/AppSettings.h>

namespace sorvane {
namespace {

using testsupport::SettingsFolder;

class AppSettingsTest : public ::testing::Test {
protected:
    [[nodiscard]] std::filesystem::path settingsFile() const {
        return settings.root() / "settings" / "Sorvane" / "Sorvane.conf";
    }
    // Makes the next read come from the settings file itself, as in a later run of the application,
    // not from what this process wrote.
    void reloadFromFile() {
        QSettings{QStringLiteral("Sorvane"), QStringLiteral("Sorvane")}.sync();
        const std::string written = testsupport::readFile(settingsFile().string());
        storeFile("");
        storeFile(written);
    }
    void storeFile(const std::string& text) {
        std::filesystem::create_directories(settingsFile().parent_path());
        testfolders::writeText(settingsFile(), text);
        QSettings{QStringLiteral("Sorvane"), QStringLiteral("Sorvane")}.sync();
    }
    [[nodiscard]] std::string existingFolder(const std::string& name) const {
        std::filesystem::create_directories(settings.root() / name);
        return (settings.root() / name).string();
    }

    SettingsFolder settings;
};

TEST_F(AppSettingsTest, AbsentKeysReadAsTheirDefaults) {
    EXPECT_EQ(AppSettings::appearance(), Appearance::system);
    EXPECT_TRUE(AppSettings::notificationsEnabled());
    EXPECT_EQ(AppSettings::lowDiskThresholdGB(), 10);
    EXPECT_FALSE(AppSettings::hasCompletedOnboarding());
    EXPECT_TRUE(AppSettings::ignoredPaths().isEmpty());
}

TEST_F(AppSettingsTest, WhatIsWrittenReadsBackAsTheSameTypeFromTheFile) {
    AppSettings& shared = AppSettings::shared();
    const QString one = QString::fromStdString(existingFolder("one"));
    const QString two = QString::fromStdString(existingFolder("two"));
    for (const Appearance appearance : allCases<Appearance>()) {
        shared.setAppearance(appearance);
        reloadFromFile();
        EXPECT_EQ(AppSettings::appearance(), appearance) << rawValue(appearance);
    }
    for (const bool flag : {false, true}) {
        shared.setNotificationsEnabled(flag);
        shared.setHasCompletedOnboarding(flag);
        reloadFromFile();
        EXPECT_EQ(AppSettings::notificationsEnabled(), flag);
        EXPECT_EQ(AppSettings::hasCompletedOnboarding(), flag);
    }
    for (const double threshold : {5.0, 35.0, 7.5, 0.0}) {
        shared.setLowDiskThresholdGB(threshold);
        reloadFromFile();
        EXPECT_EQ(AppSettings::lowDiskThresholdGB(), threshold);
    }
    // A list of one path stays a list; an empty list stays empty.
    for (const QStringList& paths : {QStringList{one}, QStringList{two, one}, QStringList{}}) {
        shared.setIgnoredPaths(paths);
        reloadFromFile();
        EXPECT_EQ(AppSettings::ignoredPaths(), paths) << paths.join(',').toStdString();
    }
}

TEST_F(AppSettingsTest, EachWriteAnnouncesItsKey) {
    AppSettings& shared = AppSettings::shared();
    const std::vector<std::pair<std::function<void()>, void (AppSettings::*)()>> writes{
        {[&] { shared.setAppearance(Appearance::dark); }, &AppSettings::appearanceChanged},
        {[&] { shared.setNotificationsEnabled(false); }, &AppSettings::notificationsEnabledChanged},
        {[&] { shared.setLowDiskThresholdGB(20); }, &AppSettings::lowDiskThresholdGBChanged},
        {[&] { shared.setHasCompletedOnboarding(true); }, &AppSettings::hasCompletedOnboardingChanged},
        {[&] { shared.setIgnoredPaths({}); }, &AppSettings::ignoredPathsChanged},
    };
    for (const auto& [write, signal] : writes) {
        int announced = 0;
        const QMetaObject::Connection connection = QObject::connect(&shared, signal, [&] { ++announced; });
        write();
        QObject::disconnect(connection);
        EXPECT_EQ(announced, 1);
    }
}

struct BadValueCase {
    const char* name;
    std::string line; // the stored "key=value" line
};

TEST_F(AppSettingsTest, BadStoredValuesReadAsTheDefaults) {
    const std::vector<BadValueCase> cases{
        {"unknown appearance", "appearance=sepia"},
        {"appearance of another type", "appearance=@Rect(1 2 3 4)"},
        {"flag that is no flag", "notificationsEnabled=maybe\nhasCompletedOnboarding=yes"},
        {"flag as a number", "notificationsEnabled=0\nhasCompletedOnboarding=1"},
        {"negative threshold", "lowDiskThresholdGB=-5"},
        {"threshold that is no number", "lowDiskThresholdGB=lots"},
        {"threshold not finite", "lowDiskThresholdGB=inf"},
        {"threshold of another type", "lowDiskThresholdGB=@Size(3 4)"},
        {"a list of another type", "ignoredPaths=@Rect(1 2 3 4)"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        storeFile("[General]\n" + testCase.line + "\n");
        EXPECT_EQ(AppSettings::appearance(), Appearance::system);
        EXPECT_TRUE(AppSettings::notificationsEnabled());
        EXPECT_EQ(AppSettings::lowDiskThresholdGB(), 10);
        EXPECT_FALSE(AppSettings::hasCompletedOnboarding());
        EXPECT_TRUE(AppSettings::ignoredPaths().isEmpty());
    }
}

struct StoredListCase {
    const char* name;
    QStringList stored;
};

// Whatever stands at each path now, the list reads back as it was stored and survives the next write
// of another setting: a drive that is not mounted today has its folder back tomorrow.
TEST_F(AppSettingsTest, IgnoredPathsReadBackExactlyAsStoredWhateverIsOnDisk) {
    const QString existing = QString::fromStdString(existingFolder("kept"));
    testfolders::writeText(settings.root() / "plain file", "");
    const QString file = QString::fromStdString((settings.root() / "plain file").string());
    const std::vector<StoredListCase> cases{
        {"a folder of a drive that is not mounted", {"/media/usb/Movies"}},
        {"absent between existing ones, in stored order", {existing, "/media/usb/Movies", "/mnt/nas/a"}},
        {"a file, a relative path and a duplicate", {file, "relative/folder", existing, existing}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        AppSettings::shared().setIgnoredPaths(testCase.stored);
        reloadFromFile();
        EXPECT_EQ(AppSettings::ignoredPaths(), testCase.stored);
        AppSettings::shared().setLowDiskThresholdGB(25);
        reloadFromFile();
        EXPECT_EQ(AppSettings::ignoredPaths(), testCase.stored);
        EXPECT_EQ(AppSettings::lowDiskThresholdGB(), 25);
    }
}

struct ModeCase {
    const char* name;
    bool earlierFile; // a settings file already there, as an earlier version left it (0644)
};

TEST_F(AppSettingsTest, TheSettingsFileIsPrivateToItsOwner) {
    namespace fs = std::filesystem;
    const std::vector<ModeCase> cases{{"the first write", false}, {"a file left readable by all", true}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fs::remove_all(settings.root() / "settings");
        QSettings{QStringLiteral("Sorvane"), QStringLiteral("Sorvane")}.sync();
        if (testCase.earlierFile) {
            storeFile("[General]\nappearance=dark\n");
            fs::permissions(settingsFile(), fs::perms{0644});
        }
        const mode_t previous = ::umask(022); // the usual mask, which leaves new files readable by all
        AppSettings::shared().setNotificationsEnabled(false);
        ::umask(previous);
        QSettings{QStringLiteral("Sorvane"), QStringLiteral("Sorvane")}.sync();
        EXPECT_EQ(fs::status(settingsFile()).permissions(), fs::perms{0600});
        if (!testCase.earlierFile) {
            EXPECT_EQ(fs::status(settingsFile().parent_path()).permissions(), fs::perms{0700});
            EXPECT_EQ(fs::status(settingsFile().parent_path().parent_path()).permissions(), fs::perms{0700});
        }
        reloadFromFile();
        EXPECT_FALSE(AppSettings::notificationsEnabled());
        EXPECT_EQ(AppSettings::appearance(), testCase.earlierFile ? Appearance::dark : Appearance::system)
            << "the other settings are kept";
    }
}

} // namespace
} // namespace sorvane
