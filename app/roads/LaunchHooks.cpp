#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QHBoxLayout>
#include <QListView>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <algorithm>
#include <sorvane/app/AppCommands.h>
#include <sorvane/app/ContentView.h>
#include "LaunchHooks.h"
#include "MacWording.h"
#include <sorvane/app/MainWindow.h>
#include <sorvane/app/OnboardingView.h>
#include <sorvane/app/SettingsView.h>
#include <sorvane/app/AppRootView.h>
#include "Walkthrough.h"
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/charts/CategoryLegendView.h>
#include <sorvane/views/charts/SunburstChartView.h>
#include <sorvane/views/charts/TreemapChartView.h>
#include <sorvane/views/analyzer/AnalyzerView.h>
#include <sorvane/views/browser/ScanResultsView.h>
#include <sorvane/views/cleanup/CleanupReviewSheet.h>
#include <sorvane/views/cleanup/CleanupView.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/StorageSegments.h>
#include <sorvane/views/kit/WorkspaceBadge.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceHeader.h>
#include <sorvane/views/kit/WorkspaceLegend.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane::LaunchHooks {
namespace {

constexpr auto selfTestTimeout = std::chrono::seconds{45};
constexpr auto sectionDwell = std::chrono::milliseconds{150};

std::atomic<int> qtWarnings{0};

void countingHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        ++qtWarnings;
    }
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (type == QtFatalMsg) {
        std::abort();
    }
}

const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// Walks the onboarding guide as a user would, Continue page by page, then Get Started; `onEachPage`
// sees every page first. Nothing happens when the guide is not shown.
void walkOnboarding(MainWindow& window, const std::function<void(int)>& onEachPage = {}) {
    while (const OnboardingView* guide = window.root().onboarding()) {
        if (onEachPage) {
            onEachPage(guide->step());
        }
        auto* forward = guide->findChild<QPushButton*>(QStringLiteral("onboardingForward"));
        if (forward == nullptr) {
            return;
        }
        forward->click();
    }
}

// Visits the Go menu's sections one after another, each for a moment, then quits.
class SelfTest final : public QObject {
public:
    SelfTest(MainWindow& window, ScanStore& store, QString folder)
        : QObject(&window)
        , window_(window)
        , store_(store)
        , folder_(std::move(folder)) {}

    void run() {
        QTimer::singleShot(selfTestTimeout, this, [] {
            std::fprintf(stderr, "self-test: timed out\n");
            QCoreApplication::exit(4);
        });
        walkOnboarding(window_);
        connect(&store_, &ScanStore::stateChanged, this, &SelfTest::stateChanged);
        store_.startScan(utf8Text(folder_), AppSection::analyzer);
    }

private:
    void stateChanged() {
        if (visiting_) {
            return;
        }
        const auto& state = store_.state();
        if (state.phase() == ScanStore::State::Phase::failed) {
            std::fprintf(stderr, "self-test: the scan failed: %s\n", state.message().c_str());
            QCoreApplication::exit(1);
        } else if (state.phase() == ScanStore::State::Phase::finished) {
            visiting_ = true;
            const auto& result = store_.result();
            std::printf("self-test: scanned %llu files, %llu folders\n",
                        static_cast<unsigned long long>(result ? result->totalFiles : 0),
                        static_cast<unsigned long long>(result ? result->totalDirs : 0));
            QTimer::singleShot(sectionDwell, this, [this] { visit(0); });
        }
    }

    void visit(std::size_t index) {
        const auto& go = window_.commands().go();
        if (index == go.size()) {
            finish();
            return;
        }
        QAction* action = go[index];
        const QMenu* menu = window_.menuBar()->findChild<QMenu*>(QStringLiteral("goMenu"));
        if (menu == nullptr || !menu->actions().contains(action)) {
            std::fprintf(stderr, "self-test: %s is not in the Go menu\n",
                         action->text().toLocal8Bit().constData());
            QCoreApplication::exit(5);
            return;
        }
        action->trigger();
        QTimer::singleShot(sectionDwell, this, [this, index] {
            const QWidget* screen = window_.content() != nullptr ? window_.content()->screen() : nullptr;
            std::printf("self-test: %s shows %s\n", qPrintable(window_.commands().go()[index]->iconText()),
                        screen != nullptr ? qPrintable(screen->objectName()) : "nothing");
            visit(index + 1);
        });
    }

