#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <unordered_set>
#include <sorvane/app/AppCommands.h>
#include <sorvane/app/AppRootView.h>
#include <sorvane/app/ContentView.h>
#include <sorvane/app/MainWindow.h>
#include <sorvane/app/OnboardingView.h>
#include <sorvane/app/SettingsView.h>
#include "MacWording.h"
#include "Walkthrough.h"
#include <sorvane/core/ScanHistoryStore.h>
#include <sorvane/services/AppSettings.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/overview/DashboardModel.h>

namespace sorvane {
namespace {

constexpr int roadTimeoutSeconds = 240;

// The process's peak resident memory in KiB (VmHWM), 0 when unknown.
long peakResidentKiB() {
    std::ifstream status{"/proc/self/status"};
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

// Nanoseconds since 1970, the clock the benchmark scripts stamp their start with.
long long wallClockNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

bool smartScanDone(const ScanStore& store) {
    return !store.smartScanTask() && (store.smartScanResult() || store.smartScanError());
}

} // namespace

// Each road is a list of these names; a screen adds its stage here and in the header.
const Walkthrough::NamedStage Walkthrough::stages[] = {
    {"onboarding", &Walkthrough::onboarding},
    {"overview", &Walkthrough::overview},
    {"scanHome", &Walkthrough::scanHome},
    {"analyzerShown", &Walkthrough::analyzerShown},
    {"browseFolders", &Walkthrough::browseFolders},
    {"rescanHome", &Walkthrough::rescanHome},
    {"browserComparison", &Walkthrough::browserComparison},
    {"browserCleanup", &Walkthrough::browserCleanup},
    {"oldLarge", &Walkthrough::oldLarge},
    {"junk", &Walkthrough::junk},
    {"duplicates", &Walkthrough::duplicates},
    {"smartScan", &Walkthrough::smartScan},
    {"trashAndDownloads", &Walkthrough::trashAndDownloads},
    {"changeSetting", &Walkthrough::changeSetting},
    {"settingKept", &Walkthrough::settingKept},
    {"savedScansShown", &Walkthrough::savedScansShown},
    {"openSavedScans", &Walkthrough::openSavedScans},
    {"quit", &Walkthrough::quit},
    {"quitDuringScan", &Walkthrough::quitDuringScan},
    {"quitDuringSmartScan", &Walkthrough::quitDuringSmartScan},
    {"quitDuringDuplicates", &Walkthrough::quitDuringDuplicates},
    {"holdScan", &Walkthrough::holdScan},
    {"timeHomeScan", &Walkthrough::timeHomeScan},
};

bool Walkthrough::scanFinished() const {
    // A result with unreadable folders gets a background rescan at once; it ends before the next scan.
    return store_.state().phase() == ScanStore::State::Phase::finished && store_.result().has_value() &&
           !store_.scanTask() && !store_.hasDirectoryLoadTask();
}

Walkthrough::Walkthrough(MainWindow& window, ScanStore& store, QString shots, QStringList road)
    : QObject(&window)
    , window_(window)
    , store_(store)
    , shots_(std::move(shots))
    , road_(std::move(road)) {}

QStringList Walkthrough::stageNames() {
    QStringList names;
    for (const auto& named : stages) {
        names << QLatin1String(named.name);
    }
    return names;
}

void Walkthrough::run() {
    for (const QString& name : road_) {
        if (!stageNames().contains(name)) {
            std::fprintf(stderr, "walkthrough: no stage is named \"%s\"; the stages are %s\n",
                         qPrintable(name), qPrintable(stageNames().join(QStringLiteral(", "))));
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(2); });
            return;
        }
    }
    report(QStringLiteral("pid %1").arg(::getpid()));
    QTimer::singleShot(std::chrono::seconds{roadTimeoutSeconds}, this, [this] {
        fail(QStringLiteral("the road took longer than %1 s").arg(roadTimeoutSeconds));
    });
    QTimer::singleShot(0, this, &Walkthrough::next);
}

void Walkthrough::next() {
    if (failed_) {
        return;
    }
    if (position_ >= 0) {
        screenshot();
        if (const auto mac = MacWording::firstShownOnScreen()) {
            fail(QStringLiteral("the window speaks of a Mac: \"%1\"").arg(*mac));
            return;
        }
        report(road_[position_] + QStringLiteral(": passed"));
    }
    ++position_;
    if (position_ == road_.size()) {
        report(QStringLiteral("the road ended without quitting"));
        return;
    }
    settle();
    for (const auto& named : stages) {
        if (road_[position_] == QLatin1String(named.name)) {
            (this->*named.stage)();
            return;
        }
    }
}

