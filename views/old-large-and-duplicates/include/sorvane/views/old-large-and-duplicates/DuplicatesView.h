#pragma once
// The Duplicates screen: start, follow and cancel the store's duplicate search, read its sets in a list
// beside the detail of one set, choose keepers and copies, and move the chosen copies to the Trash
// after a confirmation. It keeps only what is its own: the chosen set and the report of its own move.
// Every job runs in the store.

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

class QLabel;
class QListView;
class QProgressBar;
class QStackedLayout;

namespace sorvane {

class MoveToTrashBar;
class DuplicateSetDetail;
class DuplicateSetListModel;
class DuplicateSummaryCard;
class ElidedLabel;
class EmptyStateView;
class ScanStore;
class WorkspaceButton;
class WorkspaceHeader;

class DuplicatesView final : public QWidget {
    Q_OBJECT

public:
    // Non-owning: the application owns the store.
    explicit DuplicatesView(ScanStore& store, QWidget* parent = nullptr);

    [[nodiscard]] const std::optional<std::string>& selectedGroupID() const noexcept {
        return selectedGroupID_;
    }
    [[nodiscard]] bool showingTrashConfirmation() const noexcept { return confirmation_ != nullptr; }

private:
    // The state shown and the header, after a change of the search's progress, result or error.
    void refreshContent();
    void refreshHeader();
    void refreshProgress();
    void refreshStart();
    // The list, the detail, the summary and the bar after a change of the result or the selection.
    void refreshSets();
    // The highlight and the detail of the chosen set (the first when the chosen one is gone).
    void showSelectedGroup();
    void refreshBar();
    // The bar's sum walks every file of the result: one walk per event loop turn, however many of
    // the store's properties changed in it (a keeper change sets the selection and the result).
    void scheduleBarRefresh();
    void chooseGroup(const std::string& id);
    void confirmMove();
    [[nodiscard]] QWidget* makeSearching();
    [[nodiscard]] QWidget* makeSets();
    [[nodiscard]] QWidget* makeStart();

    ScanStore& store_;
    std::optional<std::string> selectedGroupID_;
    // The report of the last move made from this screen, until a new search starts.
    std::optional<std::string> ownReport_;
    bool barRefreshPending_ = false;

    WorkspaceHeader* header_;
    WorkspaceButton* cancelButton_;
    WorkspaceButton* chooseButton_;
    QStackedLayout* pages_;
    QWidget* searching_;
    QLabel* phaseTitle_;
    QLabel* progressCount_;
    QProgressBar* hashProgress_;
    ElidedLabel* currentPath_;
    QWidget* sets_;
    DuplicateSummaryCard* summary_;
    DuplicateSetListModel* setModel_;
    QListView* setList_;
    DuplicateSetDetail* detail_;
    EmptyStateView* noDuplicates_;
    QWidget* start_;
    QLabel* startTitle_;
    QLabel* startMessage_;
    MoveToTrashBar* bar_;
    QPointer<QMessageBox> confirmation_;
};

} // namespace sorvane
