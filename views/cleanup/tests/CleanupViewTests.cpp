// The cleanup view over a real store, the real cleanup engine over a fixture tree and a real Trash in
// a temporary home: the figures, queueing from recommendations, removing, the confirmation, the move,
// and a blocking finding holding the move.

#include "Clicks.h"
#include "TrashContents.h"

#include <QCheckBox>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <StoreTestSupport.h>
#include <sorvane/core/CleanupEngine.h>
#include <sorvane/core/Format.h>
#include <sorvane/core/UniqueFd.h>
#include <sorvane/views/cleanup/CleanupModel.h>
#include <sorvane/views/cleanup/CleanupView.h>
#include <sorvane/views/cleanup/DeletionQueueModel.h>
#include <sorvane/views/cleanup/QueueRowDelegate.h>
#include <sorvane/views/cleanup/RecommendationListModel.h>
#include <sorvane/views/cleanup/RecommendationRowDelegate.h>
#include <sorvane/views/kit/EmptyStateView.h>

namespace sorvane {
namespace {

using namespace testsupport;

class CleanupViewTests : public StoreFixture {
protected:
    void SetUp() override {
        folder = TrashHome::instance().freshFolder(
            std::string{"view-"} + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        makeStore();
        view = std::make_unique<CleanupView>(*store);
        view->resize(900, 1400);
        view->show();
    }
    void TearDown() override { view.reset(); }

    // Downloads with seven archives and a note, a log elsewhere, and a file no rule takes; the
    // recommendations are the real engine's over the tree of these files.
    std::vector<CleanupRecommendation> fixtureRecommendations() {
        std::vector<TreeNode> downloads;
        for (int i = 1; i <= 7; ++i) {
            const auto path = folder / "Downloads" / ("archive" + std::to_string(i) + ".zip");
            writeFile(path, std::string(static_cast<std::size_t>(i) * 100, 'z'));
            downloads.push_back(file(path.string(), static_cast<std::uint64_t>(i) * 100));
        }
        writeFile(folder / "Downloads" / "notes.txt", "notes");
        downloads.push_back(file((folder / "Downloads" / "notes.txt").string(), 5));
        writeFile(folder / "app" / "run.log", "log");
        writeFile(folder / "keep.txt", "keep");
        const TreeNode root =
            dir(folder.string(),
                {dir((folder / "Downloads").string(), std::move(downloads)),
                 dir((folder / "app").string(), {file((folder / "app" / "run.log").string(), 3)}),
                 file((folder / "keep.txt").string(), 4)});
        const CleanupEngine engine{CleanupRule::defaults(), CleanupRule::developerDefaults()};
        // The rules must see the fixture's own folders, not the temporary folder holding them.
        EXPECT_TRUE(engine.recommendations(dir(folder.string(), {}), DeveloperRules::excluded).empty())
            << folder << " is itself taken by a cleanup rule";
        return engine.recommendations(root, DeveloperRules::excluded);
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
        return widget != nullptr && widget->isVisible();
    }
    int rowOf(CleanupRuleID rule) {
        const auto& shownRecommendations = view->recommendations();
        for (std::size_t i = 0; i < shownRecommendations.size(); ++i) {
            if (shownRecommendations[i].id() == rule) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "no recommendation for " << rawValue(rule);
        return 0;
    }
    RecommendationRowLayout recommendationLayout(int row) {
        auto* list = child<QListView>("recommendationList");
        return RecommendationRowLayout::of(list->visualRect(list->model()->index(row, 0)),
                                           view->recommendations().at(static_cast<std::size_t>(row)));
    }
    void clickInRecommendations(QPoint point) {
        clickAt(child<QListView>("recommendationList")->viewport(), point);
    }
    void clickRemove(const std::string& path) {
        auto* list = child<QListView>("queueList");
        const auto* model = static_cast<const DeletionQueueModel*>(list->model());
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->item(row).path == path) {
                const auto layout = QueueRowLayout::of(list->visualRect(model->index(row)), model->item(row));
                clickAt(list->viewport(), layout.remove.center());
                return;
            }
        }
        ADD_FAILURE() << "no queue row shows " << path;
    }
    QMessageBox* confirmation() { return view->findChild<QMessageBox*>(QStringLiteral("moveConfirmation")); }