    void finish() {
        const int warnings = qtWarnings.load();
        std::printf("self-test: %d Qt warning(s)\n", warnings);
        std::fflush(stdout);
        QCoreApplication::exit(warnings == 0 ? 0 : 3);
    }

    MainWindow& window_;
    ScanStore& store_;
    QString folder_;
    bool visiting_ = false;
};

// Shows each state in each section for a moment and saves the window as it is drawn then.
class Screenshots final : public QObject {
public:
    Screenshots(MainWindow& window, ScanStore& store, QString folder, QString scanFolder)
        : QObject(&window)
        , window_(window)
        , store_(store)
        , folder_(std::move(folder))
        , scanFolder_(std::move(scanFolder)) {
        stages_.push_back([this] { saveBrowser(); });
        stages_.push_back([this] { saveOldLargeScreen(); });
        stages_.push_back([this] { saveAnalyzer(); });
        stages_.push_back([this] { saveJunk(); });
        stages_.push_back([this] { saveDuplicates(); });
        stages_.push_back([this] { saveCharts(); });
        stages_.push_back([this] { saveCleanupScreens(); });
    }

    void run() {
        QTimer::singleShot(selfTestTimeout, this, [] {
            std::fprintf(stderr, "screenshots: timed out\n");
            QCoreApplication::exit(4);
        });
        QTimer::singleShot(sectionDwell, this, [this] {
            walkOnboarding(window_, [this](int step) {
                settle();
                saveImage(window_, QStringLiteral("onboarding-%1").arg(step));
            });
            settle();
            saveEverySection("idle");
            window_.showSettings();
            settle();
            if (QWidget* settings = window_.settingsWindow()) {
                saveImage(*settings, QStringLiteral("settings"));
                settings->close();
            }
            saveMenu("fileMenu");
            saveMenu("goMenu");
            saveKit();
            if (scanFolder_.isEmpty()) {
                QCoreApplication::exit(0);
                return;
            }
            // Paused at once, so that even a tiny folder is caught while it is being scanned.
            store_.startScan(utf8Text(scanFolder_), AppSection::trash);
            store_.pauseScan();
            // Layouts only: the helper's records, also queued, would end the scan of a small folder.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            saveWindow("scanning-paused", AppSection::trash);
            store_.resumeScan();
            connect(&store_, &ScanStore::stateChanged, this, &Screenshots::afterScan);
            afterScan();
        });
    }

private:
    void afterScan() {
        if (done_ || store_.state().phase() == ScanStore::State::Phase::scanning) {
            return;
        }
        done_ = true;
        saveEverySection("finished");
        store_.startScan("/", AppSection::analyzer); // refused: the failed state
        save("failed", AppSection::analyzer);
        saveSmartScan();
    }

    // The Smart Scan's run, its result, and (after moving everything it found to the scratch Trash) the
    // clean computer. The script points every place the walk looks at into its scratch folder.
    void saveSmartScan() {
        save("smartscan-never-run", AppSection::smartScan);
        store_.startSmartScan();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        saveWindow("smartscan-running", AppSection::smartScan);
        connect(&store_, &ScanStore::smartScanTaskChanged, this, [this] {
            if (store_.smartScanTask() || !store_.smartScanResult()) {
                return;
            }
            if (smartScanRuns_++ == 0) {
                save("smartscan-result", AppSection::smartScan);
                // The Overview's figures change with a Smart Scan's result.
                save("after-smart-scan", AppSection::home);
                std::unordered_set<std::string> everything;
                for (const auto& category : store_.smartScanResult()->categories) {
                    for (const auto& item : category.items) {
                        everything.insert(item.path);
                    }
                }
                store_.setSelectedSmartItems(std::move(everything));
                store_.moveSelectedSmartItemsToTrash();
                return;
            }
            save("smartscan-clean", AppSection::smartScan);
            nextStage();
        });
    }

