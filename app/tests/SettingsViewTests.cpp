#include "AppWindowFixture.h"
#include "ScreenReader.h"

#include <QAbstractButton>
#include <QTest>
#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <sorvane/app/AppCommands.h>
#include <sorvane/app/IgnoredPathList.h>
#include <sorvane/app/MainWindow.h>
#include <sorvane/app/SettingsView.h>
#include <sorvane/services/AppSettings.h>
#include <sorvane/views/kit/ElidedLabel.h>

namespace sorvane::testsupport {
namespace {

struct AddCase {
    const char* name;
    QStringList list;
    QString added;
    std::optional<QStringList> expected; // absent: nothing to store
};

TEST(IgnoredPathListTests, AddingKeepsTheListSortedAndFreeOfDuplicates) {
    const QString composed = QStringLiteral("/V/Caf\u00e9");
    const QString decomposed = QStringLiteral("/V/Cafe\u0301");
    const std::vector<AddCase> cases{
        {"first entry", {}, "/Volumes/Data", QStringList{"/Volumes/Data"}},
        {"a trailing slash is dropped", {}, "/Volumes/Media/Movies/", QStringList{"/Volumes/Media/Movies"}},
        {"sorted after the add",
         {"/Volumes/Data/c", "/Volumes/Data/a"},
         "/Volumes/Data/b",
         QStringList{"/Volumes/Data/a", "/Volumes/Data/b", "/Volumes/Data/c"}},
        {"case-sensitive, upper case first",
         {"/Volumes/Data/photos"},
         "/Volumes/Data/Photos",
         QStringList{"/Volumes/Data/Photos", "/Volumes/Data/photos"}},
        {"already listed", {"/a", "/b"}, "/b", std::nullopt},
        {"listed in another normalisation", {composed}, decomposed, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(IgnoredPathList::adding(testCase.list, testCase.added), testCase.expected);
    }
    EXPECT_EQ(IgnoredPathList::removing({"/c", "/a", "/c", "/b"}, "/c"), (QStringList{"/a", "/b"}));
}

class SettingsViewTests : public AppWindowFixture {
protected:
    [[nodiscard]] QString existingFolder(const std::string& name) const {
        std::filesystem::create_directories(folder / name);
        return QString::fromStdString((folder / name).string());
    }
    [[nodiscard]] static QStringList shownPaths(const SettingsView& view) {
        QStringList shown;
        for (const auto* row : view.findChildren<QWidget*>(QStringLiteral("ignoredPathRow"))) {
            if (row->isVisibleTo(&view)) {
                shown.push_back(row->findChild<ElidedLabel*>()->text());
            }
        }
        return shown;
    }
    [[nodiscard]] static bool showsEmptyText(const SettingsView& view) {
        const auto* empty = view.findChild<QLabel*>(QStringLiteral("noIgnoredFolders"));
        return empty != nullptr && empty->isVisibleTo(&view) &&
               empty->text() == QStringLiteral("No ignored folders");
    }
};

TEST_F(SettingsViewTests, IgnoredFoldersAreAddedThroughThePanelAndRemovedOneByOne) {
    const QString a = existingFolder("a");
    const QString b = existingFolder("b");
    const QString c = existingFolder("c");
    AppSettings::shared().setIgnoredPaths({c, a});
    SettingsView view{*picker};
    view.show();
    EXPECT_EQ(shownPaths(view), (QStringList{c, a})) << "a list stored elsewhere shows in its own order";

    picker->answers = {b.toStdString(), b.toStdString(), std::nullopt};
    view.findChild<QAbstractButton*>(QStringLiteral("addIgnoredFolder"))->click();
    ASSERT_EQ(picker->panels.size(), 1U);
    EXPECT_EQ(picker->panels[0].prompt, "Ignore");
    EXPECT_EQ(picker->panels[0].message, "Choose a folder to exclude from future disk scans.");
    EXPECT_EQ(AppSettings::ignoredPaths(), (QStringList{a, b, c}));
    EXPECT_EQ(shownPaths(view), (QStringList{a, b, c}));

    // The same folder again, then a cancelled panel: nothing is written.
    int writes = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&AppSettings::shared(), &AppSettings::ignoredPathsChanged, [&] { ++writes; });
    view.addIgnoredFolder();
    view.addIgnoredFolder();
    QObject::disconnect(counting);
    EXPECT_EQ(writes, 0);

    for (int left = 3; left > 0; --left) {
        auto removes = view.findChildren<QAbstractButton*>(QStringLiteral("removeIgnoredPath"));
        const auto first = std::find_if(removes.begin(), removes.end(),
                                        [&](QAbstractButton* button) { return button->isVisibleTo(&view); });
        ASSERT_NE(first, removes.end());
        (*first)->click();
        settle();
    }
    EXPECT_TRUE(AppSettings::ignoredPaths().isEmpty());
    EXPECT_TRUE(showsEmptyText(view));
    const QVariant stored =
        QSettings{QStringLiteral("Sorvane"), QStringLiteral("Sorvane")}.value("ignoredPaths");
    EXPECT_TRUE(stored.isValid()) << "an emptied list is stored, not removed";
}

// A folder of a drive that is not mounted now is shown and kept as stored through every add and remove.
TEST_F(SettingsViewTests, IgnoredFoldersOfAnAbsentDriveStayListed) {
    const QString absent = QStringLiteral("/media/usb/Movies");
    const QString b = existingFolder("b");
    const QString c = existingFolder("c");
    AppSettings::shared().setIgnoredPaths({c, absent});
    SettingsView view{*picker};
    view.show();
    EXPECT_EQ(shownPaths(view), (QStringList{c, absent}));

    picker->answers = {b.toStdString()};
    view.addIgnoredFolder();
    const QStringList added{absent, b, c};
    EXPECT_EQ(AppSettings::ignoredPaths(), added);
    EXPECT_EQ(shownPaths(view), added);

    view.hide();
    view.show();
    EXPECT_EQ(shownPaths(view), added) << "reloaded as stored";
    auto removes = view.findChildren<QAbstractButton*>(QStringLiteral("removeIgnoredPath"));
    const auto removeOfB = std::find_if(removes.begin(), removes.end(), [&](QAbstractButton* button) {
        return button->isVisibleTo(&view) && button->parentWidget()->findChild<ElidedLabel*>()->text() == b;
    });
    ASSERT_NE(removeOfB, removes.end());
    (*removeOfB)->click();
    settle();
    EXPECT_EQ(AppSettings::ignoredPaths(), (QStringList{absent, c}));
    EXPECT_EQ(shownPaths(view), (QStringList{absent, c}));
}

TEST_F(SettingsViewTests, ThemeNotificationsAndThresholdFollowTheSettings) {
    SettingsView view{*picker};
    view.show();
    EXPECT_TRUE(view.findChild<QAbstractButton*>(QStringLiteral("theme.system"))->isChecked());
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("lowDiskValue"))->text(), QStringLiteral("10 GB"));
    EXPECT_FALSE(QSettings(QStringLiteral("Sorvane"), QStringLiteral("Sorvane")).contains("appearance"))
        << "showing the default writes nothing";

