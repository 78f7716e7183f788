// The Analyzer screen over a real store fed by the fake scanner: the empty, scanning and failed states,
// the header's menu and Rescan, the banner with Retry folder and the skipped-items sheet, the three
// item modes with the inspector following the selection, and the browse sheet.

#include "LargestFile.h"
#include "ScreenReader.h"

#include <QAccessible>
#include <sorvane/core/Format.h>
#include <sorvane/views/kit/QtText.h>
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <StoreTestSupport.h>
#include <sorvane/views/analyzer/AnalyzerChartPanel.h>
#include <sorvane/views/analyzer/AnalyzerInspector.h>
#include <sorvane/views/analyzer/AnalyzerMap.h>
#include <sorvane/views/analyzer/AnalyzerRings.h>
#include <sorvane/views/analyzer/AnalyzerView.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/WorkspaceHeader.h>

// Readable failures for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace sorvane {
namespace {

using namespace testsupport;

constexpr std::uint64_t GB = 1'000'000'000;

class AnalyzerViewTests : public StoreFixture {
protected:
    void SetUp() override {
        target = (folder / "target").string();
        std::filesystem::create_directories(target + "/Cloud");
        makeStore();
        view = std::make_unique<AnalyzerView>(*store, [this](ScanStore&) {
            ++browsersMade;
            auto* browser = new QWidget;
            browser->setObjectName(QStringLiteral("stubBrowser"));
            return browser;
        });
        view->resize(1400, 900);
        view->show();
        settle();
    }
    void TearDown() override { view.reset(); }

    static void settle() { spinFor(std::chrono::milliseconds{20}); }

    template <class T = QWidget> T* find(const char* name) const {
        return view->findChild<T*>(QLatin1String(name));
    }
    template <class T = QWidget> T* shown(const char* name) const {
        for (T* each : view->findChildren<T*>(QLatin1String(name))) {
            if (each->isVisibleTo(view.get())) {
                return each;
            }
        }
        return nullptr;
    }
    QString text(const char* name) const {
        if (auto* label = shown<QLabel>(name)) {
            return label->text();
        }
        if (auto* elided = shown<ElidedLabel>(name)) {
            return elided->text();
        }
        return QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    void click(const char* name) {
        auto* button = shown<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
        settle();
    }

    // A finished scan of the target: a Docker disk, a model file, a video and the rest.
    ScanResult sample() {
        ScanResult result = resultOf(dir(target, {file(target + "/a", 100 * GB)}), 1234);
        result.durationMs = 61'999;
        result.largestFiles = {largestFile(target + "/.docker/desktop/vms/0/data/Docker.raw", 40 * GB),
                               largestFile(target + "/models/Llama-Instruct.gguf", 20 * GB),
                               largestFile(target + "/Videos/trip.mov", 10 * GB)};
        return result;
    }
    void scanSample(ScanResult result) {
        scanToEnd(target, {{}, std::move(result)});
        settle();
    }

    // A press and release of the left button, as the user clicks.
    static void clickAt(QWidget& widget, QPointF point) {
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event{type,
                              point,
                              widget.mapToGlobal(point),
                              Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier};
            QCoreApplication::sendEvent(&widget, &event);
        }
    }
    QString inspectorTitle() const { return text("inspectorTitle"); }

    std::string target;
    int browsersMade = 0;
    std::unique_ptr<AnalyzerView> view;
};

TEST_F(AnalyzerViewTests, WithoutAResultTheHeaderOffersBothScansOverTheStateOfTheStore) {
    auto* header = shown<WorkspaceHeader>("workspaceHeader");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->title(), QStringLiteral("Analyzer"));
    ASSERT_NE(shown<EmptyStateView>("analyzerIdle"), nullptr);
    EXPECT_EQ(shown<EmptyStateView>("analyzerIdle")->title(), QStringLiteral("Choose a folder to analyze"));

    click("analyzerChooseFolder");
    EXPECT_EQ(picker->panels.size(), 1U);

    scanner->enqueue({{ScanProgress{"", 7, 1, 3000, target + "/Cloud", false, false}, FakeScanner::Hold{}},
                      resultOf(dir(target, {}))});
    store->startScan(target, AppSection::analyzer);
    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding(); }));
    settle();
    EXPECT_NE(shown<QWidget>("analyzerProgress"), nullptr);
    EXPECT_EQ(text("progressTitle"), QStringLiteral("Scanning\u2026"));
    EXPECT_EQ(text("progressCounts"), QStringLiteral("7 files \u00B7 3 KB"));
    EXPECT_FALSE(shown<QAbstractButton>("analyzerScanHome")->isEnabled());
    EXPECT_TRUE(shown<QAbstractButton>("analyzerChooseFolder")->isEnabled());
    click("progressPause");
    EXPECT_EQ(text("progressTitle"), QStringLiteral("Paused"));
    EXPECT_EQ(shown<QAbstractButton>("progressPause")->text(), QStringLiteral("Resume"));
    click("progressCancel");
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));

    access().setState(ScanStore::State::failed("The folder could not be read."));
    settle();
    auto* failed = shown<EmptyStateView>("analyzerFailed");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->title(), QStringLiteral("Scan failed"));
    EXPECT_EQ(failed->description(), QStringLiteral("The folder could not be read."));
}

