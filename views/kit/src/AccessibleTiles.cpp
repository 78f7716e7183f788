#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <map>
#include <mutex>
#include <sorvane/views/kit/AccessibleTiles.h>

namespace sorvane {
namespace {

class TilesInterface;

// One painted item: it lives as long as its widget's interface, and names whatever item now stands
// at its index.
class TileInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TileInterface(TilesInterface& parent, int index)
        : parent_(parent)
        , index_(index) {}

    [[nodiscard]] bool isValid() const override;
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override;
    [[nodiscard]] QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* parent() const override;
    [[nodiscard]] QAccessibleInterface* child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    [[nodiscard]] QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    [[nodiscard]] QRect rect() const override;
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::ListItem; }
    [[nodiscard]] QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override;
    [[nodiscard]] QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TilesInterface& parent_;
    int index_;
};

class TilesInterface final : public QAccessibleWidget {
public:
    TilesInterface(QWidget* widget, AccessibleTiles& tiles)
        : QAccessibleWidget(widget, QAccessible::List)
        , tiles_(tiles) {}
    ~TilesInterface() override {
        for (const auto& [index, id] : children_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    [[nodiscard]] AccessibleTiles* tiles() const { return isValid() ? &tiles_ : nullptr; }
    [[nodiscard]] QWidget* shown() const { return widget(); }

    [[nodiscard]] int childCount() const override { return tiles_.accessibleTileCount(); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        auto found = children_.find(index);
        if (found == children_.end()) {
            auto* tile = new TileInterface(const_cast<TilesInterface&>(*this), index);
            found = children_.emplace(index, QAccessible::registerAccessibleInterface(tile)).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [index, id] : children_) {
            if (QAccessible::accessibleInterface(id) == child) {
                return index;
            }
        }
        return -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = widget()->mapFromGlobal(QPoint{x, y});
        for (int index = 0; index < childCount(); ++index) {
            if (tiles_.accessibleTileRect(index).contains(local)) {
                return child(index);
            }
        }
        return nullptr;
    }

private:
    AccessibleTiles& tiles_;
    mutable std::map<int, QAccessible::Id> children_;
};

bool TileInterface::isValid() const {
    const AccessibleTiles* tiles = parent_.tiles();
    return tiles != nullptr && index_ < tiles->accessibleTileCount();
}

QWindow* TileInterface::window() const {
    return parent_.window();
}

QAccessibleInterface* TileInterface::parent() const {
    return &parent_;
}

QString TileInterface::text(QAccessible::Text kind) const {
    return kind == QAccessible::Name && isValid() ? parent_.tiles()->accessibleTileName(index_) : QString{};
}

QRect TileInterface::rect() const {
    if (!isValid()) {
        return {};
    }
    const QRect local = parent_.tiles()->accessibleTileRect(index_);
    return {parent_.shown()->mapToGlobal(local.topLeft()), local.size()};
}

QAccessible::State TileInterface::state() const {
    QAccessible::State state;
    state.selectable = true;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.selected = parent_.tiles()->accessibleTileSelected(index_);
    state.invisible = parent_.tiles()->accessibleTileRect(index_).isEmpty();
    return state;
}

void TileInterface::doAction(const QString& action) {
    if (action == pressAction() && isValid()) {
        parent_.tiles()->pressAccessibleTile(index_);
    }
}

QAccessibleInterface* tilesFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    auto* tiles = dynamic_cast<AccessibleTiles*>(object);
    return widget != nullptr && tiles != nullptr ? new TilesInterface(widget, *tiles) : nullptr;
}

} // namespace

void AccessibleTiles::enable(QWidget& widget) {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&tilesFactory); });
    // An interface made while the widget was still being built (an accessibility event of its base
    // class, or one sent before the factory existed) knows nothing of the tiles: drop it, so that the
    // next query makes the right one.
    QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(&widget);
    if (existing != nullptr && dynamic_cast<TilesInterface*>(existing) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    }
}

} // namespace sorvane
