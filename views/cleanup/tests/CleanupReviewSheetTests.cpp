// The review sheet over a real store and a real Trash in a temporary home: what it lists, removing an
// item, moving exactly the queue, closing without a move, and a blocking finding holding the move.

#include "Clicks.h"
#include "TrashContents.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QPointer>
#include <StoreTestSupport.h>
#include <sorvane/views/cleanup/CleanupReviewSheet.h>
#include <sorvane/views/cleanup/DeletionQueueModel.h>
#include <sorvane/views/cleanup/ReviewSheetRowDelegate.h>

namespace sorvane {
namespace {

using namespace testsupport;

class CleanupReviewSheetTests : public StoreFixture {
protected:
    void SetUp() override {
        items = TrashHome::instance().freshFolder(
            std::string{"sheet-"} + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        makeStore();
    }
    void TearDown() override { sheet.reset(); }

    void queueFile(const std::string& name, std::size_t bytes) {
        writeFile(items / name, std::string(bytes, 'x'));
        store->queueCleanupCandidate(CleanupCandidate{(items / name).string(), name, bytes, bytes,
                                                      FileCategory::other, NodeKind::file});
    }
    void openSheet() {
        sheet = std::make_unique<CleanupReviewSheet>(*store);
        sheet->show();
    }
    template <class T> T* child(const char* objectName) {
        return sheet->findChild<T*>(QLatin1String(objectName));
    }
    QListView* list() { return child<QListView>("reviewList"); }
    // Clicks the "Remove" of the row showing `path`.
    void clickRemove(const std::string& path) {
        auto* model = static_cast<DeletionQueueModel*>(list()->model());
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->item(row).path == path) {
                const QModelIndex index = model->index(row);
                const auto layout = ReviewSheetRowLayout::of(list()->visualRect(index), model->item(row));
                clickAt(list()->viewport(), layout.remove.center());
                return;
            }
        }
        ADD_FAILURE() << "no row shows " << path;
    }

