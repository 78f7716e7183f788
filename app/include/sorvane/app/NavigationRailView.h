#pragma once
// The fixed column at the main window's left edge: the sections in two groups with their size badges,
// a card for the running scan, the free space of the volume that holds the home folder, and Support.
// Everything it shows comes from the store; every row goes through `ScanStore::navigate`.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <sorvane/store/AppSection.h>

class QLabel;
class QVBoxLayout;

namespace sorvane {

class ElidedLabel;
class RailRow;
class ScanStore;
class StorageSegments;
class WorkspaceButton;

class NavigationRailView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int railWidth = 232;
    // Opens a new mail to the address; the desktop's mail program unless a test records it.
    using MailOpener = std::function<bool(const QString& address)>;

    // Non-owning: the application owns the store.
    explicit NavigationRailView(ScanStore& store, QWidget* parent = nullptr, MailOpener openMail = {});

    // The address the Support popover shows and writes to (a setting of the build).
    [[nodiscard]] static QString supportAddress();
    // The version the Support popover shows.
    [[nodiscard]] static QString version();

    // The Support popover while it is open.
    [[nodiscard]] QWidget* supportPopover() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showSections();
    void showBadges();
    void showScan();
    void showFreeSpace();
    void toggleSupport();

    ScanStore& store_;
    MailOpener openMail_;
    std::map<AppSection, RailRow*> rows_;
    QWidget* scanCard_;
    ElidedLabel* scanPath_;
    WorkspaceButton* pauseOrResume_;
    QWidget* freeSpaceCard_;
    QLabel* volumeName_;
    QLabel* usedPercent_;
    StorageSegments* usedBar_;
    QLabel* freeText_;
    QWidget* support_;
    QPointer<QWidget> popover_;
};

} // namespace sorvane