    // Old & Large over the fixture's scan: a card expanded at the shortest age, every file its own
    // group, and an age no fixture file reaches.
    void saveOldLargeScreen() {
        store_.setSection(AppSection::oldLarge);
        settle();
        const auto press = [this](const char* objectName) {
            if (auto* button = window_.findChild<QAbstractButton*>(QLatin1String(objectName))) {
                button->click();
            }
            settle();
        };
        press("age.90");
        press("expandGroup");
        saveWindow("oldlarge-expanded", AppSection::oldLarge);
        press("grouping.byFile");
        saveWindow("oldlarge-by-file", AppSection::oldLarge);
        press("age.365");
        saveWindow("oldlarge-no-matching-files", AppSection::oldLarge);
        nextStage();
    }

    // The Junk screen without a caches scan, while its scan runs, and its result as a map and a list.
    // The Smart Scan has emptied the scratch caches by now, so the scan reads a caches folder of its own
    // (SORVANE_SCREENSHOTS_CACHES).
    void saveJunk() {
        if (const char* caches = environment("SORVANE_SCREENSHOTS_CACHES")) {
            // setenv beside a worker's getenv is undefined: the jobs that read the folders end first.
            while (store_.isLoadingDashboard() || store_.smartScanTask() || store_.scanTask()) {
                settle();
            }
            ::setenv("XDG_CACHE_HOME", caches, 1);
        }
        save("junk-empty", AppSection::junk);
        store_.navigate(AppSection::junk);
        store_.pauseScan();
        // Layouts only, as for the paused scan above.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        saveWindow("junk-scanning", AppSection::junk);
        store_.resumeScan();
        const auto scanning = [this] { return store_.state().phase() == ScanStore::State::Phase::scanning; };
        const auto saveResult = [this] {
            save("junk-result-map", AppSection::junk);
            if (auto* list = window_.findChild<QAbstractButton*>(QStringLiteral("listMode"))) {
                list->click();
            }
            settle();
            saveWindow("junk-result-list", AppSection::junk);
            nextStage();
        };
        if (!scanning()) {
            saveResult();
            return;
        }
        auto ended = std::make_shared<QMetaObject::Connection>();
        *ended = connect(&store_, &ScanStore::stateChanged, this, [scanning, saveResult, ended] {
            if (!scanning()) {
                QObject::disconnect(*ended);
                saveResult();
            }
        });
    }

