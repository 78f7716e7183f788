#pragma once
// Drives the real window along a road of named stages, as a user would: through the controls'
// objectNames, waiting on the store's signals, with a screenshot after each stage. Any failed check
// prints "walkthrough: <stage>: <what went wrong>" and ends the application with status 1; the last
// stage is normally "quit", which leaves through the Quit command (status 0).
// Started by SORVANE_WALKTHROUGH=<stage>,<stage>,... (screenshots in SORVANE_WALKTHROUGH_SHOTS when set);
// scripts/walkthrough.sh runs the roads under Xvfb on a generated home folder.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <string>
#include <sorvane/store/AppSection.h>

class QCheckBox;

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
    // Saves the window (or the open Settings window) as <step>-<stage><suffix>.png.
    void screenshot(const QString& suffix = {});
    // Opens the section through its Go menu command.
    void show(AppSection section);
    void settle() const;
    [[nodiscard]] QWidget* shown() const;
    template <typename T> [[nodiscard]] T* find(const char* objectName) const;
    template <typename T> [[nodiscard]] T* require(const char* objectName);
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

    void startHomeScan();
    [[nodiscard]] QCheckBox* notificationsToggle();
    void closeSettings();
    void quitWhile(StoreSignal progressed, StoreSignal taskChanged, const std::function<bool()>& running,
                   const QString& what);

    MainWindow& window_;
    ScanStore& store_;
    QString shots_;
    QStringList road_;
    int position_ = -1;
    bool failed_ = false;
};

} // namespace sorvane
