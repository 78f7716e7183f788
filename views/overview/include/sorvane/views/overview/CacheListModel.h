#pragma once
// The top-level cache folders as the Junk screen's list shows them: a row per folder, in the order
// the screen passes, with the row of the picked folder marked. A caches folder can hold many
// applications' folders, so the list is a model view drawn by CacheListDelegate.

#include <QAbstractListModel>
#include <optional>
#include <sorvane/core/TreeNode.h>
#include <string>
#include <vector>

namespace sorvane {

class CacheListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        sizeTextRole = Qt::UserRole + 1, // the folder's size as text
        isPickedRole,                    // whether the row is the inspected folder
    };

    explicit CacheListModel(QObject* parent = nullptr);

    void setFolders(std::vector<TreeNode> nodes, std::optional<std::string> pickedPath);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] const TreeNode& folder(int row) const;

private:
    std::vector<TreeNode> nodes_;
    std::optional<std::string> pickedPath_;
};

} // namespace sorvane
