// The Old & Large screen over a real store holding a scan: its states, pickers, cards and their
// expansion, and the review that queues a group's files and moves them to a real Trash.

#include "ScreenReader.h"

#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <StoreTestSupport.h>
#include <TrashHome.h>
#include <chrono>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/WorkspaceBadge.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceHeader.h>
#include <sorvane/views/kit/WorkspaceLegend.h>
#include <sorvane/views/old-large-and-duplicates/OldFileGroupCard.h>
#include <sorvane/views/old-large-and-duplicates/OldLargeView.h>

namespace sorvane {
namespace {

using namespace testsupport;

constexpr std::uint64_t dayMs = 86'400'000;

std::uint64_t daysAgo(std::uint64_t days) {
    return millisecondsSince1970(std::chrono::system_clock::now()) - days * dayMs;
}

FileEntry entry(const std::string& path, std::uint64_t size, std::uint64_t mtimeMs) {
    FileEntry file;
    file.name = path.substr(path.rfind('/') + 1);
    file.path = path;
    file.size = size;
    file.allocated = size;
    file.mtimeMs = mtimeMs;
    return file;
}

// Under /t: a project of two files a year old, an application kept whole, a file from last month and
// one from three months ago.
ScanResult sampleScan(const std::string& root = "/t") {
    ScanResult scan;
    scan.targetPath = root;
    scan.scannedAt = daysAgo(1);
    scan.largestFiles = {
        entry(root + "/Projects/site/video.mov", 4'000'000, daysAgo(400)),
        entry(root + "/Apps/Tool.app/Contents/data.bin", 3'000'000, daysAgo(400)),
        entry(root + "/Projects/site/dump.sql", 2'000'000, daysAgo(200)),
        entry(root + "/Downloads/recent.iso", 9'000'000, daysAgo(30)),
        entry(root + "/Downloads/older.iso", 1'000'000, daysAgo(100)),
    };
    return scan;
}

class OldLargeViewTests : public StoreFixture {
protected:
    void SetUp() override {
        makeStore();
        view = std::make_unique<OldLargeView>(*store);
        view->resize(1200, 900);
        view->show();
    }
    void TearDown() override { view.reset(); }

    void show(std::optional<ScanResult> scan) {
        access().setResult(std::move(scan));
        settle();
    }
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    template <class T> T* child(const char* objectName) {
        return view->findChild<T*>(QLatin1String(objectName));
    }
    QString text(const char* objectName) {
        auto* label = child<QLabel>(objectName);
        return label != nullptr ? label->text() : QStringLiteral("<none>");
    }
    bool shown(const char* objectName) {
        auto* widget = child<QWidget>(objectName);
        return widget != nullptr && widget->isVisibleTo(view.get());
    }
    void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisibleTo(view.get()));
        button->click();
        settle();
    }
    QList<OldFileGroupCard*> cards() { return view->findChildren<OldFileGroupCard*>(); }
    OldFileGroupCard* card(const std::string& path) {
        for (OldFileGroupCard* found : cards()) {
            if (found->group().path == path) {
                return found;
            }
        }
        return nullptr;
    }
    std::vector<std::string> cardPaths() {
        std::vector<std::string> paths;
        for (OldFileGroupCard* found : cards()) {
            paths.push_back(found->group().path);
        }
        return paths;
    }
    template <class T> T* inCard(const std::string& path, const char* objectName) {
        OldFileGroupCard* found = card(path);
        return found != nullptr ? found->findChild<T*>(QLatin1String(objectName)) : nullptr;
    }
    std::vector<std::string> queuedPaths() {
        std::vector<std::string> paths;
        for (const auto& item : store->deletionQueue().items()) {
            paths.push_back(item.path);
        }
        return paths;
    }

    std::unique_ptr<OldLargeView> view;
};

