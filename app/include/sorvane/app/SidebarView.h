#pragma once
// The analyzer workspace's sidebar: the mounted volumes with their capacity bars and saved-scan
// hints, buttons that scan a folder or the home folder, the current scan's state and controls, its
// live figures and the loaded result's totals. It keeps no state: everything is drawn afresh from the
// store whenever a value it shows changes.

#include <QPointer>
#include <QScrollArea>

namespace sorvane {

class ScanStore;

class SidebarView final : public QScrollArea {
    Q_OBJECT

public:
    // Non-owning: the application owns the store.
    explicit SidebarView(ScanStore& store, QWidget* parent = nullptr);

private:
    void render();

    ScanStore& store_;
};

} // namespace sorvane
