#pragma once
// The Overview screen: one volume's storage, the way into Smart Scan, the cleanup cards, the
// free-space history and the last Home scan, under a header with the scan, folder, search and
// refresh actions. A view over the store: it draws the derived values of DashboardModel afresh on
// every change of what it reads and hands every action to a store operation.
//
// Cards are defined in DashboardView*.cpp, one file per card.

#include <QWidget>
#include <cstdint>
#include <optional>
#include <sorvane/core/MountedVolume.h>
#include <sorvane/core/RecentScan.h>
#include <sorvane/views/overview/DashboardModel.h>
#include <string>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace sorvane {

class ScanStore;

class DashboardView final : public QWidget {
    Q_OBJECT

public:
    explicit DashboardView(ScanStore& store, QWidget* parent = nullptr);

    // --- Derived values, computed afresh at every read.
    [[nodiscard]] std::optional<MountedVolume> volume() const;
    [[nodiscard]] std::optional<RecentScan> homeScan() const;
    [[nodiscard]] std::uint64_t reclaimable() const;
    // The volume that holds the real home folder: where "/" stands in the design.
    [[nodiscard]] std::string homeVolumePath() const;

    // The search field's submit: the saved Home scan with the typed query, or a folder to scan.
    void openSearch();

    [[nodiscard]] const std::optional<std::string>& selectedVolumePath() const noexcept {
        return selectedVolumePath_;
    }

private:
    QWidget* makeHeader();
    // Many store changes come together (a refresh sets three properties); and a control must not be
    // deleted inside its own signal: the content is rebuilt once, after the event that changed it.
    void scheduleRebuild();
    void rebuild();
    void updateHeader();

    [[nodiscard]] QWidget* homeAccessCard();
    [[nodiscard]] QWidget* diskPicker();
    [[nodiscard]] QWidget* storageSummary(const MountedVolume& volume);
    [[nodiscard]] QWidget* cleanupCards();
    [[nodiscard]] QWidget* historyCard();
    [[nodiscard]] QWidget* lastScanCard();
    [[nodiscard]] static QWidget* scanMetric(const QString& title, const QString& value, const char* name);

    ScanStore& store_;
    std::optional<std::string> selectedVolumePath_;
    QPushButton* scanHome_ = nullptr;
    QPushButton* chooseFolder_ = nullptr;
    QLineEdit* search_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    bool rebuildScheduled_ = false;
};

} // namespace sorvane
