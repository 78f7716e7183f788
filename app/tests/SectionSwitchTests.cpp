#include "AppWindowFixture.h"

#include <QPointer>
#include <QSplitter>
#include <QToolBar>
#include <sorvane/app/AnalyzerWorkspace.h>
#include <sorvane/app/ContentView.h>
#include <sorvane/views/old-large-and-duplicates/OldLargeView.h>
#include <sorvane/views/analyzer/AnalyzerView.h>
#include <sorvane/views/old-large-and-duplicates/DuplicatesView.h>
#include <sorvane/views/browser/ScanResultsView.h>
#include <sorvane/views/kit/WorkspaceHeader.h>
#include <sorvane/views/overview/DashboardView.h>
#include <sorvane/views/overview/JunkView.h>
#include <sorvane/views/overview/SmartScanView.h>

namespace sorvane::testsupport {
namespace {

class SectionSwitchTests : public AppWindowFixture {
protected:
    // Shows the Trash section and returns its workspace.
    AnalyzerWorkspace* showTrash(ContentView& content) {
        store->setSection(AppSection::trash);
        settle();
        return qobject_cast<AnalyzerWorkspace*>(content.screen());
    }
};

TEST_F(SectionSwitchTests, EveryVisitBuildsTheSectionsScreenAnew) {
    makeStore();
    ContentView content{*store};
    QPointer<QWidget> overview = content.screen();
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->objectName(), QStringLiteral("screen.home"));

    store->setSection(AppSection::smartScan);
    settle();
    EXPECT_TRUE(overview.isNull());
    QPointer<QWidget> smartScan = content.screen();
    EXPECT_EQ(smartScan->objectName(), QStringLiteral("screen.smartScan"));

    store->setSection(AppSection::home);
    settle();
    EXPECT_TRUE(smartScan.isNull());
    EXPECT_EQ(content.screen()->objectName(), QStringLiteral("screen.home"));
}

TEST_F(SectionSwitchTests, EverySectionShowsAScreenWithItsTitle) {
    makeStore();
    ContentView content{*store};
    for (const AppSection section : allCases<AppSection>()) {
        store->setSection(section);
        settle();
        QWidget* screen = content.screen();
        ASSERT_NE(screen, nullptr) << rawValue(section);
        if (section == AppSection::trash || section == AppSection::downloads) {
            EXPECT_NE(qobject_cast<AnalyzerWorkspace*>(screen), nullptr);
            continue;
        }
        if (section == AppSection::home) {
            EXPECT_NE(qobject_cast<DashboardView*>(screen), nullptr);
            continue;
        }
        if (section == AppSection::smartScan) {
            ASSERT_NE(qobject_cast<SmartScanView*>(screen), nullptr);
            EXPECT_EQ(screen->findChild<WorkspaceHeader*>()->title(), QStringLiteral("Smart Scan"));
            continue;
        }
        if (section == AppSection::oldLarge) {
            EXPECT_NE(qobject_cast<OldLargeView*>(screen), nullptr);
            continue;
        }
        if (section == AppSection::junk) {
            ASSERT_NE(qobject_cast<JunkView*>(screen), nullptr);
            EXPECT_EQ(screen->findChild<WorkspaceHeader*>()->title(), QStringLiteral("Junk"));
            continue;
        }
        if (section == AppSection::analyzer) {
            EXPECT_NE(qobject_cast<AnalyzerView*>(screen), nullptr);
            continue;
        }
        if (section == AppSection::duplicates) {
            ASSERT_NE(qobject_cast<DuplicatesView*>(screen), nullptr);
            EXPECT_EQ(screen->findChild<WorkspaceHeader*>()->title(), QStringLiteral("Duplicates"));
            continue;
        }
        ADD_FAILURE() << "no screen expected for " << rawValue(section);
    }
    store->setSection(AppSection::oldLarge);
    settle();
    EXPECT_EQ(content.screen()->findChild<WorkspaceHeader*>()->title(), QStringLiteral("Old & Large"));
}

TEST_F(SectionSwitchTests, TrashAndDownloadsShareOneWorkspaceUntilAnotherSectionComesBetween) {
    makeStore();
    ContentView content{*store};
    content.resize(1440, 860);
    content.show();
    QPointer<AnalyzerWorkspace> workspace = showTrash(content);
    ASSERT_NE(workspace, nullptr);
    QSplitter* splitter = workspace->splitter();
    EXPECT_EQ(splitter->sizes().front(), AnalyzerWorkspace::sidebarDefaultWidth);
    EXPECT_EQ(splitter->widget(0)->minimumWidth(), 260);
    EXPECT_EQ(splitter->widget(0)->maximumWidth(), 360);
    splitter->setSizes({340, 1100});
    const auto* results = workspace->findChild<ScanResultsView*>(QStringLiteral("workspaceResults"));
    ASSERT_NE(results, nullptr);

    store->setSection(AppSection::downloads);
    settle();
    EXPECT_EQ(content.screen(), workspace.data());
    EXPECT_EQ(splitter->sizes().front(), 340);
    EXPECT_EQ(workspace->findChild<ScanResultsView*>(QStringLiteral("workspaceResults")), results);

    store->setSection(AppSection::junk);
    settle();
    EXPECT_TRUE(workspace.isNull());
    store->setSection(AppSection::downloads);
    settle();
    auto* fresh = qobject_cast<AnalyzerWorkspace*>(content.screen());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->splitter()->sizes().front(), AnalyzerWorkspace::sidebarDefaultWidth);
}