    std::filesystem::path folder;
    std::unique_ptr<CleanupView> view;
};

TEST_F(CleanupViewTests, NoRecommendationsShowZeroFiguresAndThePlaceholder) {
    EXPECT_EQ(text("potentialSpace"), "Zero KB");
    EXPECT_EQ(text("recommendationCount"), "0");
    EXPECT_EQ(text("itemCount"), "0");
    EXPECT_TRUE(shown("noRecommendations"));
    EXPECT_EQ(child<EmptyStateView>("noRecommendations")->title(), "No Cleanup Recommendations");
    EXPECT_FALSE(shown("recommendationList"));
    EXPECT_FALSE(shown("queueSection"));
}

// A node as the scan reads it: its size, and the bytes it takes on disk.
TreeNode scannedFile(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    TreeNode node = file(path.string(), static_cast<std::uint64_t>(status.st_size));
    node.allocated = static_cast<std::uint64_t>(status.st_blocks) * 512;
    return node;
}

// A sparse 20 GiB disk image with nothing written frees nothing when it moves: the figures of what a
// move frees count bytes on disk, while the candidate keeps its size.
TEST_F(CleanupViewTests, ReclaimableFiguresCountBytesOnDisk) {
    constexpr std::uint64_t claimed = std::uint64_t{20} << 30U;
    const auto image = folder / "Downloads" / "ubuntu.iso";
    writeFile(folder / "Downloads" / "notes.txt", std::string(3000, 'n'));
    {
        const UniqueFd created{::open(image.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)};
        ASSERT_EQ(::ftruncate(created.get(), static_cast<off_t>(claimed)), 0);
    }
    const TreeNode imageNode = scannedFile(image);
    const TreeNode notes = scannedFile(folder / "Downloads" / "notes.txt");
    ASSERT_EQ(imageNode.allocated, 0U);
    const TreeNode root = dir(folder.string(), {dir((folder / "Downloads").string(), {imageNode, notes})});
    const CleanupEngine engine{CleanupRule::defaults(), CleanupRule::developerDefaults()};
    view->setRecommendations(engine.recommendations(root, DeveloperRules::excluded));

    std::uint64_t reclaimable = 0;
    bool imageListed = false;
    for (const auto& recommendation : view->recommendations()) {
        reclaimable += CleanupModel::reclaimable(recommendation);
        EXPECT_EQ(CleanupModel::reclaimable(recommendation), recommendation.reclaimableAllocated());
        for (const auto& candidate : recommendation.candidates()) {
            if (candidate.path == image.string()) {
                imageListed = true;
                EXPECT_EQ(candidate.size, claimed) << "its row shows 21.47 GB";
            }
        }
    }
    EXPECT_TRUE(imageListed);
    EXPECT_EQ(reclaimable, notes.allocated);
    EXPECT_EQ(text("potentialSpace"), QString::fromStdString(formatByteCount(notes.allocated)));
}

TEST_F(CleanupViewTests, QueuedRecommendationsMoveExactlyWhatWasConfirmed) {
    view->setRecommendations(fixtureRecommendations());
    ASSERT_EQ(view->recommendations().size(), 3U); // archives, logs, downloads
    EXPECT_EQ(text("potentialSpace"), "3 KB");
    EXPECT_EQ(text("recommendationCount"), "3");
    EXPECT_EQ(text("itemCount"), "9");
    EXPECT_TRUE(shown("recommendationList"));
    EXPECT_FALSE(shown("noRecommendations"));

    const int archives = rowOf(CleanupRuleID::archives);
    EXPECT_EQ(recommendationLayout(archives).candidates.size(), 5U); // of seven
    clickInRecommendations(recommendationLayout(archives).queueAll.center());
    ASSERT_EQ(store->deletionQueue().items().size(), 7U);
    const int downloads = rowOf(CleanupRuleID::downloads);
    clickInRecommendations(recommendationLayout(downloads).candidates.at(0).add.center());
    ASSERT_EQ(store->deletionQueue().items().size(), 8U);
    EXPECT_TRUE(shown("queueSection"));
    EXPECT_EQ(text("queuedCount"), "8");

    const std::string kept = (folder / "Downloads" / "archive7.zip").string();
    clickRemove(kept);
    ASSERT_EQ(store->deletionQueue().items().size(), 7U);
    EXPECT_EQ(text("queuedSize"), "2 KB");

    click(child<QPushButton>("moveQueueToTrash"));
    ASSERT_NE(confirmation(), nullptr);
    EXPECT_EQ(confirmation()->text(), "Move queued items to Trash?");
    const QStringList lines = confirmation()->informativeText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.front(), "This will move 7 items (2 KB) to Trash:");
    EXPECT_EQ(lines.at(1).toStdString(), (folder / "Downloads" / "archive6.zip").string());
    EXPECT_EQ(lines.back(), "...");
    click(view->findChild<QPushButton*>(QStringLiteral("confirmCancel")));
    ASSERT_TRUE(spinUntil([&] { return !view->showingTrashConfirmation(); }));
    EXPECT_EQ(store->deletionQueue().items().size(), 7U);
    EXPECT_TRUE(std::filesystem::exists(folder / "Downloads" / "archive6.zip"));

