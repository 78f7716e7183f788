#pragma once
// Drives the real window along a road of named stages, as a user would: through the controls'
// objectNames, waiting on the store's signals, with a screenshot after each stage. Any failed check
// prints "walkthrough: <stage>: <what went wrong>" and ends the application with status 1; the last
// stage is normally "quit", which leaves through the Quit command (status 0).
// Started by SORVANE_WALKTHROUGH=<stage>,<stage>,... (screenshots in SORVANE_WALKTHROUGH_SHOTS when set);
// scripts/walkthrough.sh runs the roads under Xvfb on a generated home folder.

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>
#include <sorvane/store/AppSection.h>

class QAbstractButton;
class QCheckBox;
class QDialog;

namespace sorvane {

class MainWindow;
class ScanStore;

class Walkthrough final : public QObject {
public:
    // Non-owning: the application owns the window and the store; the walkthrough is a child of the
    // window. `shots` is the folder for the screenshots, `road` the stage names in order.
    Walkthrough(MainWindow& window, ScanStore& store, QString shots, QStringList road);

    // Starts the first stage once the event loop runs.
    void run();

    // The names every road may use.
    [[nodiscard]] static QStringList stageNames();

private:
    using Stage = void (Walkthrough::*)();
    struct NamedStage {
        const char* name;
        Stage stage;
    };
    static const NamedStage stages[];

    void next();
    void fail(const QString& message);
    void check(bool condition, const QString& message);
    using StoreSignal = void (ScanStore::*)();
    // Calls `then` once `done` holds: at once when it already does, else after one of the store's
    // `changed` signals; fails the stage after `seconds`.
    void waitUntil(std::initializer_list<StoreSignal> changed, std::function<bool()> done,
                   std::function<void()> then, const QString& what, int seconds = 60);
    // Calls `then` once `done` holds, looking every 50 ms: for what the views finish on their own
    // (a derivation on a worker, a rebuilt panel) rather than through a store signal.
    void pollUntil(std::function<bool()> done, std::function<void()> then, const QString& what,
                   int seconds = 60);
    // Saves the window (or the open sheet, or the open Settings window) as <step>-<stage><suffix>.png.
    void screenshot(const QString& suffix = {});
    // The window a user sees now: Settings or a sheet when one is open, else the main window.
    [[nodiscard]] QWidget* shownWindow();
    // Opens the section through its Go menu command.
    void show(AppSection section);
    void settle() const;
    // The scan in the store has ended, its result shown and no background load left.
    [[nodiscard]] bool scanFinished() const;
    [[nodiscard]] QWidget* shown() const;
    // The named child of `within` (the window when null), or null.
    template <typename T>
    [[nodiscard]] T* find(const char* objectName, const QObject* within = nullptr) const {
        return (within != nullptr ? within : &window_)->findChild<T*>(QLatin1String(objectName));
    }
    // As find, but a missing child fails the stage.
    template <typename T> [[nodiscard]] T* require(const char* objectName, const QObject* within = nullptr) {
        T* found = find<T>(objectName, within);
        if (found == nullptr) {
            fail(QStringLiteral("the window shows no %1").arg(QLatin1String(objectName)));
        }
        return found;
    }
    // A left click at `point` of `target`, as the mouse gives it: for rows that are painted, not widgets.
    static void clickAt(QWidget& target, QPoint point);
    void report(const QString& line) const;

    // The stages, in the order of the roads.
    void onboarding();
    void overview();
    void scanHome();
    void rescanHome();
    void smartScan();
    void trashAndDownloads();
    void changeSetting();
    void settingKept();
    void savedScansShown();
    void openSavedScans();
    void quit();
    void quitDuringScan();
    void quitDuringSmartScan();
    void quitDuringDuplicates();
    void holdScan();
    void timeHomeScan();
    // The Analyzer and its browse sheet (WalkthroughBrowser.cpp).
    void analyzerShown();
    void browseFolders();
    void browserComparison();
    void browserCleanup();
    // The cleanup sections (WalkthroughCleanup.cpp).
    void oldLarge();
    void junk();
    void duplicates();

    void startHomeScan();
    [[nodiscard]] QCheckBox* notificationsToggle();
    void closeSettings();
    void quitWhile(StoreSignal progressed, StoreSignal taskChanged, const std::function<bool()>& running,
                   const QString& what);
    // The browse sheet, opened through the Analyzer's "Browse folders & cleanup" link when it is not
    // open; null after a failure.
    QDialog* browseSheet();
    // Picks the browser's mode through its picker and calls `then` once its content is shown.
    void showBrowserMode(const char* mode, std::function<void()> then);
    // The steps of browseFolders once the tree has focused `folder`.
    void focusedThroughTree(QDialog* sheet, const std::string& folder);
    void filterNarrows(QDialog* sheet);
    // Closes the browse sheet through its Done button and goes on.
    void closeBrowseSheet();
    // The deletion queue was filled and its review is open: presses `move` (and `confirm`, when the
    // screen asks first), reports every queued path but `changed` as moved, and calls next() once the
    // move is done and each of them is gone from its place.
    void moveQueued(QAbstractButton* move, const char* confirm, const std::string& changed = {});
    // Reports `paths` as moved and calls next() once the move is over and every one is gone; a
    // `changed` item must still stand in its place, named in the report and still queued.
    void awaitMoved(const std::vector<std::string>& paths, const std::string& changed = {});
    // Replaces the first queued file by another of the same size, as a download saved again would,
    // and returns its path.
    std::string replaceFirstQueued();
    // The steps of duplicates once the first set is shown.
    void keepSecondCopy(QWidget& screen);

    MainWindow& window_;
    ScanStore& store_;
    QString shots_;
    QStringList road_;
    int position_ = -1;
    bool failed_ = false;
};

} // namespace sorvane
