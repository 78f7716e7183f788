// The Smart Scan screen over a real store with the fake walk: the run and its states, the cards and
// their checkboxes, the cleanup bar and the move to a real Trash in a temporary home.

#include "SmartScanSamples.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <PressAcross.h>
#include <StoreTestSupport.h>
#include <TrashHome.h>
#include <sorvane/core/Paths.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/WorkspaceHeader.h>
#include <sorvane/views/overview/SmartScanModel.h>
#include <sorvane/views/overview/SmartScanView.h>

namespace sorvane {
namespace {

using namespace testsupport;

// Seven cache items of 1 MB each, and two installers of 1 GB.
SmartScanResult sampleResult() {
    SmartScanCategory caches = smartCategory("userCaches", true, {});
    for (int i = 1; i <= 7; ++i) {
        caches.items.push_back(smartItem("/c/item" + std::to_string(i), 1'000'000));
    }
    return SmartScanResult{
        {caches, smartCategory("installers", false,
                               {smartItem("/d/a.deb", 1'000'000'000), smartItem("/d/b.deb", 1'000'000'000)})},
        {}};
}

class SmartScanViewTests : public StoreFixture {
protected:
    void SetUp() override {
        volumes->volumes = {volume("Root", "/", VolumeFileSystem::unknown, 100'000'000'000, 40'000'000'000)};
        makeStore();
        view = std::make_unique<SmartScanView>(*store);
        view->resize(1100, 900);
        view->show();
    }
    void TearDown() override { view.reset(); }

    template <class T> T* child(const char* objectName) {
        return view->findChild<T*>(QLatin1String(objectName));
    }
    template <class T> T* named(const char* objectName, const QString& accessibleName) {
        for (T* found : view->findChildren<T*>(QLatin1String(objectName))) {
            if (found->accessibleName() == accessibleName) {
                return found;
            }
        }
        return nullptr;
    }
    QString text(const char* objectName) {
        auto* label = child<QLabel>(objectName);
        return label != nullptr ? label->text() : QStringLiteral("<none>");
    }
    void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        button->click();
    }
    // Runs a Smart Scan to its end from the header button.
    void runToResult(SmartScanResult found) {
        tallisk->enqueueSmartScan({}, std::move(found));
        click(child<QPushButton>("startScan"));
        ASSERT_TRUE(spinUntil([&] { return !store->smartScanTask(); }));
    }
    [[nodiscard]] int shownItemRows() {
        int rows = 0;
        for (auto* box : view->findChildren<QCheckBox*>(QStringLiteral("itemCheckbox"))) {
            rows += box->isVisibleTo(view.get()) ? 1 : 0;
        }
        return rows;
    }