    std::filesystem::path items;
    std::unique_ptr<CleanupReviewSheet> sheet;
};

TEST_F(CleanupReviewSheetTests, AnEmptyQueueShowsNoRowsAndCannotMove) {
    openSheet();
    EXPECT_EQ(sheet->size(), QSize(650, 480));
    EXPECT_EQ(list()->model()->rowCount(), 0);
    EXPECT_EQ(child<QLabel>("reviewSummary")->text(), "0 items \u00b7 Zero KB");
    EXPECT_EQ(child<QLabel>("reviewNote")->text(),
              "Files remain recoverable in the Trash. Review every selected path.");
    EXPECT_FALSE(child<QPushButton>("reviewMoveToTrash")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("reviewClose")->isEnabled());
    EXPECT_FALSE(child<QLabel>("reviewMessage")->isVisible());
}

TEST_F(CleanupReviewSheetTests, MovesExactlyWhatStaysQueuedAndStaysOpen) {
    queueFile("big.log", 3000);
    queueFile("dropped.log", 2000);
    queueFile("small.log", 1000);
    writeFile(items / "untouched.log", "keep");
    openSheet();
    ASSERT_EQ(list()->model()->rowCount(), 3);
    EXPECT_EQ(child<QLabel>("reviewSummary")->text(), "3 items \u00b7 6 KB");

    store->setDeletionQueueMessage("earlier");
    clickRemove((items / "dropped.log").string());
    ASSERT_EQ(list()->model()->rowCount(), 2);
    EXPECT_EQ(child<QLabel>("reviewSummary")->text(), "2 items \u00b7 4 KB");
    EXPECT_EQ(store->deletionQueueMessage(), "earlier"); // removing leaves the message as it was

    ASSERT_TRUE(spinUntil([&] { return !store->isLoadingDashboard(); })); // no refresh is under way
    SignalCounter refreshes{*store, &ScanStore::dashboardTaskChanged};
    click(child<QPushButton>("reviewMoveToTrash"));
    EXPECT_FALSE(child<QPushButton>("reviewMoveToTrash")->isEnabled()); // until the move's report is in
    EXPECT_EQ(refreshes.count, 0);                                      // the refresh follows the move
    ASSERT_TRUE(spinUntil([&] { return store->deletionQueueMessage() == "Moved 2 items to Trash."; }));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(list()->model()->rowCount(), 0);
    EXPECT_EQ(child<QLabel>("reviewSummary")->text(), "0 items \u00b7 Zero KB");
    EXPECT_EQ(child<QLabel>("reviewMessage")->text(), "Moved 2 items to Trash.");
    EXPECT_FALSE(child<QPushButton>("reviewMoveToTrash")->isEnabled());
    EXPECT_GE(refreshes.count, 1); // started once the move was in

    const auto trashed = trashedOriginals();
    EXPECT_TRUE(trashed.contains((items / "big.log").string()));
    EXPECT_TRUE(trashed.contains((items / "small.log").string()));
    EXPECT_FALSE(trashed.contains((items / "dropped.log").string()));
    EXPECT_FALSE(std::filesystem::exists(items / "big.log"));
    EXPECT_FALSE(std::filesystem::exists(items / "small.log"));
    EXPECT_TRUE(std::filesystem::exists(items / "dropped.log"));
    EXPECT_TRUE(std::filesystem::exists(items / "untouched.log"));
}

TEST_F(CleanupReviewSheetTests, ANameWithARightToLeftOverrideShowsItAndTheFileItNamesIsMoved) {
    const std::string name = "abc\u202EFDP.exe";
    queueFile(name, 1000);
    openSheet();
    ASSERT_EQ(list()->model()->rowCount(), 1);
    const QModelIndex row = list()->model()->index(0, 0);
    EXPECT_EQ(row.data(Qt::DisplayRole).toString(), QStringLiteral("abc<U+202E>FDP.exe"));
    EXPECT_EQ(row.data(Qt::AccessibleTextRole).toString(), QStringLiteral("abc<U+202E>FDP.exe"));

    click(child<QPushButton>("reviewMoveToTrash"));
    ASSERT_TRUE(spinUntil([&] { return store->deletionQueueMessage() == "Moved 1 item to Trash."; }));
    EXPECT_TRUE(trashedOriginals().contains((items / name).string()));
    EXPECT_FALSE(std::filesystem::exists(items / name));
}

TEST_F(CleanupReviewSheetTests, ClosingMovesNothing) {
    queueFile("kept.log", 100);
    const DeletionQueue before = store->deletionQueue();
    openSheet();
    click(child<QPushButton>("reviewClose"));
    EXPECT_FALSE(sheet->isVisible());
    spinFor(std::chrono::milliseconds{50});
    EXPECT_EQ(store->deletionQueue(), before);
    EXPECT_TRUE(std::filesystem::exists(items / "kept.log"));
}

TEST_F(CleanupReviewSheetTests, ABlockingFindingHoldsTheMoveUntilItsItemIsRemoved) {
    queueFile("present.log", 100);
    const std::string gone = (items / "gone.log").string(); // never written: missing on disk blocks
    store->queueCleanupCandidate(
        CleanupCandidate{gone, "gone.log", 50, 50, FileCategory::other, NodeKind::file});
    ASSERT_TRUE(store->deletionQueue().hasBlockingRisks());
    openSheet();
    EXPECT_FALSE(child<QPushButton>("reviewMoveToTrash")->isEnabled());
    clickRemove(gone);
    EXPECT_TRUE(child<QPushButton>("reviewMoveToTrash")->isEnabled());
}

TEST_F(CleanupReviewSheetTests, PresentOpensAWindowModalSheetThatDeletesItselfOnClose) {
    QWidget window;
    window.show();
    CleanupReviewSheet::present(*store, &window);
    auto* shown = window.findChild<CleanupReviewSheet*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(shown->isVisible());
    const QPointer<CleanupReviewSheet> watched{shown};
    click(shown->findChild<QPushButton*>(QStringLiteral("reviewClose")));
    EXPECT_TRUE(spinUntil([&] { return watched.isNull(); }));
}

} // namespace
} // namespace sorvane