TEST_F(AnalyzerViewTests, AResultShowsItsHeaderSummaryItemsAndTheFallbackInInspector) {
    access().setResult(sample());
    settle();
    EXPECT_EQ(shown<WorkspaceHeader>("workspaceHeader"), nullptr);
    EXPECT_TRUE(text("analyzerFacts").endsWith(QStringLiteral(" 1 folder \u00B7 61 s")))
        << text("analyzerFacts").toStdString();
    EXPECT_TRUE(text("analyzerFacts").startsWith(QStringLiteral("Scanned ")));
    EXPECT_EQ(shown<QToolButton>("analyzerTarget")->toolTip(),
              UntrustedText::toolTip(QString::fromStdString(target)));
    EXPECT_EQ(text("summaryTitle"), QStringLiteral("target"));
    EXPECT_EQ(text("summarySize"), QStringLiteral("100 GB"));
    EXPECT_EQ(text("summaryLargestText"),
              QStringLiteral("Docker.raw accounts for 40% of this scan. Start by inspecting it."));
    EXPECT_EQ(shown<QWidget>("analyzerWarning"), nullptr);
    // Nothing chosen: the inspector and the map show the Docker disk.
    EXPECT_EQ(inspectorTitle(), QStringLiteral("Docker.raw"));
    EXPECT_EQ(text("inspectorShare"), QStringLiteral("40% of scan"));
    EXPECT_EQ(text("inspectorGuidanceHeading"), QStringLiteral("Clean up inside the app"));
    EXPECT_EQ(text("inspectorAllocated"), QStringLiteral("Allocated on disk: 40 GB"));
    EXPECT_NE(shown<QAbstractButton>("inspectorReveal"), nullptr);
    ASSERT_NE(shown<AnalyzerMap>("analyzerMap"), nullptr);
    EXPECT_EQ(shown<AnalyzerMap>("analyzerMap")->tiles().size(), 4U);

    click("summaryInspect");
    EXPECT_EQ(view->selectedID(), "docker");
}

