// The Duplicates screen over a real store and the real finder on fixture trees in a temporary home:
// the search and its outcomes, the set list and detail acting on the store, the keeper policy, and the
// move of exactly the chosen copies into a real Trash.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QMouseEvent>
#include <QToolButton>
#include <PressAcross.h>
#include <StoreTestSupport.h>
#include <TrashHome.h>
#include <filesystem>
#include <functional>
#include <sorvane/core/Format.h>
#include <sorvane/testsupport/BytesOnDisk.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/WorkspaceHeader.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateSetDelegate.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateSetListModel.h>
#include <sorvane/views/old-large-and-duplicates/DuplicatesView.h>

namespace sorvane {
namespace {

using namespace testsupport;
namespace fs = std::filesystem;

class DuplicatesViewTests : public StoreFixture {
protected:
    void SetUp() override {
        items = TrashHome::instance().freshFolder(
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        trashedBefore = TrashHome::instance().trashedCount();
        makeStore();
        view = std::make_unique<DuplicatesView>(*store);
        view->resize(1200, 860);
        view->show();
    }
    void TearDown() override { view.reset(); }

    // Three sets: a photo three times (one under another name), a document twice, a song twice; and a
    // file without a copy. The largest set comes first.
    void writeSets() {
        writeFile(items / "IMG_1.JPG", std::string(30'000, 'p'));
        writeFile(items / "IMG_1 copy.JPG", std::string(30'000, 'p'));
        writeFile(items / "Backup" / "IMG_1.JPG", std::string(30'000, 'p'));
        writeFile(items / "report.pdf", std::string(20'000, 'r'));
        writeFile(items / "Backup" / "report.pdf", std::string(20'000, 'r'));
        writeFile(items / "song.mp3", std::string(5'000, 's'));
        writeFile(items / "Backup" / "song.mp3", std::string(5'000, 's'));
        writeFile(items / "unique.txt", std::string(9'000, 'u'));
    }
    // What the files at `relatives` take on disk, as the figures of what a move frees show it.
    [[nodiscard]] QString onDisk(std::initializer_list<const char*> relatives) const {
        std::uint64_t total = 0;
        for (const char* relative : relatives) {
            total += bytesOnDisk(items / relative);
        }
        return QString::fromStdString(formatByteCount(total));
    }
    // Searches `items` through "Choose folder…" and waits for the outcome.
    void search() {
        picker->answers.push_back(items.string());
        click(child<QAbstractButton>("chooseDuplicateFolder"));
        ASSERT_TRUE(spinUntil([&] { return !store->duplicateScanTask(); }));
        QCoreApplication::processEvents();
    }

    template <class T> T* child(const char* objectName) {
        return view->findChild<T*>(QLatin1String(objectName));
    }
    template <class T> T* named(const char* objectName, const QString& accessibleName) {
        for (T* found : view->findChildren<T*>(QLatin1String(objectName))) {
            if (found->accessibleName() == accessibleName && found->isVisibleTo(view.get())) {
                return found;
            }
        }
        return nullptr;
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
        ASSERT_TRUE(button->isEnabled());
        button->click();
        QCoreApplication::processEvents();
    }
    void clickRow(int row) {
        auto* list = child<QListView>("duplicateSetList");
        ASSERT_NE(list, nullptr);
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event{type,
                              QPointF{rect.center()},
                              list->viewport()->mapToGlobal(QPointF{rect.center()}),
                              Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier};
            QApplication::sendEvent(list->viewport(), &event);
        }
        QCoreApplication::processEvents();
    }
    QString detailName() { return child<ElidedLabel>("setName")->text(); }
    const DuplicateGroup& groupNamed(const std::string& name) {
        for (const auto& group : store->duplicateResult()->groups) {
            if (group.files.front().name() == name) {
                return group;
            }
        }
        throw std::runtime_error("no group " + name);
    }
    std::string keeperOf(const std::string& name) {
        for (const auto& file : groupNamed(name).files) {
            if (file.isKeeper) {
                return file.path;
            }
        }
        return {};
    }
    std::string path(const fs::path& relative) { return (items / relative).string(); }
    void confirmMove() {
        click(child<QAbstractButton>("moveToTrash"));
        auto* confirm = view->findChild<QPushButton*>(QStringLiteral("confirmMove"));
        ASSERT_NE(confirm, nullptr);
        confirm->click();
    }

    fs::path items;
    std::size_t trashedBefore = 0;
    std::unique_ptr<DuplicatesView> view;
};

TEST_F(DuplicatesViewTests, SearchShowsProgressAndCancelReturnsToTheStart) {
    EXPECT_EQ(view->findChild<WorkspaceHeader*>()->subtitle(),
              QStringLiteral("Verified by file content, not names"));
    EXPECT_EQ(text("startTitle"), QStringLiteral("Choose a location"));
    EXPECT_EQ(view->findChildren<QAbstractButton*>(QStringLiteral("presetTile")).size(), 6);
    EXPECT_FALSE(shown("cancelDuplicateScan"));

    duplicateFinder->gate.close();
    picker->answers.push_back(items.string());
    click(child<QAbstractButton>("chooseDuplicateFolder"));
    ASSERT_TRUE(spinUntil([&] { return duplicateFinder->gate.waiting() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown("duplicateSearching"));
    EXPECT_EQ(text("searchPhase"), QStringLiteral("Finding candidates\u2026"));
    EXPECT_EQ(text("searchCount"), QStringLiteral("1 file inspected"));
    EXPECT_FALSE(shown("hashProgress"));
    EXPECT_FALSE(child<QAbstractButton>("chooseDuplicateFolder")->isEnabled());
    EXPECT_FALSE(shown("duplicateCleanupBar"));

    click(child<QAbstractButton>("cancelDuplicateScan"));
    duplicateFinder->gate.open();
    EXPECT_TRUE(shown("duplicateStart"));
    EXPECT_EQ(text("startTitle"), QStringLiteral("Choose a location"));
    EXPECT_FALSE(shown("cancelDuplicateScan"));
    EXPECT_TRUE(child<QAbstractButton>("chooseDuplicateFolder")->isEnabled());
}

TEST_F(DuplicatesViewTests, FailureShowsTheStoresTextOverThePresets) {
    duplicateFinder->failure = "Could not read \u201C<b>x</b>\u201D.";
    search();
    EXPECT_TRUE(shown("duplicateStart"));
    EXPECT_EQ(text("startTitle"), QStringLiteral("Duplicate scan failed"));
    EXPECT_EQ(text("startMessage"), QStringLiteral("Could not read \u201C<b>x</b>\u201D."));
    EXPECT_EQ(child<QLabel>("startMessage")->textFormat(), Qt::PlainText);
}

TEST_F(DuplicatesViewTests, NoDuplicatesIgnoresAReportOfAnotherScreensMove) {
    writeFile(items / "a.txt", "one");
    writeFile(items / "b.txt", "two");
    store->setDeletionQueueMessage("Moved 4 items to Trash.");
    search();
    ASSERT_TRUE(shown("noDuplicates"));
    EXPECT_EQ(child<EmptyStateView>("noDuplicates")->title(), QStringLiteral("No duplicates found"));
    EXPECT_EQ(child<EmptyStateView>("noDuplicates")->description(),
              QStringLiteral("No byte-for-byte duplicates were found in this location."));
    EXPECT_FALSE(shown("duplicateCleanupBar"));
}

TEST_F(DuplicatesViewTests, ResultListsSetsAndChoosingARowSwitchesTheDetail) {
    writeSets();
    search();
    ASSERT_TRUE(shown("duplicateSets"));
    EXPECT_EQ(view->findChild<WorkspaceHeader*>()->subtitle().toStdString(),
              items.string() + " \u00B7 3 sets \u00B7 7 files \u00B7 verified by content (SHA-256)");
    auto* list = child<QListView>("duplicateSetList");
    ASSERT_EQ(list->model()->rowCount(), 3);
    const auto* rows = static_cast<const DuplicateSetListModel*>(list->model());
    EXPECT_TRUE(rows->isHighlighted(0));
    EXPECT_EQ(detailName(), QStringLiteral("IMG_1.JPG"));
    EXPECT_TRUE(shown("namesWarning"));
    EXPECT_EQ(text("setSubtitle"), QStringLiteral("3 identical copies \u00B7 30 KB each \u00B7 frees ") +
                                       onDisk({"IMG_1 copy.JPG", "Backup/IMG_1.JPG"}));
    const QString copies =
        onDisk({"IMG_1 copy.JPG", "Backup/IMG_1.JPG", "Backup/report.pdf", "Backup/song.mp3"});
    EXPECT_EQ(text("extraBytes"), copies);
    EXPECT_EQ(text("extraCopies"), QStringLiteral("4 copies across 3 sets"));
    EXPECT_EQ(text("cleanupSelected"),
              QStringLiteral("4 copies \u00B7 ") + copies + QStringLiteral(" selected"));
    EXPECT_EQ(child<QAbstractButton>("moveToTrash")->text(), QStringLiteral("Move 4 copies to Trash"));

    clickRow(1);
    EXPECT_EQ(view->selectedGroupID(), store->duplicateResult()->groups[1].id);
    EXPECT_TRUE(rows->isHighlighted(1));
    EXPECT_FALSE(rows->isHighlighted(0));
    EXPECT_EQ(detailName(), QStringLiteral("report.pdf"));
    EXPECT_FALSE(shown("namesWarning"));
    // One row per copy; the keeper has "✓ Keep" and no checkbox.
    EXPECT_EQ(view->findChildren<QWidget*>(QStringLiteral("copyRow")).size(), 2);
    int keepers = 0;
    for (auto* keep : view->findChildren<QAbstractButton*>(QStringLiteral("keepCopy"))) {
        keepers += keep->text() == QStringLiteral("\u2713 Keep") ? 1 : 0;
    }
    EXPECT_EQ(keepers, 1);
    EXPECT_EQ(view->findChildren<QCheckBox*>(QStringLiteral("trashCheckbox")).size(), 1);
}

TEST_F(DuplicatesViewTests, DetailControlsChangeTheStoresKeepersAndSelection) {
    writeSets();
    search();
    const std::string photo = path("IMG_1.JPG"), copyName = path("IMG_1 copy.JPG"),
                      backup = path("Backup/IMG_1.JPG");
    const std::string keeper = keeperOf("IMG_1.JPG");
    ASSERT_EQ(keeper, photo); // the best name carries no copy suffix, then the shortest path
    const auto box = [&](const std::string& name) {
        return named<QCheckBox>("trashCheckbox", "Trash " + QString::fromStdString(name));
    };

    // Unticking both copies skips the set; its freed bytes are struck through.
    ASSERT_NE(box("IMG_1 copy.JPG"), nullptr);
    click(box("IMG_1 copy.JPG"));
    EXPECT_FALSE(store->selectedDuplicatePaths().contains(copyName));
    EXPECT_EQ(child<QAbstractButton>("toggleSet")->text(), QStringLiteral("Skip this set"));
    click(box("IMG_1.JPG"));
    EXPECT_FALSE(store->selectedDuplicatePaths().contains(backup));
    EXPECT_EQ(child<QAbstractButton>("toggleSet")->text(), QStringLiteral("Include this set"));
    EXPECT_TRUE(static_cast<const DuplicateSetListModel*>(child<QListView>("duplicateSetList")->model())
                    ->isSkipped(0));
    EXPECT_EQ(text("cleanupSelected"), QStringLiteral("2 copies \u00B7 ") +
                                           onDisk({"Backup/report.pdf", "Backup/song.mp3"}) +
                                           QStringLiteral(" selected"));

    // Including the set ticks every copy but the keeper; skipping it unticks them all.
    click(child<QAbstractButton>("toggleSet"));
    EXPECT_TRUE(store->selectedDuplicatePaths().contains(copyName));
    EXPECT_TRUE(store->selectedDuplicatePaths().contains(backup));
    EXPECT_FALSE(store->selectedDuplicatePaths().contains(photo));
    EXPECT_TRUE(box("IMG_1 copy.JPG")->isChecked());
    click(child<QAbstractButton>("toggleSet"));
    EXPECT_FALSE(store->selectedDuplicatePaths().contains(copyName));
    EXPECT_FALSE(box("IMG_1 copy.JPG")->isChecked());

    // In a skipped set "Keep" only moves the keeper; once a copy is ticked it ticks the former keeper.
    click(named<QAbstractButton>("keepCopy", "Keep IMG_1 copy.JPG"));
    EXPECT_EQ(keeperOf("IMG_1.JPG"), copyName);
    EXPECT_FALSE(store->selectedDuplicatePaths().contains(photo));
    EXPECT_EQ(detailName(), QStringLiteral("IMG_1.JPG")); // the first file's name, not the keeper's
    click(box("IMG_1.JPG"));
    click(named<QAbstractButton>("keepCopy", "Keeping IMG_1 copy.JPG"));
    EXPECT_TRUE(store->selectedDuplicatePaths().contains(photo));
    EXPECT_TRUE(store->selectedDuplicatePaths().contains(backup));
    EXPECT_FALSE(store->selectedDuplicatePaths().contains(copyName));
}

TEST_F(DuplicatesViewTests, PolicyPickerRechoosesEveryKeeperAndKeepsSkippedSetsSkipped) {
    writeSets();
    search();
    click(child<QAbstractButton>("toggleSet")); // skip the photo set
    auto* shortest = named<QToolButton>("keeperPolicySegment", QStringLiteral("Shortest path"));
    click(shortest);
    EXPECT_EQ(store->duplicateSelectionPolicy(), DuplicateSelectionPolicy::shortestPath);
    EXPECT_TRUE(shortest->isChecked());
    EXPECT_EQ(text("policyExplanation"), QStringLiteral("Keeps the copy with the shortest full path."));
    EXPECT_EQ(keeperOf("IMG_1.JPG"), path("IMG_1.JPG"));
    EXPECT_EQ(keeperOf("report.pdf"), path("report.pdf"));
    EXPECT_EQ(store->selectedDuplicatePaths(),
              (std::unordered_set<std::string>{path("Backup/report.pdf"), path("Backup/song.mp3")}));
}

TEST_F(DuplicatesViewTests, ConfirmedMoveTrashesExactlyTheChosenCopies) {
    writeSets();
    search();
    // Keep the backup photo, leave the song set out, and cancel once before confirming.
    click(named<QAbstractButton>("keepCopy", "Keep IMG_1.JPG"));
    ASSERT_EQ(keeperOf("IMG_1.JPG"), path("Backup/IMG_1.JPG"));
    clickRow(2);
    click(child<QAbstractButton>("toggleSet"));
    click(child<QAbstractButton>("moveToTrash"));
    ASSERT_TRUE(view->showingTrashConfirmation());
    auto* box = view->findChild<QMessageBox*>(QStringLiteral("moveConfirmation"));
    EXPECT_EQ(box->text(), QStringLiteral("Move selected duplicates to Trash?"));
    EXPECT_EQ(box->informativeText(),
              QStringLiteral("One copy of each set stays. Removed copies remain recoverable in Trash."));
    view->findChild<QPushButton*>(QStringLiteral("confirmCancel"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(store->selectedDuplicatePaths().size(), 3U);
    EXPECT_TRUE(fs::exists(path("IMG_1.JPG")));

    // A report from another screen is not this screen's.
    store->setDeletionQueueMessage("Moved 9 items to Trash.");
    confirmMove();
    ASSERT_TRUE(spinUntil([&] { return TrashHome::instance().trashedCount() == trashedBefore + 3; }));
    ASSERT_TRUE(
        spinUntil([&] { return store->duplicateResult() && store->duplicateResult()->groups.size() == 1; }));
    for (const char* gone : {"IMG_1.JPG", "IMG_1 copy.JPG", "Backup/report.pdf"}) {
        EXPECT_FALSE(fs::exists(path(gone))) << gone;
    }
    for (const char* kept : {"Backup/IMG_1.JPG", "report.pdf", "song.mp3", "Backup/song.mp3", "unique.txt"}) {
        EXPECT_TRUE(fs::exists(path(kept))) << kept;
    }
    EXPECT_EQ(detailName(), QStringLiteral("song.mp3")); // the chosen set fell back to the first
    ASSERT_TRUE(
        spinUntil([&] { return text("cleanupCaption").toStdString() == *store->deletionQueueMessage(); }));

    // The last set goes too: the no-duplicates state shows this screen's report.
    click(child<QAbstractButton>("toggleSet"));
    confirmMove();
    ASSERT_TRUE(
        spinUntil([&] { return store->duplicateResult() && store->duplicateResult()->groups.empty(); }));
    ASSERT_TRUE(spinUntil([&] { return shown("noDuplicates"); }));
    EXPECT_EQ(child<EmptyStateView>("noDuplicates")->description().toStdString(),
              *store->deletionQueueMessage());
    EXPECT_TRUE(fs::exists(path("song.mp3")) != fs::exists(path("Backup/song.mp3")));

    // A new search finding nothing no longer shows the report of the move before it.
    search();
    ASSERT_TRUE(shown("noDuplicates"));
    EXPECT_EQ(child<EmptyStateView>("noDuplicates")->description(),
              QStringLiteral("No byte-for-byte duplicates were found in this location."));
}

// Edits of the sets' keepers, and moves that leave every set, redraw the list where it is; only a
// changed list of sets starts it over.
TEST_F(DuplicatesViewTests, TheSetListStartsOverOnlyWhenItsSetsChange) {
    writeSets();
    search();
    auto* list = child<QListView>("duplicateSetList");
    int resets = 0;
    QObject::connect(list->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    const auto moveAndWait = [&](std::size_t setsLeft) {
        const std::size_t trashed = TrashHome::instance().trashedCount();
        confirmMove();
        ASSERT_TRUE(spinUntil([&] { return TrashHome::instance().trashedCount() == trashed + 1; }));
        ASSERT_TRUE(spinUntil([&] {
            return store->duplicateResult() && store->duplicateResult()->groups.size() == setsLeft &&
                   store->selectedDuplicatePaths().empty();
        }));
    };
    struct Case {
        const char* what;
        std::function<void()> action;
        bool startsOver;
    };
    const std::vector<Case> cases{
        {"a keeper by hand", [&] { click(named<QAbstractButton>("keepCopy", "Keep IMG_1.JPG")); }, false},
        {"a policy",
         [&] { click(named<QToolButton>("keeperPolicySegment", QStringLiteral("Shortest path"))); }, false},
        {"a move of one photo copy of three",
         [&] {
             clickRow(1);
             click(child<QAbstractButton>("toggleSet"));
             clickRow(2);
             click(child<QAbstractButton>("toggleSet"));
             clickRow(0);
             click(view->findChild<QCheckBox*>(QStringLiteral("trashCheckbox")));
             moveAndWait(3);
         },
         false},
        {"a move of the report's copy",
         [&] {
             clickRow(1);
             click(child<QAbstractButton>("toggleSet"));
             moveAndWait(2);
         },
         true},
        {"a new search", [&] { search(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = resets;
        c.action();
        EXPECT_EQ(resets != before, c.startsOver);
        EXPECT_EQ(list->model()->rowCount(), static_cast<int>(store->duplicateResult()->groups.size()));
    }
}

TEST_F(DuplicatesViewTests, CopiesWithOtherNamesSayWhyTheyFreeNothing) {
    writeFile(items / "a.bin", std::string(4'000, 'a'));
    writeFile(items / "b.bin", std::string(4'000, 'a'));
    fs::create_hard_link(items / "b.bin", items / "z-link.bin");
    search();
    ASSERT_TRUE(shown("duplicateSets"));
    EXPECT_EQ(text("cleanupSelected"), QStringLiteral("1 copy \u00B7 Zero KB selected"));
    const auto names = view->findChildren<ElidedLabel*>(QStringLiteral("copyOtherNames"));
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(names.front()->text().contains(QStringLiteral("z-link.bin")));
}

// Two sparse disk images, one block written in 64 MiB: the set shows their size, while every figure
// of what moving the copy frees counts the one block it takes on disk.
TEST_F(DuplicatesViewTests, SparseCopiesFreeOnlyWhatTheyTakeOnDisk) {
    constexpr std::uint64_t claimed = std::uint64_t{64} << 20U;
    fs::create_directories(items / "Backup");
    for (const char* name : {"disk.img", "Backup/disk.img"}) {
        makeSparseFile(items / name, claimed, "boot");
    }
    ASSERT_LT(bytesOnDisk(items / "Backup/disk.img"), claimed / 100);
    search();
    ASSERT_TRUE(shown("duplicateSets"));
    ASSERT_EQ(keeperOf("disk.img"), path("disk.img"));
    const QString copy = onDisk({"Backup/disk.img"});
    EXPECT_EQ(text("setSubtitle"), QStringLiteral("2 identical copies \u00B7 ") +
                                       QString::fromStdString(formatByteCount(claimed)) +
                                       QStringLiteral(" each \u00B7 frees ") + copy);
    EXPECT_EQ(text("extraBytes"), copy);
    EXPECT_EQ(text("cleanupSelected"), QStringLiteral("1 copy \u00B7 ") + copy + QStringLiteral(" selected"));
}

TEST_F(DuplicatesViewTests, WhileAnotherScreensMoveRunsTheMoveButtonTakesNoPressAndItsReportStaysThere) {
    writeSets();
    search();
    auto queued = queuedNewFiles(items / "queued", 2000);
    // One queued file is gone by the move: the review's report names a failure.
    fs::remove(items / "queued" / "queued 0.log");
    store->setDeletionQueue(DeletionQueue{std::move(queued)});
    auto* move = child<QAbstractButton>("moveToTrash");
    ASSERT_TRUE(move->isEnabled());

    pressAcross(move, [&] {
        store->moveDeletionQueueToTrash();
        EXPECT_FALSE(move->isEnabled());
    });
    EXPECT_FALSE(view->showingTrashConfirmation());
    EXPECT_FALSE(shown("trashMoveProgress"));

    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(move->isEnabled());
    ASSERT_TRUE(store->deletionQueueMessage());
    EXPECT_EQ(store->deletionQueueMessage()->rfind("Moved 1999 items. Failed: queued 0.log", 0), 0U);
    EXPECT_EQ(text("cleanupCaption"),
              QStringLiteral("One copy of every set always stays. Removed copies go to Trash."));
}

TEST_F(DuplicatesViewTests, ALongFailureReportOfItsOwnMoveWrapsWithEveryWordShown) {
    writeSets();
    search();
    // Every copy changes after it was hashed: none moves, and the report names three of them.
    for (const auto& group : store->duplicateResult()->groups) {
        for (const auto& file : group.files) {
            writeFile(file.path, "rewritten after the search, so no longer the copy that was seen");
        }
    }
    view->resize(640, 860);
    confirmMove();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    ASSERT_TRUE(
        spinUntil([&] { return text("cleanupCaption").toStdString() == *store->deletionQueueMessage(); }));
    EXPECT_NE(text("cleanupCaption").indexOf(QStringLiteral("Failed: ")), -1);
    auto* caption = child<QLabel>("cleanupCaption");
    QCoreApplication::processEvents();
    EXPECT_GE(caption->height(), caption->heightForWidth(caption->width()));
    EXPECT_GE(caption->height(), 2 * caption->fontMetrics().lineSpacing());
    EXPECT_LE(caption->geometry().right(), child<QWidget>("duplicateCleanupBar")->width());
}

} // namespace
} // namespace sorvane