    view.findChild<QAbstractButton*>(QStringLiteral("theme.light"))->click();
    EXPECT_EQ(AppSettings::appearance(), Appearance::light);
    EXPECT_GT(view.palette().color(QPalette::Window).lightnessF(), 0.5);
    // A screen reader's toggle action checks the segment without a click.
    toggleByScreenReader(*view.findChild<QAbstractButton*>(QStringLiteral("theme.dark")));
    EXPECT_EQ(AppSettings::appearance(), Appearance::dark);
    EXPECT_LT(view.palette().color(QPalette::Window).lightnessF(), 0.2);

    auto* toggle = view.findChild<QCheckBox*>(QStringLiteral("notificationsToggle"));
    EXPECT_TRUE(toggle->isChecked());
    toggle->click();
    EXPECT_FALSE(AppSettings::notificationsEnabled());
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("lowDiskRow"))->isEnabled());
    EXPECT_TRUE(toggle->isEnabled());

    auto* slider = view.findChild<QSlider*>(QStringLiteral("lowDiskSlider"));
    slider->setValue(37);
    EXPECT_EQ(slider->value(), 35);
    EXPECT_EQ(AppSettings::lowDiskThresholdGB(), 35);
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("lowDiskValue"))->text(), QStringLiteral("35 GB"));
}

TEST_F(SettingsViewTests, EscClosesTheWindow) {
    QPointer<SettingsView> view = new SettingsView{*picker};
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    view->findChild<QAbstractButton*>(QStringLiteral("theme.light"))->setFocus();
    QTest::keyClick(view->focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(view) << "closing the window deletes it";
}

TEST_F(SettingsViewTests, TheSettingsCommandOpensTheWindowAndOnboardingCanBeShownAgain) {
    makeStore();
    AppSettings::shared().setHasCompletedOnboarding(true);
    MainWindow window{*store, picker};
    ASSERT_TRUE(window.commands().settings()->isEnabled());
    window.commands().settings()->trigger();
    QPointer<SettingsView> settings = window.settingsWindow();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->size(), SettingsView::fixedSize);

    settings->findChild<QAbstractButton*>(QStringLiteral("showOnboardingAgain"))->click();
    EXPECT_FALSE(AppSettings::hasCompletedOnboarding());
    settle();
    EXPECT_FALSE(settings) << "closing the window deletes it";
}

} // namespace
} // namespace sorvane::testsupport
