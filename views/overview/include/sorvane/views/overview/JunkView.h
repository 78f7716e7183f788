#pragma once
// The Junk screen: the store's scan of the application caches folder, as a summary, a map or list of
// its top-level folders and an inspector of one of them, from which folders are queued for review.
// It starts no work of its own: choosing the section starts the caches scan in the store. It keeps
// only what is its own: the filter, the map or list choice and the picked folder.

#include <QWidget>
#include <sorvane/views/overview/RetiredWidgets.h>
#include <optional>
#include <sorvane/core/TreeNode.h>
#include <sorvane/views/overview/JunkModel.h>
#include <string>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QListView;
class QVBoxLayout;

namespace sorvane {

class EmptyStateView;

class CacheInspector;
class CacheListModel;
class CacheMapView;
class JunkSummaryCard;
class ScanStore;
class WorkspaceButton;
class WorkspaceHeader;

class JunkView final : public QWidget {
    Q_OBJECT

public:
    explicit JunkView(ScanStore& store, QWidget* parent = nullptr);

    [[nodiscard]] const std::string& query() const noexcept { return query_; }
    [[nodiscard]] bool mapMode() const noexcept { return mapMode_; }
    [[nodiscard]] const std::optional<std::string>& selectedPath() const noexcept { return selectedPath_; }
    [[nodiscard]] bool showingCleanup() const noexcept { return showingCleanup_; }

    // Queues every folder of `folders` that is not a gathered node, with its risks, then asks for the
    // review of the whole queue.
    void queue(const std::vector<TreeNode>& folders);
    // The review sheet was dismissed.
    void reviewDismissed();

Q_SIGNALS:
    // The review of the store's deletion queue is to be presented.
    void reviewRequested();

private:
    // The header and the content of the current state; the content is built anew only when the
    // state changes, so typing in the filter keeps the panels and their scroll positions.
    void refresh();
    void updateHeader(const ScanResult* result);
    void updateProgress();
    void showResult(const ScanResult& result);
    void pick(const TreeNode& folder);
    void setMapMode(bool map);
    [[nodiscard]] QWidget* makeResult();
    [[nodiscard]] QWidget* makeMapPanel();
    [[nodiscard]] QWidget* makeScanning();
    [[nodiscard]] QWidget* makeEmpty();
    [[nodiscard]] bool scanningCaches() const;
    // The folder of the store's running scan, as the user reads it, when it is not the caches folder.
    [[nodiscard]] std::optional<std::string> otherScanFolder() const;
    // The folder the inspector describes now, read afresh when one of its buttons acts.
    [[nodiscard]] std::optional<TreeNode> inspected() const;

    ScanStore& store_;
    std::string cachePath_;
    std::string query_;
    bool mapMode_ = true;
    std::optional<std::string> selectedPath_;
    bool showingCleanup_ = false;

    WorkspaceHeader* header_;
    QLineEdit* filter_;
    WorkspaceButton* rescan_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    std::optional<JunkModel::Content> shown_;
    // Parts of the result state; null in the other states.
    JunkSummaryCard* summary_ = nullptr;
    CacheMapView* map_ = nullptr;
    QListView* list_ = nullptr;
    CacheListModel* listModel_ = nullptr;
    CacheInspector* inspector_ = nullptr;
    QAbstractButton* mapButton_ = nullptr;
    QAbstractButton* listButton_ = nullptr;
    // Parts of the scanning state.
    QLabel* progressLine_ = nullptr;
    // The empty state, which tells of a scan of another folder while one runs.
    EmptyStateView* empty_ = nullptr;
    RetiredWidgets retired_;
};

} // namespace sorvane