    std::set<std::string> expected;
    for (const auto& item : store->deletionQueue().items()) {
        expected.insert(item.path);
    }
    ASSERT_TRUE(spinUntil([&] { return !store->isLoadingDashboard(); })); // no refresh is under way
    SignalCounter refreshes{*store, &ScanStore::dashboardTaskChanged};
    click(child<QPushButton>("moveQueueToTrash"));
    click(view->findChild<QPushButton*>(QStringLiteral("confirmMove")));
    ASSERT_TRUE(spinUntil([&] { return store->deletionQueueMessage() == "Moved 7 items to Trash."; }));
    EXPECT_TRUE(shown("queueSection")); // the report keeps it
    EXPECT_EQ(text("queueMessage"), "Moved 7 items to Trash.");
    EXPECT_EQ(text("queuedCount"), "0");
    EXPECT_FALSE(child<QPushButton>("clearQueue")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("moveQueueToTrash")->isEnabled());
    spinFor(std::chrono::milliseconds{50});
    EXPECT_EQ(refreshes.count, 0); // no dashboard refresh from here

    const auto trashed = trashedOriginals();
    for (const auto& path : expected) {
        EXPECT_TRUE(trashed.contains(path)) << path;
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    }
    for (const auto& untouched :
         {folder / "Downloads" / "archive7.zip", folder / "app" / "run.log", folder / "keep.txt"}) {
        EXPECT_TRUE(std::filesystem::exists(untouched)) << untouched;
        EXPECT_FALSE(trashed.contains(untouched.string())) << untouched;
    }
}

TEST_F(CleanupViewTests, ABlockingFindingHoldsTheMoveUntilItsItemIsRemoved) {
    writeFile(folder / "present.log", "x");
    store->queueCleanupCandidate(CleanupCandidate{(folder / "present.log").string(), "present.log", 1, 1,
                                                  FileCategory::other, NodeKind::file});
    const std::string gone = (folder / "gone.log").string();
    store->queueCleanupCandidate(
        CleanupCandidate{gone, "gone.log", 2, 2, FileCategory::other, NodeKind::file});
    store->setDeletionQueueMessage("earlier");
    EXPECT_TRUE(shown("blockingRisks"));
    EXPECT_FALSE(child<QPushButton>("moveQueueToTrash")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("clearQueue")->isEnabled());

    clickRemove(gone);
    EXPECT_FALSE(shown("blockingRisks"));
    EXPECT_TRUE(child<QPushButton>("moveQueueToTrash")->isEnabled());
    EXPECT_EQ(store->deletionQueueMessage(), "earlier");

    click(child<QPushButton>("clearQueue"));
    EXPECT_TRUE(store->deletionQueue().items().empty());
    EXPECT_FALSE(shown("queueSection"));
}

TEST_F(CleanupViewTests, TheDeveloperSwitchTellsTheBrowser) {
    std::vector<bool> told;
    QObject::connect(view.get(), &CleanupView::includeDeveloperCleanupChanged,
                     [&](bool on) { told.push_back(on); });
    view->setIncludesDeveloperCleanup(true); // the browser's own state: not echoed back
    EXPECT_TRUE(view->includesDeveloperCleanup());
    click(child<QCheckBox>("developerMode"));
    EXPECT_FALSE(view->includesDeveloperCleanup());
    EXPECT_EQ(told, std::vector<bool>{false});
}

} // namespace
} // namespace sorvane