void Walkthrough::fail(const QString& message) {
    if (failed_) {
        return;
    }
    failed_ = true;
    const QString stage =
        position_ >= 0 && position_ < road_.size() ? road_[position_] : QStringLiteral("start");
    std::fprintf(stderr, "walkthrough: %s: %s\n", qPrintable(stage), qPrintable(message));
    screenshot();
    QCoreApplication::exit(1);
}

void Walkthrough::check(bool condition, const QString& message) {
    if (!condition) {
        fail(message);
    }
}

void Walkthrough::waitUntil(std::initializer_list<StoreSignal> changed, std::function<bool()> done,
                            std::function<void()> then, const QString& what, int seconds) {
    if (done()) {
        then();
        return;
    }
    // The guard ends both the connection and the timer once one of them has fired.
    auto* guard = new QObject(this);
    auto fired = std::make_shared<bool>(false);
    for (const StoreSignal signal : changed) {
        connect(&store_, signal, guard, [guard, fired, done, then] {
            if (!*fired && done()) {
                *fired = true;
                guard->deleteLater();
                then();
            }
        });
    }
    QTimer::singleShot(std::chrono::seconds{seconds}, guard, [this, guard, fired, what, seconds] {
        if (!*fired) {
            *fired = true;
            guard->deleteLater();
            fail(QStringLiteral("no %1 within %2 s (scan state %3 \"%4\", %5)")
                     .arg(what)
                     .arg(seconds)
                     .arg(static_cast<int>(store_.state().phase()))
                     .arg(qtText(store_.state().message()), store_.scanTask()
                                                                ? QStringLiteral("a scan task")
                                                                : QStringLiteral("no scan task")));
        }
    });
}

void Walkthrough::pollUntil(std::function<bool()> done, std::function<void()> then, const QString& what,
                            int seconds) {
    if (done()) {
        then();
        return;
    }
    auto* timer = new QTimer(this);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{seconds};
    connect(timer, &QTimer::timeout, this, [this, timer, done, then, what, seconds, deadline] {
        if (failed_) {
            timer->deleteLater();
        } else if (done()) {
            timer->deleteLater();
            then();
        } else if (std::chrono::steady_clock::now() > deadline) {
            timer->deleteLater();
            fail(QStringLiteral("no %1 within %2 s").arg(what).arg(seconds));
        }
    });
    timer->start(50);
}

void Walkthrough::screenshot(const QString& suffix) {
    if (shots_.isEmpty() || position_ < 0 || position_ >= road_.size()) {
        return;
    }
    settle();
    const QString name = QStringLiteral("%1/%2-%3%4.png")
                             .arg(shots_)
                             .arg(position_ + 1, 2, 10, QLatin1Char('0'))
                             .arg(road_[position_], suffix);
    if (!shownWindow()->grab().save(name)) {
        std::fprintf(stderr, "walkthrough: could not write %s\n", qPrintable(name));
    }
}

QWidget* Walkthrough::shownWindow() {
    // A sheet is a window of its own: the window's picture would not show it.
    QWidget* settings = window_.settingsWindow();
    QWidget* sheet = QApplication::activeModalWidget();
    return settings != nullptr && settings->isVisible() ? settings
           : sheet != nullptr && sheet->isVisible()     ? sheet
                                                        : static_cast<QWidget*>(&window_);
}

void Walkthrough::show(AppSection section) {
    const QString name = QStringLiteral("go.") + qtText(rawValue(section));
    for (QAction* action : window_.commands().go()) {
        if (action->objectName() == name) {
            action->trigger();
            settle();
            return;
        }
    }
    fail(QStringLiteral("the Go menu has no %1").arg(name));
}

// Lets a new screen lay itself out and its deferred deletions run.
void Walkthrough::settle() const {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

QWidget* Walkthrough::shown() const {
    return window_.content() != nullptr ? window_.content()->screen() : nullptr;
}

void Walkthrough::clickAt(QWidget& target, QPoint point) {
    const QPointF local{point};
    const QPointF global{target.mapToGlobal(point)};
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event{type,
                          local,
                          global,
                          Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier};
        QApplication::sendEvent(&target, &event);
    }
}

void Walkthrough::report(const QString& line) const {
    std::printf("walkthrough: %s\n", qPrintable(line));
    std::fflush(stdout);
}