TEST_F(AnalyzerViewTests, EachModeShowsTheItemsAndAChoiceMovesTheInspector) {
    scanSample(sample());
    // The map: a click on the model file's tile.
    auto* map = shown<AnalyzerMap>("analyzerMap");
    ASSERT_NE(map, nullptr);
    for (const auto& tile : map->tiles()) {
        if (tile.item->kind == AnalyzerItem::Kind::developer) {
            clickAt(*map, tile.rect.center());
        }
    }
    settle();
    EXPECT_EQ(inspectorTitle(), QStringLiteral("Llama model"));
    EXPECT_EQ(text("inspectorGuidanceHeading"), QStringLiteral("Review before removing"));
    EXPECT_EQ(shown<QWidget>("inspectorAllocated"), nullptr);
    EXPECT_NE(shown<QAbstractButton>("inspectorPreview"), nullptr);

    // A screen reader reads each tile's title and size, sees the chosen one, and chooses another.
    QAccessibleInterface* tiles = QAccessible::queryAccessibleInterface(map);
    ASSERT_EQ(tiles->childCount(), static_cast<int>(map->tiles().size()));
    QAccessibleInterface* video = nullptr;
    for (int index = 0; index < tiles->childCount(); ++index) {
        QAccessibleInterface* tile = tiles->child(index);
        const QString name = tile->text(QAccessible::Name);
        EXPECT_EQ(tile->state().selected, name.startsWith(QStringLiteral("Llama model, ")))
            << name.toStdString();
        if (name == QStringLiteral("trip.mov, ") + qtText(formatByteCount(10 * GB))) {
            video = tile;
        }
    }
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(tiles->indexOfChild(video),
              tiles->indexOfChild(tiles->childAt(video->rect().center().x(), video->rect().center().y())));
    video->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(inspectorTitle(), QStringLiteral("trip.mov"));

    // The list: rows in item order, the chosen one highlighted; a row click moves the choice.
    click("analyzerModeList");
    EXPECT_EQ(view->mode(), AnalyzerMode::list);
    const auto rows = view->findChildren<QAbstractButton*>(QStringLiteral("analyzerListRow"));
    ASSERT_EQ(rows.size(), 4);
    rows[3]->click();
    settle();
    EXPECT_EQ(inspectorTitle(), QStringLiteral("trip.mov"));

    // The rings keep the choice and choose by the point on the ring. A screen reader's toggle switches
    // the view as a click does.
    toggleByScreenReader(*view->findChild<QWidget*>(QStringLiteral("analyzerModeRings")));
    EXPECT_EQ(view->mode(), AnalyzerMode::rings);
    settle();
    auto* rings = shown<AnalyzerRings>("analyzerRings");
    ASSERT_NE(rings, nullptr);
    const QPointF top{rings->width() / 2.0, rings->height() / 2.0 - rings->height() * 0.4};
    clickAt(*rings, top);
    settle();
    // The first sector starts at 12 o'clock: the largest item, "Everything else" of 30 GB comes after
    // Docker's 40 GB.
    EXPECT_EQ(inspectorTitle(), QStringLiteral("Docker.raw"));

    // The remainder offers the folder browser instead of a preview.
    click("analyzerModeList");
    for (auto* row : view->findChildren<QAbstractButton*>(QStringLiteral("analyzerListRow"))) {
        if (row->accessibleName().startsWith(QStringLiteral("Everything else"))) {
            row->click();
        }
    }
    settle();
    EXPECT_EQ(text("inspectorSection"), QStringLiteral("Contents"));
    EXPECT_EQ(shown<QWidget>("inspectorPreview"), nullptr);
    click("inspectorBrowse");
    ASSERT_NE(view->browseSheet(), nullptr);
    EXPECT_NE(view->browseSheet()->findChild<QWidget*>(QStringLiteral("stubBrowser")), nullptr);
    EXPECT_EQ(view->browseSheet()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(view->browseSheet()->size(), QSize(1100, 740));
    view->browseSheet()->findChild<QAbstractButton*>(QStringLiteral("browseDone"))->click();
    ASSERT_TRUE(spinUntil([&] { return view->browseSheet() == nullptr; }));
    click("chartBrowse");
    EXPECT_NE(view->browseSheet(), nullptr);
    EXPECT_EQ(browsersMade, 2);
}

TEST_F(AnalyzerViewTests, ChoiceStaysThroughSnapshotsOfTheScanAndClearsOnAnother) {
    ScanResult result = sample();
    result.scanId = "scan-1";
    access().setResult(result);
    settle();
    click("analyzerModeList");
    view->findChildren<QAbstractButton*>(QStringLiteral("analyzerListRow")).back()->click();
    settle();
    const auto chosen = view->selectedID();
    ASSERT_TRUE(chosen.has_value());
    result.totalFiles = 2000;
    access().setResult(result);
    settle();
    EXPECT_EQ(view->selectedID(), chosen);
    result.scanId = "scan-2";
    access().setResult(result);
    settle();
    EXPECT_EQ(view->selectedID(), std::nullopt);
    EXPECT_EQ(view->mode(), AnalyzerMode::list);
}

TEST_F(AnalyzerViewTests, ANewSnapshotIsDrawnIntoTheWidgetsAlreadyShown) {
    ScanResult result = sample();
    access().setResult(result);
    settle();
    const QPointer<AnalyzerMap> map = shown<AnalyzerMap>("analyzerMap");
    const QPointer<QWidget> summary = shown<QWidget>("analyzerSummary");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->tiles().size(), 4U);

    result.root = dir(target, {file(target + "/a", 200 * GB)});
    result.totalSize = 200 * GB;
    result.largestFiles.push_back(largestFile(target + "/Videos/other.mov", 5 * GB));
    access().setResult(result);
    settle();
    EXPECT_EQ(shown<AnalyzerMap>("analyzerMap"), map.data());
    EXPECT_EQ(shown<QWidget>("analyzerSummary"), summary.data());
    EXPECT_EQ(map->tiles().size(), 5U);
    EXPECT_EQ(text("summarySize"), QStringLiteral("200 GB"));
    EXPECT_EQ(text("inspectorShare"), QStringLiteral("20% of scan"));
}

