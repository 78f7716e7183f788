#pragma once
// One mounted volume in the sidebar: a row button that scans it (or opens its saved scan), and the
// volume's context menu, which stays available while the button is disabled by a running scan.

#include <QWidget>
#include <optional>
#include <sorvane/core/MountedVolume.h>
#include <sorvane/core/RecentScan.h>

class QPushButton;

namespace sorvane {

class ScanStore;

class SidebarVolumeRow final : public QWidget {
public:
    // Non-owning: the application owns the store. The row shows `volume` as the store holds it now.
    SidebarVolumeRow(ScanStore& store, MountedVolume volume, QWidget* parent = nullptr);

    void setBusy(bool busy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void click();
    void showMenu(QPoint at);
    // The volume's newest saved scan, asked afresh: it may have gone since the row was drawn.
    [[nodiscard]] std::optional<RecentScan> savedScan() const;

    ScanStore& store_;
    MountedVolume volume_;
    QPushButton* button_;
};

} // namespace sorvane