// --- First launch

void Walkthrough::onboarding() {
    if (window_.root().onboarding() == nullptr) {
        fail(QStringLiteral("a first launch shows no onboarding guide"));
        return;
    }
    while (const OnboardingView* guide = window_.root().onboarding()) {
        screenshot(QStringLiteral("-page%1").arg(guide->step()));
        auto* forward = guide->findChild<QPushButton*>(QStringLiteral("onboardingForward"));
        if (forward == nullptr) {
            fail(QStringLiteral("the guide's page %1 has no forward button").arg(guide->step()));
            return;
        }
        forward->click();
        settle();
    }
    check(window_.content() != nullptr, QStringLiteral("Get Started shows no sections"));
    check(store_.section() == AppSection::home, QStringLiteral("Get Started does not land on the Overview"));
    next();
}

void Walkthrough::overview() {
    if (store_.section() != AppSection::home) {
        show(AppSection::home);
    }
    const std::string home = realHomeDirectoryURL();
    waitUntil(
        {&ScanStore::mountedVolumesChanged}, [this] { return !store_.mountedVolumes().empty(); },
        [this, home] {
            settle();
            const std::string volumePath = DashboardModel::homeVolumePath(store_.mountedVolumes(), home);
            const auto volume = DashboardModel::volume(store_.mountedVolumes(), std::nullopt, volumePath);
            auto* available = require<QLabel>("overview.available");
            auto* name = require<QLabel>("overview.volumeName");
            if (available == nullptr || name == nullptr || failed_) {
                return;
            }
            check(volume.has_value() && volume->path == volumePath,
                  QStringLiteral("the Overview does not show the home folder's volume %1")
                      .arg(qtText(volumePath)));
            check(!available->text().isEmpty() && name->text().startsWith(qtText(volume ? volume->name : "")),
                  QStringLiteral("the Overview shows \"%1\" for volume \"%2\"")
                      .arg(available->text(), name->text()));
            report(QStringLiteral("the Overview shows %1 on %2").arg(available->text(), name->text()));
            next();
        },
        QStringLiteral("volumes listed"));
}

// --- Scans of the home folder

void Walkthrough::startHomeScan() {
    if (store_.section() != AppSection::home) {
        show(AppSection::home);
    }
    if (auto* scan = require<QPushButton>("overview.scanHome")) {
        check(scan->isEnabled(), QStringLiteral("\"Scan Home Folder\" is disabled"));
        scan->click();
    }
}

void Walkthrough::scanHome() {
    const std::size_t savedBefore = store_.recentScans().size();
    startHomeScan();
    waitUntil(
        {&ScanStore::scanTaskChanged, &ScanStore::directoryLoadTaskChanged},
        [this] { return scanFinished(); },
        [this, savedBefore] {
            const ScanResult& result = *store_.result();
            const std::string home = realHomeDirectoryURL();
            check(result.targetPath == home, QStringLiteral("the scan was of %1, not the home folder %2")
                                                 .arg(qtText(result.targetPath), qtText(home)));
            check(store_.section() == AppSection::analyzer,
                  QStringLiteral("the scan does not show the Analyzer"));
            if (const char* largest = std::getenv("SORVANE_WALKTHROUGH_LARGEST")) {
                check(!result.largestFiles.empty() && result.largestFiles.front().path == largest,
                      QStringLiteral("the largest file is %1, not %2")
                          .arg(result.largestFiles.empty() ? QStringLiteral("none")
                                                           : qtText(result.largestFiles.front().path),
                               QString::fromLocal8Bit(largest)));
            }
            check(store_.recentScans().size() == savedBefore + 1 ||
                      savedBefore == ScanHistoryStore::maxRecentScans,
                  QStringLiteral("the scan was not saved"));
            report(QStringLiteral("scanned %1 files, %2 folders, %3 errors")
                       .arg(result.totalFiles)
                       .arg(result.totalDirs)
                       .arg(result.errors));
            next();
        },
        QStringLiteral("finished Home scan"));
}