TEST_F(SectionSwitchTests, ASwitchFromAControlOfTheOldScreenDoesNotPullItAwayMidClick) {
    makeStore();
    ContentView content{*store};
    auto* workspace = showTrash(content);
    ASSERT_NE(workspace, nullptr);
    // The action's own handler is still running when the section changes under it.
    QObject::connect(workspace->chooseFolder(), &QAction::triggered, store.get(),
                     [this] { store->setSection(AppSection::home); });
    workspace->chooseFolder()->trigger();
    settle();
    EXPECT_EQ(content.screen()->objectName(), QStringLiteral("screen.home"));
}

TEST_F(SectionSwitchTests, WorkspaceToolbarSwapsPauseResumeAndCancelWithTheScan) {
    makeStore();
    ContentView content{*store};
    auto* workspace = showTrash(content);
    ASSERT_NE(workspace, nullptr);
    const QList<QAction*> actions = workspace->toolBar()->actions();
    ASSERT_EQ(actions.size(), 5);
    const QStringList texts{QStringLiteral("Refresh Volumes"), QStringLiteral("Choose Folder"),
                            QStringLiteral("Scan Home"), QStringLiteral("Pause"), QStringLiteral("Cancel")};
    for (int i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i]->text(), texts[i]);
        QWidget* button = workspace->toolBar()->widgetForAction(actions[i]);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->objectName().isEmpty());
        EXPECT_FALSE(button->accessibleName().isEmpty());
    }
    EXPECT_TRUE(workspace->refreshVolumes()->isEnabled());
    EXPECT_FALSE(workspace->pauseOrResume()->isVisible());
    EXPECT_FALSE(workspace->cancel()->isVisible());

    // A scan for the trash section keeps the workspace on screen.
    startHeldScan(AppSection::trash);
    ASSERT_EQ(content.screen(), workspace);
    for (QAction* starter : {workspace->refreshVolumes(), workspace->chooseFolder(), workspace->scanHome()}) {
        EXPECT_FALSE(starter->isEnabled()) << starter->text().toStdString();
    }
    EXPECT_TRUE(workspace->pauseOrResume()->isVisible());
    EXPECT_TRUE(workspace->cancel()->isVisible());
    EXPECT_EQ(workspace->pauseOrResume()->text(), QStringLiteral("Pause"));

    workspace->pauseOrResume()->trigger();
    EXPECT_TRUE(store->isPaused());
    EXPECT_EQ(scanner->pauses.load(), 1);
    EXPECT_EQ(workspace->pauseOrResume()->text(), QStringLiteral("Resume"));
    workspace->pauseOrResume()->trigger();
    EXPECT_FALSE(store->isPaused());
    EXPECT_EQ(scanner->resumes.load(), 1);
    EXPECT_EQ(workspace->pauseOrResume()->text(), QStringLiteral("Pause"));

    workspace->cancel()->trigger();
    EXPECT_EQ(store->state(), ScanStore::State::idle());
    EXPECT_FALSE(workspace->pauseOrResume()->isVisible());
    EXPECT_FALSE(workspace->cancel()->isVisible());
    EXPECT_TRUE(workspace->scanHome()->isEnabled());
}

} // namespace
} // namespace sorvane::testsupport
