#pragma once
// The results browser's folder tree: a lazy outline over the shared tree nodes, never a copy of them.
// Its one top row is the focus; a folder's rows (its children in stored order, aggregates included)
// are made when it is first opened. Each index points at a small view-side entry (node, parent, row),
// so `parent()` is O(1).

#include <QAbstractItemModel>
#include <memory>
#include <optional>
#include <sorvane/core/FilteredScanResult.h>
#include <sorvane/core/TreeNode.h>
#include <string>
#include <unordered_set>
#include <vector>

namespace sorvane {

struct BrowserDerivation;

// The mark beside a folder that is not complete yet, the first that applies.
enum class LoadMark {
    none,     // a file, or a complete folder
    failed,   // its load failed: the store's error is the help text
    scanning, // the scan is still running; it will come in
    loading,  // the background load is bringing it in
    loadable, // choosing it loads the next levels
};

// What decides the marks, from the store.
struct LoadMarkState {
    bool scanning = false;
    std::unordered_set<std::string> loadingPaths;
    std::unordered_set<std::string> failedPaths; // the folders the failed load was asked for
    std::optional<std::string> loadError;        // shown only on `failedPaths`

    [[nodiscard]] LoadMark mark(const TreeNode& node) const;
};

class FolderTreeModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Role {
        sizeTextRole = Qt::UserRole + 1, // file-style byte count
        symbolRole,                      // "folder", or the file's category symbol
        loadMarkRole,                    // LoadMark as int
        pathRole,
    };

    explicit FolderTreeModel(QObject* parent = nullptr);
    ~FolderTreeModel() override;

    // Shows the derivation's focus as the single top row, everything collapsed.
    // Non-owning: the derivation must outlive its use here (the deriver replaces it only after
    // telling its views, which then set the new one).
    void setDerivation(const BrowserDerivation* derivation);
    void setLoadMarks(LoadMarkState state);
    [[nodiscard]] const LoadMarkState& loadMarks() const noexcept { return marks_; }

    [[nodiscard]] const TreeNode* node(const QModelIndex& index) const;

    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] bool hasChildren(const QModelIndex& parent = {}) const override;
    [[nodiscard]] bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Entry {
        Entry(const TreeNode* shown, Entry* owner, int position)
            : node(shown)
            , parent(owner)
            , row(position) {}
        const TreeNode* node;
        Entry* parent;
        int row;
        bool fetched = false;
        std::vector<std::unique_ptr<Entry>> children;
    };
    [[nodiscard]] Entry* entry(const QModelIndex& index) const;
    void refreshMarks(Entry& from);

    std::unique_ptr<Entry> top_;
    LoadMarkState marks_;
};

} // namespace sorvane
