#pragma once
// The menu commands of the application, as QActions shared by the menu bar and anything else that
// offers them. Each shortcut is bound here once; the enabled states follow the store in one place.

#include <QObject>
#include <array>
#include <sorvane/store/AppSection.h>

class QAction;

namespace sorvane {

class ScanStore;

class AppCommands final : public QObject {
    Q_OBJECT

public:
    // The Go menu's sections, in menu order; the Analyzer is shown only when a scan opens it.
    static constexpr std::array<AppSection, 7> goSections{
        AppSection::home,     AppSection::smartScan, AppSection::junk,      AppSection::trash,
        AppSection::oldLarge, AppSection::downloads, AppSection::duplicates};

    // Non-owning: the application owns the store and outlives the commands.
    explicit AppCommands(ScanStore& store, QObject* parent = nullptr);

    [[nodiscard]] QAction* chooseFolder() const noexcept { return chooseFolder_; }
    [[nodiscard]] QAction* cancelScan() const noexcept { return cancelScan_; }
    [[nodiscard]] QAction* settings() const noexcept { return settings_; }
    [[nodiscard]] QAction* quit() const noexcept { return quit_; }
    [[nodiscard]] const std::array<QAction*, 7>& go() const noexcept { return go_; }

private:
    void updateEnabled();

    ScanStore& store_;
    QAction* chooseFolder_;
    QAction* cancelScan_;
    QAction* settings_;
    QAction* quit_;
    std::array<QAction*, 7> go_{};
};

} // namespace sorvane