void Walkthrough::rescanHome() {
    const std::string previous = store_.result() ? store_.result()->scanId : std::string{};
    startHomeScan();
    waitUntil(
        {&ScanStore::scanTaskChanged, &ScanStore::directoryLoadTaskChanged},
        [this, previous] { return scanFinished() && store_.result()->scanId != previous; },
        [this, previous] {
            const auto& comparison = store_.snapshotComparison();
            check(comparison.has_value() && comparison->previousScanId == previous &&
                      comparison->currentScanId == store_.result()->scanId,
                  QStringLiteral("the second scan shows no comparison with the first"));
            if (comparison) {
                report(QStringLiteral("compared with the previous scan: %1 bytes, %2 files")
                           .arg(comparison->totalSizeDelta)
                           .arg(comparison->totalFilesDelta));
            }
            next();
        },
        QStringLiteral("finished second Home scan"));
}

// --- Cleaning

void Walkthrough::smartScan() {
    show(AppSection::smartScan);
    if (auto* start = require<QPushButton>("startScan")) {
        start->click();
    }
    waitUntil(
        {&ScanStore::smartScanTaskChanged}, [this] { return smartScanDone(store_); },
        [this] {
            check(store_.smartScanResult().has_value(),
                  QStringLiteral("the Smart Scan failed: %1")
                      .arg(qtText(store_.smartScanError().value_or(""))));
            if (failed_) {
                return;
            }
            // Exactly one item is confirmed: the first one listed.
            std::optional<SmartScanItem> chosen;
            for (const auto& category : store_.smartScanResult()->categories) {
                if (!category.items.empty()) {
                    chosen = category.items.front();
                    break;
                }
            }
            if (!chosen) {
                fail(QStringLiteral("the Smart Scan found nothing in the fixture's caches"));
                return;
            }
            store_.setSelectedSmartItems({chosen->path});
            settle();
            screenshot(QStringLiteral("-selected"));
            if (auto* move = require<QPushButton>("moveToTrash")) {
                move->click();
            }
            settle();
            auto* confirm = require<QAbstractButton>("confirmMove");
            if (confirm == nullptr) {
                return;
            }
            confirm->click();
            awaitMoved({chosen->path});
        },
        QStringLiteral("finished Smart Scan"));
}

void Walkthrough::trashAndDownloads() {
    show(AppSection::trash);
    QWidget* trash = shown();
    check(trash != nullptr && trash->objectName() == QStringLiteral("analyzerWorkspace"),
          QStringLiteral("Trash shows %1, not its workspace")
              .arg(trash ? trash->objectName() : QStringLiteral("nothing")));
    screenshot(QStringLiteral("-trash"));
    show(AppSection::downloads);
    check(shown() == trash, QStringLiteral("Downloads does not share the Trash's workspace"));
    next();
}

// --- Settings and restarts

// Opens the Settings window through its command; its notifications box, or null after a failure.
QCheckBox* Walkthrough::notificationsToggle() {
    window_.commands().settings()->trigger();
    settle();
    SettingsView* settings = window_.settingsWindow();
    auto* toggle = settings != nullptr
                       ? settings->findChild<QCheckBox*>(QStringLiteral("notificationsToggle"))
                       : nullptr;
    if (toggle == nullptr) {
        fail(QStringLiteral("the Settings window has no notificationsToggle"));
    }
    return toggle;
}

void Walkthrough::closeSettings() {
    screenshot();
    if (SettingsView* settings = window_.settingsWindow()) {
        settings->close();
    }
    next();
}

void Walkthrough::changeSetting() {
    check(AppSettings::notificationsEnabled(), QStringLiteral("notifications are already off"));
    if (QCheckBox* toggle = notificationsToggle()) {
        toggle->click();
        check(!AppSettings::notificationsEnabled(), QStringLiteral("unticking notifications kept them on"));
        closeSettings();
    }
}

void Walkthrough::settingKept() {
    check(window_.root().onboarding() == nullptr,
          QStringLiteral("a second launch shows the onboarding again"));
    check(!AppSettings::notificationsEnabled(), QStringLiteral("notifications are on again after a restart"));
    if (QCheckBox* toggle = notificationsToggle()) {
        check(!toggle->isChecked(), QStringLiteral("the Settings window shows notifications on"));
        closeSettings();
    }
}

void Walkthrough::savedScansShown() {
    check(window_.root().onboarding() == nullptr,
          QStringLiteral("a later launch shows the onboarding again"));
    const std::string home = realHomeDirectoryURL();
    check(DashboardModel::homeScan(store_.recentScans(), home).has_value(),
          QStringLiteral("the saved Home scan is not listed (%1 saved scans)")
              .arg(store_.recentScans().size()));
    report(QStringLiteral("%1 saved scans listed").arg(store_.recentScans().size()));
    next();
}

