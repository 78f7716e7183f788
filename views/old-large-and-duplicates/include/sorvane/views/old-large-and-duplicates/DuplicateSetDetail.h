#pragma once
// The card beside the set list: the shown set's badge, name and figures with the button that skips or
// includes it, a warning when its copies carry different names, and a row per copy to choose the
// keeper, tick the copy for the Trash or show it in the file manager. Every change goes to the store.

#include <QWidget>
#include <optional>
#include <sorvane/services/DuplicateGroup.h>
#include <vector>

class QCheckBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace sorvane {

class DuplicateBadge;
class ElidedLabel;
class ScanStore;
class WorkspaceButton;

class DuplicateSetDetail final : public QWidget {
    Q_OBJECT

public:
    // Non-owning: the application owns the store.
    explicit DuplicateSetDetail(ScanStore& store, QWidget* parent = nullptr);
    // Shows `group` (none: the hint to choose a set). The copies are built anew only when the set or
    // its files changed; a selection change only redraws the ticks and the header button.
    void showGroup(const DuplicateGroup* group);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildCopies(const DuplicateGroup& group);
    void refreshSelection();
    // Takes a widget out of the card at once; it is deleted later, since the click being handled may
    // have come from inside it.
    void retire(QWidget* widget);

    ScanStore& store_;
    std::optional<DuplicateGroup> shown_;
    QLabel* hint_;
    QWidget* content_;
    DuplicateBadge* badge_;
    ElidedLabel* name_;
    QLabel* subtitle_;
    WorkspaceButton* toggleSet_;
    QWidget* namesWarning_;
    QScrollArea* copiesArea_;
    QWidget* copies_ = nullptr;
    std::vector<std::pair<std::string, QCheckBox*>> checkboxes_; // by path
    QWidget retired_;
};

} // namespace sorvane
