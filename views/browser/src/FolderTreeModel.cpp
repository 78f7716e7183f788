#include <sorvane/core/Format.h>
#include <sorvane/views/browser/BrowserDerivation.h>
#include <sorvane/views/browser/FolderTreeModel.h>
#include <sorvane/views/kit/CategoryVisuals.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/UntrustedText.h>

namespace sorvane {
namespace {

bool isFolder(const TreeNode& node) {
    return node.kind == NodeKind::dir;
}

} // namespace

LoadMark LoadMarkState::mark(const TreeNode& node) const {
    if (!isFolder(node) || node.isComplete) {
        return LoadMark::none;
    }
    if (loadError && failedPaths.contains(node.path)) {
        return LoadMark::failed;
    }
    if (scanning) {
        return LoadMark::scanning;
    }
    return loadingPaths.contains(node.path) ? LoadMark::loading : LoadMark::loadable;
}

FolderTreeModel::FolderTreeModel(QObject* parent)
    : QAbstractItemModel(parent) {}

FolderTreeModel::~FolderTreeModel() = default;

void FolderTreeModel::setDerivation(const BrowserDerivation* derivation) {
    beginResetModel();
    top_.reset();
    if (derivation != nullptr) {
        top_ = std::make_unique<Entry>(derivation->focus, nullptr, 0);
    }
    endResetModel();
}

void FolderTreeModel::setLoadMarks(LoadMarkState state) {
    marks_ = std::move(state);
    if (top_) {
        refreshMarks(*top_);
    }
}

// Only the rows made so far can be on screen.
void FolderTreeModel::refreshMarks(Entry& from) {
    std::vector<Entry*> pending{&from};
    while (!pending.empty()) {
        Entry* entry = pending.back();
        pending.pop_back();
        const QModelIndex at = createIndex(entry->row, 0, entry);
        Q_EMIT dataChanged(at, at, {loadMarkRole, Qt::ToolTipRole});
        for (const auto& child : entry->children) {
            if (isFolder(*child->node)) {
                pending.push_back(child.get());
            }
        }
    }
}

FolderTreeModel::Entry* FolderTreeModel::entry(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Entry*>(index.internalPointer()) : nullptr;
}

const TreeNode* FolderTreeModel::node(const QModelIndex& index) const {
    const Entry* found = entry(index);
    return found != nullptr ? found->node : nullptr;
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) {
        return {};
    }
    if (!parent.isValid()) {
        return row == 0 && top_ ? createIndex(0, 0, top_.get()) : QModelIndex{};
    }
    Entry* owner = entry(parent);
    if (static_cast<std::size_t>(row) >= owner->children.size()) {
        return {};
    }
    return createIndex(row, 0, owner->children[static_cast<std::size_t>(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
    const Entry* found = entry(child);
    if (found == nullptr || found->parent == nullptr) {
        return {};
    }
    return createIndex(found->parent->row, 0, found->parent);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return top_ ? 1 : 0;
    }
    return parent.column() == 0 ? static_cast<int>(entry(parent)->children.size()) : 0;
}

int FolderTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return top_ != nullptr;
    }
    return !entry(parent)->node->childSpan().empty();
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const {
    const Entry* owner = entry(parent);
    return owner != nullptr && !owner->fetched && !owner->node->childSpan().empty();
}

void FolderTreeModel::fetchMore(const QModelIndex& parent) {
    Entry* owner = entry(parent);
    if (owner == nullptr || owner->fetched) {
        return;
    }
    owner->fetched = true;
    const auto children = owner->node->childSpan();
    if (children.empty()) {
        return;
    }
    beginInsertRows(parent, 0, static_cast<int>(children.size()) - 1);
    owner->children.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        owner->children.push_back(std::make_unique<Entry>(&children[i], owner, static_cast<int>(i)));
    }
    endInsertRows();
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const {
    const TreeNode* shown = node(index);
    if (shown == nullptr) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (shown->childSpan().empty()) {
        flags |= Qt::ItemNeverHasChildren;
    }
    return flags;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
    const TreeNode* shown = node(index);
    if (shown == nullptr) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return qtName(shown->name);
    case sizeTextRole:
        return qtText(formatByteCount(shown->size));
    case symbolRole:
        return qtText(isFolder(*shown) ? std::string_view{"folder"}
                                       : CategoryVisuals::iconName(shown->category));
    case loadMarkRole:
        return static_cast<int>(marks_.mark(*shown));
    case pathRole:
        return qtText(shown->path);
    case Qt::ToolTipRole:
        switch (marks_.mark(*shown)) {
        case LoadMark::failed:
            return UntrustedText::toolTip(qtName(*marks_.loadError));
        case LoadMark::scanning:
            return QStringLiteral("Full scan continues in the background");
        case LoadMark::loadable:
            return QStringLiteral("Open to load the next 6 levels");
        case LoadMark::none:
        case LoadMark::loading:
            break;
        }
        return {};
    default:
        return {};
    }
}

} // namespace sorvane
