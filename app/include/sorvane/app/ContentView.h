#pragma once
// The main window's content: the screen of the section the store shows. A section shown anew gets a
// newly built screen, so its local state starts afresh; Trash and Downloads share the analyzer
// workspace, which stays while the store moves between those two.

#include <QPointer>
#include <QWidget>
#include <optional>
#include <sorvane/store/AppSection.h>

class QHBoxLayout;

namespace sorvane {

class NavigationRailView;
class ScanStore;

class ContentView final : public QWidget {
    Q_OBJECT

public:
    // Non-owning: the application owns the store.
    explicit ContentView(ScanStore& store, QWidget* parent = nullptr);

    // The screen on show now.
    [[nodiscard]] QWidget* screen() const noexcept { return screen_; }
    [[nodiscard]] NavigationRailView& rail() const noexcept { return *rail_; }

private:
    void showSection();

    ScanStore& store_;
    QHBoxLayout* row_;
    NavigationRailView* rail_;
    QPointer<QWidget> screen_;
    std::optional<AppSection> shown_;
};

} // namespace sorvane