    // Both charts and the legend on their own, over a made-up home folder, each with a hover card.
    void saveCharts() {
        const auto node = [](const std::string& parent, std::string name, FileCategory category,
                             std::uint64_t size, std::vector<TreeNode> children = {}, bool complete = true) {
            TreeNode made;
            made.path = parent + "/" + name;
            made.name = std::move(name);
            made.category = category;
            made.isComplete = complete;
            made.kind = children.empty() && size > 0 ? NodeKind::file : NodeKind::dir;
            made.size = size;
            for (const TreeNode& child : children) {
                made.size += child.size;
            }
            if (made.kind == NodeKind::dir) {
                made.children = TreeNodeList{std::move(children)};
            }
            return made;
        };
        constexpr std::uint64_t MB = 1'000'000;
        const std::string home = "/home/sam";
        const std::string videos = home + "/Videos";
        const std::string projects = home + "/Projects";
        const TreeNode root = node(
            "/home", "sam", FileCategory::other, 0,
            {node(home, "Videos", FileCategory::video, 0,
                  {node(videos, "Holidays 2024.mov", FileCategory::video, 18'400 * MB),
                   node(videos, "Talk & Demo.mp4", FileCategory::video, 6'200 * MB),
                   node(videos, "clips", FileCategory::video, 0,
                        {node(videos + "/clips", "a.mov", FileCategory::video, 2'100 * MB),
                         node(videos + "/clips", "b.mov", FileCategory::video, 1'300 * MB)})}),
             node(home, "Projects", FileCategory::code, 0,
                  {node(projects, "site", FileCategory::code, 0,
                        {node(projects + "/site", "node_modules", FileCategory::code, 3'800 * MB, {}, false),
                         node(projects + "/site", "bundle.js", FileCategory::code, 900 * MB)}),
                   node(projects, "ubuntu.iso", FileCategory::diskImages, 4'700 * MB)}),
             node(home, "Photos", FileCategory::images, 9'800 * MB),
             node(home, "Music", FileCategory::audio, 5'100 * MB),
             node(home, "backup.tar.gz", FileCategory::archives, 3'900 * MB),
             node(home, "Documents", FileCategory::documents, 2'300 * MB),
             node(home, ".cache", FileCategory::data, 1'700 * MB),
             node(home, ".local", FileCategory::system, 600 * MB),
             node(home, "<b>not bold</b>.txt", FileCategory::documents, 90 * MB)});
        const auto hover = [](QWidget& chart, QPointF point) {
            QMouseEvent move{QEvent::MouseMove, point,        chart.mapToGlobal(point),
                             Qt::NoButton,      Qt::NoButton, Qt::NoModifier};
            QCoreApplication::sendEvent(&chart, &move);
        };
        TreemapChartView treemap;
        treemap.setRoot(root);
        treemap.resize(900, 560);
        treemap.show();
        hover(treemap, {640, 330});
        settle();
        saveImage(treemap, QStringLiteral("charts-treemap"));
        SunburstChartView sunburst;
        sunburst.setRoot(root);
        sunburst.resize(900, 560);
        sunburst.show();
        hover(sunburst, {520, 250}); // Videos, in the first ring
        settle();
        saveImage(sunburst, QStringLiteral("charts-sunburst"));
        const auto categories = allCases<FileCategory>();
        CategoryLegendView legend{std::vector<FileCategory>{categories.begin(), categories.end()}};
        legend.resize(900, legend.sizeHint().height());
        legend.show();
        settle();
        saveImage(legend, QStringLiteral("charts-legend"));
        nextStage();
    }

    // The Analyzer while its scan runs (paused at once, as the sections' scanning state), then the
    // finished scan in each item mode and with an item chosen in the list.
    void saveAnalyzer() {
        auto finished = std::make_shared<QMetaObject::Connection>();
        *finished = connect(&store_, &ScanStore::stateChanged, this, [this, finished] {
            if (store_.state().phase() == ScanStore::State::Phase::scanning) {
                return;
            }
            disconnect(*finished);
            // After the screens' own answers to this change.
            QTimer::singleShot(0, this, [this] { saveAnalyzerModes(); });
        });
        store_.startScan(utf8Text(scanFolder_), AppSection::analyzer);
        store_.pauseScan();
        // Layouts only, as for the sections' scanning state; the screen draws what it has now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (auto* analyzer = window_.findChild<AnalyzerView*>()) {
            analyzer->evaluate();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        saveWindow("analyzer-scanning", AppSection::analyzer);
        store_.resumeScan();
    }

    void saveAnalyzerModes() {
        settle();
        for (const char* mode : {"Map", "Rings", "List"}) {
            clickInWindow(QStringLiteral("analyzerMode") + QLatin1String(mode));
            saveWindow(
                qPrintable(QStringLiteral("analyzer-mode-") + QLatin1String(mode).toString().toLower()),
                AppSection::analyzer);
        }
        const auto rows = window_.findChildren<QAbstractButton*>(QStringLiteral("analyzerListRow"));
        if (!rows.isEmpty()) {
            rows.back()->click();
            settle();
        }
        saveWindow("analyzer-item-selected", AppSection::analyzer);
        nextStage();
    }

    void clickInWindow(const QString& objectName) {
        if (auto* button = window_.findChild<QAbstractButton*>(objectName)) {
            button->click();
        }
        settle();
    }

    // A duplicate search of the scratch home's Documents: searching, the sets with the second one
    // chosen, and, after moving every selected copy through the screen's own bar, no duplicates.
    void saveDuplicates() {
        store_.setSection(AppSection::duplicates);
        settle();
        // The script's scratch home (the presets name the real home of the user database).
        store_.startDuplicateScan({utf8Text(qEnvironmentVariable("HOME")) + "/Documents"});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        saveWindow("duplicates-searching", AppSection::duplicates);
        connect(&store_, &ScanStore::duplicateScanTaskChanged, this, [this] {
            const auto& result = store_.duplicateResult();
            if (duplicateStates_ == 0 && !store_.duplicateScanTask() && result && !result->groups.empty()) {
                ++duplicateStates_;
                QTimer::singleShot(0, this, [this] { saveDuplicateSets(); });
            }
        });
        connect(&store_, &ScanStore::duplicateResultChanged, this, [this] {
            const auto& result = store_.duplicateResult();
            if (duplicateStates_ == 1 && result && result->groups.empty()) {
                ++duplicateStates_;
                // The store reports the move after it has set the result.
                QTimer::singleShot(0, this, [this] {
                    save("duplicates-none", AppSection::duplicates);
                    nextStage();
                });
            }
        });
    }

    void saveDuplicateSets() {
        if (auto* list = window_.findChild<QListView*>(QStringLiteral("duplicateSetList"))) {
            Q_EMIT list->clicked(list->model()->index(1, 0));
        }
        save("duplicates-result", AppSection::duplicates);
        auto* move = window_.findChild<QPushButton*>(QStringLiteral("moveToTrash"));
        if (move == nullptr || !move->isVisible()) {
            nextStage();
            return;
        }
        move->click();
        settle();
        if (auto* confirm = window_.findChild<QPushButton*>(QStringLiteral("confirmMove"))) {
            confirm->click();
        }
    }

    // The results browser of the finished scan in its list modes, focused on the largest folder, and
    // filtered.
    void saveBrowser() {
        store_.setSection(AppSection::trash);
        settle();
        auto* browser = window_.findChild<ScanResultsView*>();
        if (browser == nullptr || !store_.result()) {
            nextStage();
            return;
        }
        const auto folders = store_.result()->root.childSpan();
        const auto largest =
            std::max_element(folders.begin(), folders.end(), [](const TreeNode& a, const TreeNode& b) {
                return (a.kind == NodeKind::dir ? a.size : 0) < (b.kind == NodeKind::dir ? b.size : 0);
            });
        for (const ResultsMode mode : {ResultsMode::largest, ResultsMode::tree}) {
            browser->setChartMode(mode);
            settle();
            saveWindow(("browser-" + std::string{rawValue(mode)}).c_str(), AppSection::trash);
        }
        if (largest != folders.end() && largest->kind == NodeKind::dir) {
            store_.setFocusedNode(*largest);
            settle();
            saveWindow("browser-focused", AppSection::trash);
        }
        store_.setFilter(ScanFilter{"a"});
        settle();
        saveWindow("browser-filtered", AppSection::trash);
        store_.setFilter(ScanFilter{});
        store_.setFocusedNode(std::nullopt);
        browser->setChartMode(ResultsMode::treemap);
        nextStage();
    }

    // The cleanup view over the real engine's recommendations for the script's cleanup fixture (a
    // folder outside /tmp, which the rules would take whole for temporary files), then the review
    // sheet over a few queued items, one of them gone from the disk (a blocking finding).
    void saveCleanupScreens() {
        const QByteArray fixture = qgetenv("SORVANE_SCREENSHOTS_CLEANUP");
        if (fixture.isEmpty()) {
            nextStage();
            return;
        }
        const TreeNode root = fixtureTree(fixture.toStdString());
        CleanupView view{store_};
        view.setPalette(WorkspaceStyle::darkPalette());
        view.setAutoFillBackground(true);
        view.resize(900, 760);
        view.setRecommendations(store_.cleanupEngine().recommendations(root, DeveloperRules::excluded));
        view.show();
        settle();
        saveImage(view, QStringLiteral("cleanup-view"));

        const auto& recommendations = view.recommendations();
        if (!recommendations.empty()) {
            store_.queueCleanupRecommendation(recommendations.front());
        }
        store_.queueCleanupCandidate(CleanupCandidate{fixture.toStdString() + "/Downloads/moved-away.zip",
                                                      "moved-away.zip", 52'000'000, 52'000'000,
                                                      FileCategory::archives, NodeKind::file});
        settle();
        saveImage(view, QStringLiteral("cleanup-view-queued"));
        CleanupReviewSheet sheet{store_};
        sheet.show();
        settle();
        saveImage(sheet, QStringLiteral("cleanup-review-sheet"));
        store_.clearDeletionQueue();
        nextStage();
    }

    // The folder's tree, as a scan would give it (files and folders, sizes summed upwards).
    static TreeNode fixtureTree(const std::string& path) {
        TreeNode node;
        node.path = path;
        node.name = std::filesystem::path{path}.filename().string();
        std::error_code error;
        if (!std::filesystem::is_directory(path, error)) {
            node.kind = NodeKind::file;
            node.size = node.allocated = std::filesystem::file_size(path, error);
            return node;
        }
        node.kind = NodeKind::dir;
        std::vector<TreeNode> children;
        for (const auto& entry : std::filesystem::directory_iterator{path, error}) {
            children.push_back(fixtureTree(entry.path().string()));
            node.size += children.back().size;
            node.allocated += children.back().allocated;
        }
        node.childCount = static_cast<std::int64_t>(children.size());
        node.children = TreeNodeList{std::move(children)};
        return node;
    }

    // Runs the next screen's own stage, or quits after the last. A stage may wait for the store and
    // calls nextStage() when its states are saved.
    void nextStage() {
        if (stages_.empty()) {
            std::printf("screenshots: saved in %s\n", qPrintable(folder_));
            QCoreApplication::exit(spokeOfMac_ ? 6 : 0);
            return;
        }
        auto stage = std::move(stages_.front());
        stages_.pop_front();
        stage();
    }

    void saveEverySection(const char* state) {
        for (const AppSection section : allCases<AppSection>()) {
            save(state, section);
        }
    }

    void save(const char* state, AppSection section) {
        store_.setSection(section);
        settle();
        saveWindow(state, section);
    }

    void saveWindow(const char* state, AppSection section) {
        const QString name = folder_ + QLatin1Char('/') + QLatin1String(state) + QLatin1Char('-') +
                             qtText(rawValue(section)) + QStringLiteral(".png");
        write(window_, name);
    }

    // Writes what `widget` shows to `name`, and notes any text on screen that names a Mac place or tool.
    void write(QWidget& widget, const QString& name) {
        if (!widget.grab().save(name)) {
            std::fprintf(stderr, "screenshots: could not write %s\n", qPrintable(name));
        }
        if (const auto mac = MacWording::firstShownOnScreen()) {
            std::fprintf(stderr, "screenshots: %s speaks of a Mac: \"%s\"\n", qPrintable(name),
                         qPrintable(*mac));
            spokeOfMac_ = true;
        }
    }

    void saveImage(QWidget& widget, const QString& baseName) {
        const QString name = folder_ + QLatin1Char('/') + baseName + QStringLiteral(".png");
        write(widget, name);
    }

    void saveMenu(const char* objectName) {
        auto* menu = window_.menuBar()->findChild<QMenu*>(QLatin1String(objectName));
        if (menu == nullptr) {
            return;
        }
        menu->popup(window_.mapToGlobal(QPoint{0, window_.menuBar()->height()}));
        settle();
        const QString name =
            folder_ + QStringLiteral("/menu-") + QLatin1String(objectName) + QStringLiteral(".png");
        write(*menu, name);
        menu->hide();
    }

    // The kit's elements side by side, as the screens will use them.
    void saveKit() {
        QWidget sample;
        sample.setPalette(WorkspaceStyle::darkPalette());
        sample.setAutoFillBackground(true);
        sample.resize(900, 520);
        auto* column = new QVBoxLayout(&sample);
        column->setContentsMargins(0, 0, 0, 24);
        auto* header =
            new WorkspaceHeader(QStringLiteral("Overview"), QStringLiteral("Macintosh HD & <b>more</b>"));
        header->actions()->addWidget(new WorkspaceButton(QStringLiteral("Rescan"), ButtonEmphasis::secondary,
                                                         QStringLiteral("sampleRescan")));
        header->actions()->addWidget(new WorkspaceButton(
            QStringLiteral("Smart Scan"), ButtonEmphasis::primary, QStringLiteral("sampleScan")));
        column->addWidget(header);
        auto* card = new WorkspaceCard(28);
        card->layout()->addWidget(new WorkspaceBadge(QStringLiteral("82% used"), WorkspaceStyle::orange()));
        card->layout()->addWidget(new StorageSegments({{60, WorkspaceStyle::orange()},
                                                       {25, WorkspaceStyle::blue()},
                                                       {0, Qt::red},
                                                       {15, WorkspaceStyle::muted()}},
                                                      10));
        auto* legends = new QHBoxLayout;
        legends->addWidget(new WorkspaceLegend(QStringLiteral("Used"), QStringLiteral("410.2 GB"),
                                               WorkspaceStyle::orange()));
        legends->addWidget(
            new WorkspaceLegend(QStringLiteral("Apps"), QStringLiteral("120 GB"), WorkspaceStyle::blue()));
        legends->addWidget(new WorkspaceLegend(QStringLiteral("Free"), {}, WorkspaceStyle::muted()));
        static_cast<QVBoxLayout*>(card->layout())->addLayout(legends);
        auto* cards = new QHBoxLayout;
        cards->setContentsMargins(32, 16, 32, 0);
        cards->addWidget(card);
        auto* empty = new EmptyStateView("folder.badge.plus", QStringLiteral("No Scan Yet"),
                                         QStringLiteral("Choose a folder to see what fills it."));
        empty->actions()->addWidget(new WorkspaceButton(
            QStringLiteral("Choose Folder"), ButtonEmphasis::primary, QStringLiteral("sampleChoose")));
        cards->addWidget(empty);
        column->addLayout(cards);
        column->addStretch();
        sample.show();
        settle();
        const QString name = folder_ + QStringLiteral("/kit.png");
        write(sample, name);
    }

    // Lets the new screen lay itself out and its deferred deletions run.
    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    MainWindow& window_;
    ScanStore& store_;
    QString folder_;
    QString scanFolder_;
    bool done_ = false;
    bool spokeOfMac_ = false; // the road then ends with status 6
    int smartScanRuns_ = 0;
    int duplicateStates_ = 0;
    // The states of screens beyond the sections' idle, finished and failed ones, one stage per screen.
    std::deque<std::function<void()>> stages_;
};

// Reports the first paint of the main window, once the event loop is back (the frame is then on
// screen), and quits.
class FirstFrameProbe final : public QObject {
public:
    explicit FirstFrameProbe(MainWindow& window)
        : QObject(&window)
        , window_(window) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!reported_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &window_) {
            reported_ = true;
            QTimer::singleShot(0, this, [] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                std::printf("first-frame-ns %lld\n",
                            static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MainWindow& window_;
    bool reported_ = false;
};

} // namespace

void installWarningCounter() {
    if (environment("SORVANE_SELF_TEST_FOLDER") != nullptr) {
        qInstallMessageHandler(countingHandler);
    }
}

void start(MainWindow& window, ScanStore& store) {
    if (const char* folder = environment("SORVANE_SELF_TEST_FOLDER")) {
        (new SelfTest(window, store, QString::fromLocal8Bit(folder)))->run();
    } else if (const char* screenshots = environment("SORVANE_SCREENSHOTS")) {
        const char* scan = environment("SORVANE_SCREENSHOTS_SCAN");
        (new Screenshots(window, store, QString::fromLocal8Bit(screenshots),
                         scan != nullptr ? QString::fromLocal8Bit(scan) : QString{}))
            ->run();
    } else if (const char* road = environment("SORVANE_WALKTHROUGH")) {
        const char* shots = environment("SORVANE_WALKTHROUGH_SHOTS");
        (new Walkthrough(window, store, shots != nullptr ? QString::fromLocal8Bit(shots) : QString{},
                         QString::fromLatin1(road).split(QLatin1Char(','), Qt::SkipEmptyParts)))
            ->run();
    } else if (environment("SORVANE_REPORT_FIRST_FRAME") != nullptr) {
        new FirstFrameProbe(window);
    }
}

} // namespace sorvane::LaunchHooks