TEST_F(AnalyzerViewTests, AVolumeNameThatHidesItsEndShowsEveryCharacterInTheTargetMenu) {
    volumes->volumes = {
        volume("Backup\u202Egnp.exe & Co", "/srv", VolumeFileSystem::unknown, 10 * GB, 5 * GB)};
    store->setMountedVolumes(volumes->volumes);
    scanSample(sample());
    auto* menu = find<QMenu>("analyzerTargetMenu");
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    QAction* shown = menu->findChild<QAction*>(QStringLiteral("analyzerVolume"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QStringLiteral("Backup<U+202E>gnp.exe && Co"));
}

TEST_F(AnalyzerViewTests, TheTargetMenuScansAndRescanRepeatsTheTarget) {
    volumes->volumes = {volume("Data & More", "/srv", VolumeFileSystem::unknown, 10 * GB, 5 * GB)};
    store->setMountedVolumes(volumes->volumes);
    scanSample(sample());
    auto* menu = find<QMenu>("analyzerTargetMenu");
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    QStringList titles;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            titles << action->text();
        }
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Scan Home Folder"), QStringLiteral("Choose Folder\u2026"),
                                   QStringLiteral("Data && More")}));
    menu->actions()[1]->trigger();
    EXPECT_EQ(picker->panels.size(), 1U);

    // The new scan streams a partial tree, and waits.
    ScanResult partial = sample();
    partial.root.isComplete = false;
    scanner->enqueue({{partial, FakeScanner::Hold{}}, sample()});
    click("analyzerRescan");
    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding() && store->result(); }));
    EXPECT_EQ(scanner->calls().back().targetPath, target);
    settle();
    ASSERT_NE(shown<QAbstractButton>("analyzerRescan"), nullptr);
    EXPECT_EQ(text("warningTitle"), QStringLiteral("Partial scan \u2014 folders still loading."));
    EXPECT_NE(shown<QWidget>("analyzerProgress"), nullptr);
    EXPECT_FALSE(shown<QAbstractButton>("analyzerRescan")->isEnabled());
    Q_EMIT menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        EXPECT_FALSE(action->isEnabled() && !action->isSeparator()) << action->text().toStdString();
    }
    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
}

TEST_F(AnalyzerViewTests, SkippedFoldersShowTheBannerRetryAndTheSheet) {
    ScanResult result = sample();
    result.errors = 3;
    result.skippedCloudPaths = std::vector<std::string>{target + "/Cloud/file.txt", target + "/Other"};
    scanSample(result);
    ASSERT_NE(shown<QWidget>("analyzerWarning"), nullptr);
    EXPECT_EQ(text("warningTitle"), QStringLiteral("Partial scan \u2014 3 items skipped."));
    EXPECT_TRUE(text("warningDetail").startsWith(QStringLiteral("A cloud location stopped responding: ")));

    click("warningShowSkipped");
    QDialog* sheet = view->skippedSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->size(), QSize(680, 380));
    EXPECT_TRUE(sheet->findChild<QLabel*>(QStringLiteral("skippedCount"))
                    ->text()
                    .startsWith(QStringLiteral("3 items could not be read.")));
    EXPECT_EQ(sheet->findChildren<QAbstractButton*>(QStringLiteral("skippedReveal")).size(), 2);
    sheet->findChild<QAbstractButton*>(QStringLiteral("skippedDone"))->click();
    ASSERT_TRUE(spinUntil([&] { return view->skippedSheet() == nullptr; }));

    // The skipped path is a file the tree does not hold: its folder is scanned.
    scanner->enqueue({{}, sample()});
    click("warningRetry");
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask() && scanner->callCount() == 2; }));
    EXPECT_EQ(scanner->calls().back().targetPath, target + "/Cloud");
}

TEST_F(AnalyzerViewTests, ACancelledScanWithoutSkippedPathsOffersOnlyShowSkipped) {
    ScanResult result = sample();
    result.cancelled = true;
    result.errors = 2;
    access().setResult(result);
    settle();
    EXPECT_EQ(text("warningTitle"), QStringLiteral("Scan cancelled."));
    EXPECT_EQ(shown<QWidget>("warningRetry"), nullptr);
    click("warningShowSkipped");
    ASSERT_NE(view->skippedSheet(), nullptr);
    EXPECT_TRUE(
        view->skippedSheet()->findChildren<QAbstractButton*>(QStringLiteral("skippedReveal")).isEmpty());
}

TEST_F(AnalyzerViewTests, AFilterMatchingNothingShowsNoMatchingFiles) {
    scanSample(sample());
    store->setFilter(ScanFilter{"no-such-name"});
    settle();
    EXPECT_EQ(text("summaryTitle"), QStringLiteral("Filtered results"));
    ASSERT_NE(shown<EmptyStateView>("chartEmpty"), nullptr);
    EXPECT_EQ(shown<EmptyStateView>("chartEmpty")->title(), QStringLiteral("No matching files"));
    EXPECT_EQ(text("inspectorEmpty"), QStringLiteral("Select an item to inspect it."));
}

} // namespace
} // namespace sorvane
