#pragma once
// The largest-files list of the results browser: one row per file of the derivation's first 200,
// in the filtered result's order. The file kind is looked up once per row, when first shown.

#include <QAbstractListModel>
#include <memory>
#include <optional>
#include <sorvane/core/FileEntry.h>
#include <sorvane/core/FilteredScanResult.h>
#include <span>
#include <vector>

namespace sorvane {

struct BrowserDerivation;

class LargestFilesModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        sizeTextRole = Qt::UserRole + 1, // file-style byte count
        pathRole,                        // the full path as stored
        kindRole,                        // the file type's description
        symbolRole,                      // the category's symbol name
    };

    explicit LargestFilesModel(QObject* parent = nullptr);

    // Non-owning: the derivation must outlive its use here (the deriver replaces it only after
    // telling its views, which then set the new one).
    void setDerivation(const BrowserDerivation* derivation);
    // Null outside 0..rowCount()-1.
    [[nodiscard]] const FileEntry* entry(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    std::span<const FileEntry> files_;
    mutable std::vector<std::optional<QString>> kinds_;
};

} // namespace sorvane