TEST_F(OldLargeViewTests, WithoutAScanItOffersToScanAndKeepsThePickers) {
    EXPECT_EQ(view->findChild<WorkspaceHeader*>()->subtitle(), "Uses your saved scan");
    ASSERT_TRUE(shown("noScanLoaded"));
    EXPECT_EQ(child<EmptyStateView>("noScanLoaded")->title(), "No scan loaded");
    EXPECT_FALSE(shown("oldLargeSummary"));
    EXPECT_EQ(child<WorkspaceButton>("scanHome")->emphasis(), ButtonEmphasis::secondary);
    EXPECT_EQ(child<WorkspaceButton>("scanFolder")->emphasis(), ButtonEmphasis::primary);
    click(child<QToolButton>("age.365"));
    EXPECT_EQ(view->minimumAgeDays(), 365);

    // The folder panel is the store's: cancelled, it starts nothing.
    click(child<QPushButton>("scanFolder"));
    EXPECT_EQ(picker->panels.size(), 1U);
    EXPECT_FALSE(store->scanTask());

    show(sampleScan());
    EXPECT_FALSE(shown("noScanLoaded"));
    EXPECT_TRUE(shown("oldLargeSummary"));
}

TEST_F(OldLargeViewTests, TheSummaryAndCardsFollowTheAgeAndTheGrouping) {
    show(sampleScan());
    EXPECT_TRUE(view->findChild<WorkspaceHeader*>()->subtitle().startsWith("From the scan of /t \u00B7 "));
    EXPECT_TRUE(child<QToolButton>("age.180")->isChecked());
    EXPECT_TRUE(child<QToolButton>("grouping.byProject")->isChecked());
    EXPECT_EQ(text("untouchedFor"), "Untouched for 6+ months");
    EXPECT_EQ(text("oldBytes"), "9 MB");
    EXPECT_EQ(text("oldCounts"), "3 large files in 2 apps and projects");
    EXPECT_EQ(child<WorkspaceLegend>("reviewLegend")->value(), "6 MB");
    EXPECT_EQ(child<WorkspaceLegend>("keepLegend")->value(), "3 MB");
    EXPECT_EQ(cardPaths(), (std::vector<std::string>{"/t/Projects", "/t/Apps/Tool.app"}));
    EXPECT_EQ(text("footerLine"), "Showing 3 old files from the scan\u2019s 5 largest files.");

    struct Case {
        const char* picker;
        std::vector<std::string> cards;
        const char* untouched;
        const char* footer;
        bool byScreenReader = false; // its toggle action rather than a click
    };
    const Case cases[] = {
        {"age.90",
         {"/t/Projects", "/t/Apps/Tool.app", "/t/Downloads"},
         "Untouched for 3+ months",
         "Showing 4 old files from the scan\u2019s 5 largest files."},
        {"grouping.byFile",
         {"/t/Projects/site/video.mov", "/t/Apps/Tool.app/Contents/data.bin", "/t/Projects/site/dump.sql",
          "/t/Downloads/older.iso"},
         "Untouched for 3+ months",
         "Showing 4 old files from the scan\u2019s 5 largest files.",
         true},
        {"age.365",
         {"/t/Projects/site/video.mov", "/t/Apps/Tool.app/Contents/data.bin"},
         "Untouched for 1 year",
         "Showing 2 old files from the scan\u2019s 5 largest files."},
    };
    for (const Case& c : cases) {
        if (c.byScreenReader) {
            toggleByScreenReader(*child<QToolButton>(c.picker));
        } else {
            click(child<QToolButton>(c.picker));
        }
        EXPECT_EQ(cardPaths(), c.cards) << c.picker;
        EXPECT_EQ(text("untouchedFor"), c.untouched) << c.picker;
        EXPECT_EQ(text("footerLine"), c.footer) << c.picker;
    }
    // A file inside an application is still kept when every file is its own group.
    EXPECT_EQ(inCard<WorkspaceBadge>("/t/Apps/Tool.app/Contents/data.bin", "groupVerdict")->title(), "Keep");
    EXPECT_EQ(inCard<QLabel>("/t/Projects/site/video.mov", "groupFileCount")->text(), "1");
}

