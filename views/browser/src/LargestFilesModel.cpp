#include <sorvane/core/Format.h>
#include <sorvane/views/browser/BrowserDerivation.h>
#include <sorvane/views/browser/LargestFilesModel.h>
#include <sorvane/views/kit/CategoryVisuals.h>
#include <sorvane/views/kit/FileTypeResolver.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/UntrustedText.h>

namespace sorvane {

LargestFilesModel::LargestFilesModel(QObject* parent)
    : QAbstractListModel(parent) {}

void LargestFilesModel::setDerivation(const BrowserDerivation* derivation) {
    beginResetModel();
    files_ = derivation != nullptr ? derivation->largestFiles() : std::span<const FileEntry>{};
    kinds_.assign(files_.size(), std::nullopt);
    endResetModel();
}

const FileEntry* LargestFilesModel::entry(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < files_.size() ? &files_[static_cast<std::size_t>(row)]
                                                                     : nullptr;
}

int LargestFilesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(files_.size());
}

QVariant LargestFilesModel::data(const QModelIndex& index, int role) const {
    const FileEntry* file = entry(index.row());
    if (file == nullptr) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return qtName(file->name);
    case sizeTextRole:
        return qtText(formatByteCount(file->size));
    case pathRole:
        return qtText(file->path);
    case Qt::ToolTipRole:
        return UntrustedText::toolTip(qtName(file->path));
    case kindRole: {
        auto& kind = kinds_[static_cast<std::size_t>(index.row())];
        if (!kind) {
            kind = qtText(FileTypeResolver::displayName(file->path, file->category));
        }
        return *kind;
    }
    case symbolRole:
        return qtText(CategoryVisuals::iconName(file->category));
    default:
        return {};
    }
}

} // namespace sorvane
