#pragma once
// The results browser's cleanup mode: a summary of what the cleanup rules found, the store's deletion
// queue with its findings, and one row per recommendation with its first items. The view classifies
// nothing: the browser computes the recommendations over its filtered tree and hands them in; every
// queue change and the move to the Trash are the store's.

#include <QWidget>
#include <sorvane/core/CleanupRecommendation.h>
#include <vector>

class QCheckBox;
class QLabel;
class QListView;
class QMessageBox;
class QPushButton;

namespace sorvane {

class DeletionQueueModel;
class EmptyStateView;
class RecommendationListModel;
class ScanStore;

class CleanupView final : public QWidget {
    Q_OBJECT

public:
    // Non-owning: the application owns the store, which outlives every view.
    explicit CleanupView(ScanStore& store, QWidget* parent = nullptr);

    // Shown in the order given (the engine's: largest first).
    void setRecommendations(std::vector<CleanupRecommendation> recommendations);
    [[nodiscard]] const std::vector<CleanupRecommendation>& recommendations() const;

    [[nodiscard]] bool includesDeveloperCleanup() const;
    // Sets the switch without telling the browser, which already knows.
    void setIncludesDeveloperCleanup(bool include);

    [[nodiscard]] bool showingTrashConfirmation() const noexcept { return confirmation_ != nullptr; }

signals:
    // The "Developer Mode" switch changed: the browser recomputes and calls setRecommendations.
    void includeDeveloperCleanupChanged(bool include);

private:
    void showSummary();
    void showQueue();
    void removeFromQueue(const QString& path);
    void confirmMove();

    ScanStore& store_;
    RecommendationListModel* recommendations_;
    DeletionQueueModel* queue_;
    QLabel* potentialSpace_;
    QLabel* recommendationCount_;
    QLabel* itemCount_;
    QCheckBox* developerMode_;
    QWidget* queueSection_;
    QLabel* queueMessage_;
    QLabel* queuedCount_;
    QLabel* queuedSize_;
    QWidget* blockingRisks_;
    QPushButton* clear_;
    QPushButton* moveToTrash_;
    QListView* queueList_;
    QListView* recommendationList_;
    EmptyStateView* noRecommendations_;
    QMessageBox* confirmation_ = nullptr;
};

} // namespace sorvane
