#include "AppWindowFixture.h"

#include <QMenu>
#include <QMenuBar>
#include <sorvane/app/AppCommands.h>
#include <sorvane/app/MainWindow.h>

namespace sorvane::testsupport {
namespace {

class MenuCommandTests : public AppWindowFixture {
protected:
    [[nodiscard]] QMenu* menu(MainWindow& window, const char* name) {
        return window.menuBar()->findChild<QMenu*>(QLatin1String(name));
    }
    // The menu's items, separators left out.
    [[nodiscard]] static std::vector<QAction*> items(const QMenu* menu) {
        std::vector<QAction*> found;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                found.push_back(action);
            }
        }
        return found;
    }
};

TEST_F(MenuCommandTests, TheWindowIsSorvaneAtItsDefaultAndMinimumSizes) {
    makeStore();
    MainWindow window{*store};
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Sorvane"));
    EXPECT_EQ(window.size(), QSize(1440, 900));
    EXPECT_EQ(window.centralWidget()->minimumSize(), QSize(1100, 700));
    EXPECT_LT(window.palette().color(QPalette::Window).lightnessF(), 0.2);
}

TEST_F(MenuCommandTests, FileMenuItemsFollowTheScanState) {
    makeStore();
    MainWindow window{*store};
    QMenu* file = menu(window, "fileMenu");
    ASSERT_NE(file, nullptr);
    struct Item {
        QString text;
        QKeySequence shortcut;
    };
    const std::vector<Item> expected{
        {QStringLiteral("Choose Folder..."), QKeySequence{QStringLiteral("Ctrl+O")}},
        {QStringLiteral("Cancel Scan"), QKeySequence{QStringLiteral("Ctrl+.")}},
        {QStringLiteral("Settings..."), QKeySequence{QStringLiteral("Ctrl+,")}},
        {QStringLiteral("Quit"), QKeySequence{QStringLiteral("Ctrl+Q")}},
    };
    const auto shown = items(file);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shown[i]->text(), expected[i].text);
        EXPECT_EQ(shown[i]->shortcut(), expected[i].shortcut) << expected[i].text.toStdString();
        EXPECT_FALSE(shown[i]->objectName().isEmpty());
    }
    AppCommands& commands = window.commands();
    EXPECT_TRUE(commands.chooseFolder()->isEnabled());
    EXPECT_FALSE(commands.cancelScan()->isEnabled());

    startHeldScan();
    EXPECT_FALSE(commands.chooseFolder()->isEnabled());
    EXPECT_TRUE(commands.cancelScan()->isEnabled());
    // Disabled, the item does nothing: no panel is shown.
    commands.chooseFolder()->trigger();
    EXPECT_TRUE(picker->panels.empty());

    commands.cancelScan()->trigger();
    EXPECT_EQ(store->state(), ScanStore::State::idle());
    EXPECT_TRUE(commands.chooseFolder()->isEnabled());
    EXPECT_FALSE(commands.cancelScan()->isEnabled());
    commands.chooseFolder()->trigger();
    ASSERT_EQ(picker->panels.size(), 1U);
    EXPECT_EQ(picker->panels[0].prompt, "Scan");
}

TEST_F(MenuCommandTests, TheCommandsSwapBackWhenAScanEndsOnItsOwn) {
    makeStore();
    MainWindow window{*store};
    startHeldScan();
    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return store->state() == ScanStore::State::finished(); }));
    EXPECT_TRUE(window.commands().chooseFolder()->isEnabled());
    EXPECT_FALSE(window.commands().cancelScan()->isEnabled());
}

TEST_F(MenuCommandTests, GoMenuOffersTheSevenSectionsWithoutTheAnalyzer) {
    makeStore();
    MainWindow window{*store};
    QMenu* go = menu(window, "goMenu");
    ASSERT_NE(go, nullptr);
    const std::vector<std::tuple<QString, QKeySequence, AppSection>> expected{
        {QStringLiteral("Overview"), QKeySequence{QStringLiteral("Ctrl+1")}, AppSection::home},
        {QStringLiteral("Smart Scan"), QKeySequence{QStringLiteral("Ctrl+2")}, AppSection::smartScan},
        {QStringLiteral("Junk"), {}, AppSection::junk},
        {QStringLiteral("Trash"), {}, AppSection::trash},
        // "&&" shows as one "&", never as a mnemonic.
        {QStringLiteral("Old && Large"), {}, AppSection::oldLarge},
        {QStringLiteral("Downloads"), {}, AppSection::downloads},
        {QStringLiteral("Duplicates"), {}, AppSection::duplicates},
    };
    const auto shown = items(go);
    ASSERT_EQ(shown.size(), expected.size());
    startHeldScan(); // never disabled, also while scanning
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [text, shortcut, section] = expected[i];
        EXPECT_EQ(shown[i]->text(), text);
        EXPECT_EQ(shown[i]->shortcut(), shortcut);
        EXPECT_TRUE(shown[i]->icon().isNull());
        EXPECT_TRUE(shown[i]->isEnabled());
    }
    // Overview and Smart Scan only switch (their effects need no scan); the switch works mid-scan.
    shown[1]->trigger();
    EXPECT_EQ(store->section(), AppSection::smartScan);
    shown[0]->trigger();
    EXPECT_EQ(store->section(), AppSection::home);
    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
}

} // namespace
} // namespace sorvane::testsupport