TEST_F(OldLargeViewTests, AScanWithoutOldFilesSaysSoBelowTheFooter) {
    ScanResult scan = sampleScan();
    scan.largestFiles = {entry("/t/new.bin", 5, daysAgo(1)), entry("/t/undated.bin", 5, 0)};
    show(scan);
    EXPECT_EQ(text("oldBytes"), "Zero KB");
    EXPECT_EQ(text("oldCounts"), "0 large files in 0 apps and projects");
    EXPECT_TRUE(cards().empty());
    EXPECT_TRUE(shown("oldLargeColumns"));
    EXPECT_TRUE(shown("oldLargeFooter"));
    EXPECT_EQ(text("footerLine"), "Showing 0 old files from the scan\u2019s 2 largest files.");
    ASSERT_TRUE(shown("noMatchingOldFiles"));
    EXPECT_EQ(child<EmptyStateView>("noMatchingOldFiles")->title(), "No matching old files");
}

TEST_F(OldLargeViewTests, ACardExpandsToEveryFileAndStaysExpandedAcrossAges) {
    show(sampleScan());
    auto* chevron = inCard<QToolButton>("/t/Projects", "expandGroup");
    ASSERT_NE(chevron, nullptr);
    EXPECT_EQ(chevron->accessibleName(), "Expand Projects");
    EXPECT_EQ(inCard<QWidget>("/t/Projects", "groupFiles"), nullptr);
    click(chevron);
    EXPECT_EQ(view->expandedGroups(), std::set<std::string>{"/t/Projects"});
    ASSERT_NE(inCard<QWidget>("/t/Projects", "groupFiles"), nullptr);
    EXPECT_EQ(card("/t/Projects")->findChildren<QWidget*>("fileRow").size(), 2);
    EXPECT_EQ(inCard<QToolButton>("/t/Projects", "expandGroup")->accessibleName(), "Expand Projects");
    EXPECT_EQ(inCard<QLabel>("/t/Projects", "groupNote")->text(),
              "Review the app or project as a whole. Removing individual dependencies can break it.");
    EXPECT_EQ(inCard<QPushButton>("/t/Projects", "showGroup")->accessibleName(), "Show in File Manager");

    click(child<QToolButton>("age.365"));
    EXPECT_EQ(card("/t/Projects")->findChildren<QWidget*>("fileRow").size(), 1);
    click(child<QToolButton>("grouping.byFile"));
    EXPECT_EQ(view->findChildren<QWidget*>("groupFiles").size(), 0);
    click(child<QToolButton>("grouping.byProject"));
    click(inCard<QToolButton>("/t/Projects", "expandGroup"));
    EXPECT_TRUE(view->expandedGroups().empty());
    EXPECT_EQ(inCard<QWidget>("/t/Projects", "groupFiles"), nullptr);
}

TEST_F(OldLargeViewTests, ALongListBuildsItsCardsAsItIsScrolled) {
    ScanResult scan = sampleScan();
    scan.largestFiles.clear();
    for (std::uint64_t i = 0; i < 100; ++i) {
        scan.largestFiles.push_back(entry("/t/P/file" + std::to_string(i), 1000 - i, daysAgo(400)));
    }
    show(scan);
    click(child<QToolButton>("grouping.byFile"));
    const auto built = cards().size();
    EXPECT_GE(built, 10);
    EXPECT_LT(built, 100);
    EXPECT_EQ(text("oldCounts"), "100 large files in 100 apps and projects");
    QScrollBar* bar = child<QScrollArea>("oldLargeResult")->verticalScrollBar();
    for (int turn = 0; turn < 10 && cards().size() < 100; ++turn) {
        bar->setValue(bar->maximum());
        settle();
    }
    ASSERT_EQ(cards().size(), 100);
    // In the groups' order, the smallest last and the footer after it.
    auto* list = child<QWidget>("oldLargeGroups");
    auto* last = qobject_cast<OldFileGroupCard*>(list->layout()->itemAt(99)->widget());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->group().path, "/t/P/file99");
}