    std::unique_ptr<SmartScanView> view;
};

TEST_F(SmartScanViewTests, ARunGoesFromTheStartPanelThroughItsProgressToTheResult) {
    EXPECT_EQ(child<EmptyStateView>("emptyState")->title(), "One scan, clear recommendations");
    EXPECT_EQ(child<QPushButton>("startScan")->text(), "Start scan");
    EXPECT_FALSE(child<QWidget>("smartScanCleanupBar")->isVisible());

    tallisk->smartScanGate.close();
    tallisk->enqueueSmartScan({SmartScanProgress{"Logs", 2, 6}}, sampleResult());
    click(child<QPushButton>("startSmartScan"));
    ASSERT_TRUE(spinUntil([&] { return text("progressTitle") == QStringLiteral("Checking Logs\u2026"); }));
    EXPECT_EQ(text("progressCount"), "2 of 6 categories");
    EXPECT_EQ(child<QProgressBar>("smartScanProgressBar")->value(), 2);
    EXPECT_TRUE(child<QPushButton>("cancelSmartScan")->isVisible());
    EXPECT_FALSE(child<QPushButton>("startScan")->isVisible());

    tallisk->smartScanGate.open();
    ASSERT_TRUE(spinUntil([&] { return !store->smartScanTask(); }));
    EXPECT_TRUE(child<QWidget>("smartScanResult")->isVisible());
    EXPECT_TRUE(view->findChild<WorkspaceHeader*>()->subtitle().startsWith("Scanned "));
    EXPECT_EQ(child<QPushButton>("startScan")->text(), "Scan again");
    EXPECT_TRUE(child<QWidget>("safeGroup")->isVisible());
    EXPECT_TRUE(child<QWidget>("reviewGroup")->isVisible());
    // The safe items are preselected: 7 MB of the 60 GB used, on a disk with 40 GB free.
    EXPECT_EQ(text("summarySelectedSize"), "7 MB");
    EXPECT_EQ(text("summaryCategoryCount"), "1 of 2 categories selected");
    EXPECT_EQ(text("summaryFreeNow"), "40 GB");
    EXPECT_EQ(text("summaryFreeAfter"), "40.01 GB");
    EXPECT_EQ(text("cleanupSelected"), "7 MB selected");
    EXPECT_EQ(text("cleanupCaption"), "Moved to Trash \u2014 restore anytime before you empty it");
    EXPECT_EQ(child<QPushButton>("moveToTrash")->text(), "Move 7 MB to Trash");
}

// A sparse disk image claims 21.47 GB and takes nothing on disk: its row and its card say its size, the
// figures of what the move frees say what it takes.
TEST_F(SmartScanViewTests, TheFreedFiguresCountBytesOnDiskAndTheSizesStay) {
    runToResult(SmartScanResult{{smartCategory("userCaches", true,
                                               {smartItem("/c/ubuntu.iso", 21'474'836'480, 0),
                                                smartItem("/c/thumbnails", 3'000'000, 2'000'000)})},
                                {}});
    EXPECT_EQ(store->selectedSmartItems().size(), 2U);
    std::vector<QString> sizes;
    for (const auto* size : view->findChildren<QLabel*>(QStringLiteral("itemSize"))) {
        sizes.push_back(size->text());
    }
    EXPECT_EQ(sizes, (std::vector<QString>{"21.47 GB", "3 MB"}));
    EXPECT_EQ(text("categorySize"), "21.48 GB");
    EXPECT_EQ(text("summarySelectedSize"), "2 MB");
    EXPECT_EQ(text("cleanupSelected"), "2 MB selected");
    EXPECT_EQ(text("summaryFreeAfter"), "40 GB");
}

TEST_F(SmartScanViewTests, CancelAndFailureReturnToTheStartPanel) {
    tallisk->smartScanGate.close();
    tallisk->enqueueSmartScan({}, sampleResult());
    click(child<QPushButton>("startScan"));
    ASSERT_TRUE(spinUntil([&] { return tallisk->smartScanGate.waiting() == 1; }));
    click(child<QPushButton>("cancelSmartScan"));
    EXPECT_EQ(child<EmptyStateView>("emptyState")->title(), "One scan, clear recommendations");
    EXPECT_EQ(child<QPushButton>("startScan")->text(), "Start scan");
    tallisk->smartScanGate.open();

    tallisk->enqueueSmartScan({}, std::string{"The disk went away."});
    click(child<QPushButton>("startScan"));
    ASSERT_TRUE(spinUntil([&] { return store->smartScanError().has_value(); }));
    EXPECT_EQ(child<EmptyStateView>("emptyState")->title(), "Smart Scan failed");
    EXPECT_EQ(child<EmptyStateView>("emptyState")->description(), "The disk went away.");
}

TEST_F(SmartScanViewTests, AResultWithNothingFoundSaysTheComputerIsClean) {
    runToResult(SmartScanResult{});
    EXPECT_EQ(child<EmptyStateView>("alreadyClean")->title(), "Your computer is already clean");
    EXPECT_FALSE(child<QWidget>("safeGroup")->isVisible());
    EXPECT_FALSE(child<QWidget>("reviewGroup")->isVisible());
    EXPECT_EQ(text("summaryCategoryCount"), "0 of 0 categories selected");
    EXPECT_TRUE(child<QWidget>("smartScanCleanupBar")->isVisible());
    EXPECT_FALSE(child<QPushButton>("moveToTrash")->isEnabled());
}

TEST_F(SmartScanViewTests, CardsOpenListAllTheirItemsAndEditTheSelection) {
    runToResult(sampleResult());
    // The user caches card opens first, with five rows and a footer for the other two.
    EXPECT_EQ(shownItemRows(), 5);
    EXPECT_EQ(text("hiddenCount"), "2 more items");
    click(child<QPushButton>("showAllItems"));
    auto* list = child<QAbstractItemView>("allItemsList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 7);
    EXPECT_EQ(child<QPushButton>("showAllItems")->text(), "Show fewer");
    EXPECT_EQ(text("hiddenCount"), "2 more items");
    // Unticking the seventh item in the full list deselects it and the card's own box.
    list->model()->setData(list->model()->index(6, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_FALSE(store->selectedSmartItems().contains("/c/item7"));
    EXPECT_EQ(list->model()->index(6, 0).data(Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_FALSE(named<QCheckBox>("categoryCheckbox", "Select userCaches label")->isChecked());
    click(child<QPushButton>("showAllItems"));
    EXPECT_EQ(shownItemRows(), 5);

    // A row's box asks the store to toggle its item.
    auto* first = named<QCheckBox>("itemCheckbox", "Select item1");
    first->click();
    EXPECT_FALSE(store->selectedSmartItems().contains("/c/item1"));
    EXPECT_FALSE(named<QCheckBox>("itemCheckbox", "Select item1")->isChecked());
    EXPECT_EQ(text("cleanupSelected"), "5 MB selected");

    // The select-all box takes in every item, also those beyond the first five.
    named<QCheckBox>("categoryCheckbox", "Select userCaches label")->click();
    EXPECT_EQ(store->selectedSmartItems().size(), 7U);
    // A collapsed review card selects its items too, and the figures follow.
    named<QCheckBox>("categoryCheckbox", "Select installers label")->click();
    EXPECT_EQ(store->selectedSmartItems().size(), 9U);
    EXPECT_EQ(text("summaryCategoryCount"), "2 of 2 categories selected");
    EXPECT_EQ(text("summarySelectedSize"), "2.01 GB");

    // Collapsing the caches card hides its rows; its state is the screen's.
    click(named<QAbstractButton>("expandCategory", "Expand userCaches label"));
    EXPECT_EQ(shownItemRows(), 0);
    EXPECT_FALSE(view->expandedCategories().contains("userCaches"));
}

TEST_F(SmartScanViewTests, TheBarResetsAndClearsAndTheBoxesDoNotEchoTheStore) {
    runToResult(sampleResult());
    named<QCheckBox>("categoryCheckbox", "Select installers label")->click();
    SignalCounter changes{*store, &ScanStore::selectedSmartItemsChanged};
    click(child<QPushButton>("deselectAll"));
    EXPECT_TRUE(store->selectedSmartItems().empty());
    EXPECT_FALSE(child<QPushButton>("moveToTrash")->isEnabled());
    // The redraw after the store's change set every box off without asking the store for anything.
    EXPECT_EQ(changes.count, 1);
    EXPECT_FALSE(named<QCheckBox>("itemCheckbox", "Select item1")->isChecked());

    named<QCheckBox>("itemCheckbox", "Select item2")->click();
    EXPECT_TRUE(child<QPushButton>("moveToTrash")->isEnabled());
    named<QCheckBox>("categoryCheckbox", "Select installers label")->click();
    click(child<QPushButton>("selectAllSafe"));
    EXPECT_EQ(store->selectedSmartItems(), SmartScanModel::safeSelection(store->smartScanResult()));
    EXPECT_TRUE(named<QCheckBox>("categoryCheckbox", "Select userCaches label")->isChecked());
    EXPECT_FALSE(named<QCheckBox>("categoryCheckbox", "Select installers label")->isChecked());
}

TEST_F(SmartScanViewTests, TheConfirmedMoveTrashesExactlyTheSelectionAndRunsAgain) {
    const auto& trash = TrashHome::instance();
    const auto items = trash.freshFolder("smart-scan-view");
    writeFile(items / "keep.bin", std::string(2000, 'k'));
    writeFile(items / "drop.bin", std::string(3000, 'd'));
    const SmartScanResult found{{smartCategory("userCaches", true,
                                               {smartItem((items / "drop.bin").string(), 3000),
                                                smartItem((items / "keep.bin").string(), 2000)})},
                                {}};
    runToResult(found);
    named<QCheckBox>("itemCheckbox", "Select keep.bin")->click();
    const std::size_t trashedBefore = trash.trashedCount();

    click(child<QPushButton>("moveToTrash"));
    auto* confirmation = view->findChild<QMessageBox*>(QStringLiteral("moveConfirmation"));
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(view->showingTrashConfirmation());
    EXPECT_EQ(confirmation->text(), "Move selected items to Trash?");
    EXPECT_EQ(confirmation->informativeText(), "3 KB will be moved to the Trash and can be restored there.");
    click(view->findChild<QPushButton*>(QStringLiteral("confirmCancel")));
    ASSERT_TRUE(spinUntil([&] { return !view->showingTrashConfirmation(); }));
    EXPECT_TRUE(std::filesystem::exists(items / "drop.bin"));

    tallisk->smartScanGate.close();
    tallisk->enqueueSmartScan({}, SmartScanResult{});
    click(child<QPushButton>("moveToTrash"));
    click(view->findChild<QPushButton*>(QStringLiteral("confirmMove")));
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    EXPECT_FALSE(std::filesystem::exists(items / "drop.bin"));
    EXPECT_TRUE(std::filesystem::exists(items / "keep.bin"));
    EXPECT_EQ(trash.trashedCount(), trashedBefore + 1);
    EXPECT_EQ(store->deletionQueueMessage(), "Moved 1 item to Trash.");
    // The store starts the next run at once; its result's bar shows the report.
    EXPECT_TRUE(child<QWidget>("smartScanProgress")->isVisible());
    tallisk->smartScanGate.open();
    ASSERT_TRUE(spinUntil([&] { return !store->smartScanTask(); }));
    EXPECT_EQ(text("cleanupCaption"), "Moved 1 item to Trash.");
}

// Real files in the test's Trash home, listed as a Smart Scan category of safe items.
SmartScanResult realCaches(const std::filesystem::path& folder, int count) {
    SmartScanCategory caches = smartCategory("userCaches", true, {});
    for (int i = 0; i < count; ++i) {
        const auto path = folder / ("cache " + std::to_string(i) + ".bin");
        writeFile(path, "c");
        caches.items.push_back(smartItem(path.string(), 1));
    }
    return SmartScanResult{{caches}, {}};
}

TEST_F(SmartScanViewTests, WhileAnotherScreensMoveRunsTheMoveButtonTakesNoPressAndShowsNoOtherReport) {
    runToResult(sampleResult());
    store->setDeletionQueue(
        DeletionQueue{queuedNewFiles(TrashHome::instance().freshFolder("smart-scan-view-busy"), 2000)});
    auto* move = child<QPushButton>("moveToTrash");
    ASSERT_TRUE(move->isEnabled());

    // The move starts between the press and the release: the release confirms nothing.
    pressAcross(move, [&] {
        store->moveDeletionQueueToTrash();
        EXPECT_FALSE(move->isEnabled());
    });
    EXPECT_FALSE(view->showingTrashConfirmation());
    // Another screen's move: no progress of it here.
    EXPECT_FALSE(child<QLabel>("trashMoveProgress")->isVisible());
    EXPECT_FALSE(child<QPushButton>("cancelTrashMove")->isVisible());

    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    EXPECT_TRUE(move->isEnabled());
    EXPECT_EQ(store->deletionQueueMessage(), "Moved 2000 items to Trash.");
    EXPECT_EQ(text("cleanupCaption"), "Moved to Trash \u2014 restore anytime before you empty it");
}

TEST_F(SmartScanViewTests, ItsOwnMoveShowsItsProgressAndCancelStopsItAfterTheCurrentItem) {
    const auto folder = TrashHome::instance().freshFolder("smart-scan-view-cancel");
    runToResult(realCaches(folder, 2000));
    tallisk->smartScanGate.close();
    tallisk->enqueueSmartScan({}, SmartScanResult{});
    click(child<QPushButton>("moveToTrash"));
    click(view->findChild<QPushButton*>(QStringLiteral("confirmMove")));

    EXPECT_FALSE(child<QPushButton>("moveToTrash")->isEnabled());
    EXPECT_TRUE(child<QLabel>("trashMoveProgress")->isVisible());
    EXPECT_EQ(text("trashMoveProgress"), "Moving 1 of 2000\u2026");
    auto* cancel = child<QPushButton>("cancelTrashMove");
    ASSERT_TRUE(cancel->isVisible());
    QTest::mousePress(cancel, Qt::LeftButton, {}, cancel->rect().center());
    QTest::mouseRelease(cancel, Qt::LeftButton, {}, cancel->rect().center());
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));

    std::size_t left = 0;
    for (const auto& entry : std::filesystem::directory_iterator{folder}) {
        left += entry.is_regular_file() ? 1U : 0U;
    }
    EXPECT_GT(left, 0U) << "the move ran to its end";
    const std::size_t moved = 2000 - left;
    tallisk->smartScanGate.open();
    ASSERT_TRUE(spinUntil([&] { return !store->smartScanTask(); }));
    EXPECT_EQ(text("cleanupCaption").toStdString(),
              "Moved " + std::to_string(moved) + (moved == 1 ? " item" : " items") + " to Trash.");
    EXPECT_FALSE(child<QLabel>("trashMoveProgress")->isVisible());
}

TEST_F(SmartScanViewTests, RevealHandsThePlatformTheStoredPathOfANameThatIsNotUtf8) {
    std::vector<std::string> revealed;
    view =
        std::make_unique<SmartScanView>(*store, [&](const std::string& path) { revealed.push_back(path); });
    view->resize(1100, 900);
    view->show();
    const std::vector<std::string> raw{"/c/caf\xe9 \xff.bin", "/c/plain name.bin"};
    runToResult(SmartScanResult{
        {smartCategory("userCaches", true, {smartItem(raw[0], 1), smartItem(raw[1], 1)})}, {}});

    const auto reveals = view->findChildren<QToolButton*>(QStringLiteral("revealItem"));
    ASSERT_EQ(reveals.size(), 2);
    for (auto* reveal : reveals) {
        QTest::mouseClick(reveal, Qt::LeftButton);
    }
    ASSERT_EQ(revealed.size(), 2U);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        EXPECT_EQ(paths::unescapedPath(revealed[i]), raw[i]);
        EXPECT_EQ(revealed[i], paths::escapedPath(raw[i]));
    }
}

} // namespace
} // namespace sorvane