// Opens every saved scan in turn: a damaged one fails with its message, and the others still open.
void Walkthrough::openSavedScans() {
    int opened = 0;
    int damaged = 0;
    for (const RecentScan& entry : std::vector<RecentScan>{store_.recentScans()}) {
        store_.loadRecentScan(entry);
        if (store_.state().phase() == ScanStore::State::Phase::failed) {
            ++damaged;
            report(QStringLiteral("damaged saved scan: %1").arg(qtText(store_.state().message())));
        } else if (store_.result() && store_.result()->scanId == entry.id) {
            ++opened;
        }
        // A saved scan with incomplete folders starts a background rescan; it is not needed here.
        store_.cancelDirectoryLoad();
    }
    report(QStringLiteral("opened %1 saved scans, %2 damaged").arg(opened).arg(damaged));
    check(opened > 0, QStringLiteral("no saved scan opens"));
    next();
}

void Walkthrough::quit() {
    window_.commands().quit()->trigger();
}

// --- Leaving while work runs

// Quits at the job's first progress report, so the worker is surely at work (the helper started,
// files open); a job that ends first fails the stage.
void Walkthrough::quitWhile(StoreSignal progressed, StoreSignal taskChanged,
                            const std::function<bool()>& running, const QString& what) {
    if (!running()) {
        fail(QStringLiteral("the %1 had ended before the quit").arg(what));
        return;
    }
    auto progressSeen = std::make_shared<bool>(false);
    connect(&store_, progressed, this, [progressSeen] { *progressSeen = true; });
    waitUntil(
        {progressed, taskChanged}, [progressSeen, running] { return *progressSeen || !running(); },
        [this, running, what] {
            check(running(),
                  QStringLiteral("the %1 ended before the quit; the home folder is too small").arg(what));
            report(QStringLiteral("quitting during the %1").arg(what));
            quit();
        },
        QStringLiteral("progress of the %1").arg(what));
}

void Walkthrough::quitDuringScan() {
    startHomeScan();
    quitWhile(
        &ScanStore::progressChanged, &ScanStore::scanTaskChanged,
        [this] { return store_.scanTask().has_value(); }, QStringLiteral("scan"));
}

void Walkthrough::quitDuringSmartScan() {
    show(AppSection::smartScan);
    store_.startSmartScan();
    quitWhile(
        &ScanStore::smartScanProgressChanged, &ScanStore::smartScanTaskChanged,
        [this] { return store_.smartScanTask().has_value(); }, QStringLiteral("Smart Scan"));
}

void Walkthrough::quitDuringDuplicates() {
    store_.startDuplicateScan({realHomeDirectoryURL()});
    quitWhile(
        &ScanStore::duplicateProgressChanged, &ScanStore::duplicateScanTaskChanged,
        [this] { return store_.duplicateScanTask().has_value(); }, QStringLiteral("duplicate search"));
}

// Starts a Home scan and stays; once the helper reports progress the script kills the application.
void Walkthrough::holdScan() {
    startHomeScan();
    check(store_.scanTask().has_value(), QStringLiteral("the Home scan did not start"));
    waitUntil(
        {&ScanStore::progressChanged, &ScanStore::scanTaskChanged},
        [this] { return store_.progress().has_value() || !store_.scanTask(); },
        [this] {
            check(store_.scanTask().has_value(), QStringLiteral("the scan ended before it could be killed"));
            report(QStringLiteral("scanning"));
        },
        QStringLiteral("progress of the scan"));
}

// The start-up benchmark of a Home scan: the wall-clock time once the finished scan is drawn in the
// Analyzer, and the peak memory with it loaded.
void Walkthrough::timeHomeScan() {
    report(QStringLiteral("home-scan-clicked-ns %1").arg(wallClockNs()));
    startHomeScan();
    waitUntil(
        {&ScanStore::scanTaskChanged, &ScanStore::directoryLoadTaskChanged},
        [this] { return scanFinished(); },
        [this] {
            check(store_.section() == AppSection::analyzer && shown() != nullptr,
                  QStringLiteral("the finished scan is not shown in the Analyzer"));
            settle();
            report(QStringLiteral("home-scan-shown-ns %1").arg(wallClockNs()));
            report(QStringLiteral("peak-rss-kib %1 nodes-files %2")
                       .arg(peakResidentKiB())
                       .arg(store_.result()->totalFiles));
            next();
        },
        QStringLiteral("finished Home scan"), roadTimeoutSeconds);
}

} // namespace sorvane