TEST_F(OldLargeViewTests, AKeptGroupOffersNoReview) {
    show(sampleScan());
    const std::string app = "/t/Apps/Tool.app";
    EXPECT_EQ(inCard<WorkspaceBadge>(app, "groupVerdict")->title(), "Keep");
    EXPECT_EQ(inCard<QLabel>(app, "leaveAsIs")->text(), "Leave as is");
    EXPECT_EQ(inCard<QPushButton>(app, "reviewFiles"), nullptr);
    click(inCard<QToolButton>(app, "expandGroup"));
    EXPECT_EQ(inCard<QLabel>(app, "groupNote")->text(),
              "Bundled app or photo data \u2014 leave these files in place.");
    EXPECT_EQ(inCard<WorkspaceBadge>("/t/Projects", "groupVerdict")->title(), "Your call");
}

TEST_F(OldLargeViewTests, ReviewQueuesTheGroupAndTheSheetMovesExactlyThoseFilesToTheTrash) {
    const auto& trash = TrashHome::instance();
    const auto root = trash.freshFolder("old-large-view");
    ScanResult scan = sampleScan(root.string());
    // Real files as the scan read them: their sizes (sparse) and modification times.
    for (const FileEntry& file : scan.largestFiles) {
        writeFile(file.path, "");
        std::filesystem::resize_file(file.path, file.size);
        std::filesystem::last_write_time(
            file.path, std::chrono::file_clock::from_sys(
                           std::chrono::system_clock::time_point{std::chrono::milliseconds{file.mtimeMs}}));
    }
    show(scan);
    const std::string project = (root / "Projects").string();
    const std::vector<std::string> projectFiles{scan.largestFiles[0].path, scan.largestFiles[2].path};
    int requests = 0;
    QObject::connect(view.get(), &OldLargeView::reviewRequested, [&] { ++requests; });
    store->setDeletionQueueMessage("Moved 1 item to Trash.");

    const auto listingsBefore = running->listingThreads().size();
    click(inCard<QPushButton>(project, "reviewFiles"));
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(view->showingCleanup());
    // The group is checked as one batch off the GUI thread: one listing of the running programs.
    ASSERT_TRUE(spinUntil([&] { return queuedPaths() == projectFiles; }));
    const auto listings = running->listingThreads();
    ASSERT_EQ(listings.size(), listingsBefore + 1);
    EXPECT_NE(listings.back(), std::this_thread::get_id());
    EXPECT_EQ(store->deletionQueueMessage(), std::nullopt);
    view->reviewDismissed();
    EXPECT_FALSE(view->showingCleanup());

    // Again: nothing new is queued, and the sheet is asked for again.
    click(inCard<QPushButton>(project, "reviewFiles"));
    EXPECT_EQ(requests, 2);
    ASSERT_TRUE(spinUntil([&] { return running->listingThreads().size() == listingsBefore + 2; }));
    spinFor(std::chrono::milliseconds{20});
    EXPECT_EQ(queuedPaths(), projectFiles);

    const std::size_t trashedBefore = trash.trashedCount();
    store->moveDeletionQueueToTrash();
    ASSERT_TRUE(spinUntil([&] { return trash.trashedCount() == trashedBefore + 2; }));
    ASSERT_TRUE(spinUntil([&] { return store->deletionQueue().items().empty(); }));
    for (const FileEntry& file : scan.largestFiles) {
        const bool queued = file.path == projectFiles[0] || file.path == projectFiles[1];
        EXPECT_EQ(std::filesystem::exists(file.path), !queued) << file.path;
    }

    // What moved left the scan's lists at once: the project's card is gone, the others stay.
    EXPECT_EQ(card(project), nullptr);
    EXPECT_NE(card((root / "Apps" / "Tool.app").string()), nullptr);
}

TEST_F(OldLargeViewTests, OpenAllResultsSwitchesToTheAnalyzerWithTheSameScan) {
    show(sampleScan("/media/disk"));
    store->setSection(AppSection::oldLarge);
    click(child<QPushButton>("openAllResults"));
    EXPECT_EQ(store->section(), AppSection::analyzer);
    ASSERT_TRUE(store->result());
    EXPECT_EQ(store->result()->targetPath, "/media/disk");
}

} // namespace
} // namespace sorvane
