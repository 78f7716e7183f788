#pragma once
// Draws one queued item of the cleanup view (icon, name, full path, size, the remove button, one line
// per finding) and turns clicks on its name or its remove button into signals. Geometry comes from one
// layout, shared by painting, hit tests and tooltips.

#include <QStyledItemDelegate>
#include <sorvane/core/DeletionQueueItem.h>
#include <vector>

namespace sorvane {

class DeletionQueueModel;

struct QueueRowLayout {
    QRect icon;
    QRect name;
    QRect path;
    QRect size;
    QRect remove;
    struct Finding {
        QRect icon;
        QRect text;
    };
    std::vector<Finding> findings;
    int height = 0;

    // The name button: icon, name and path together.
    [[nodiscard]] QRect nameButton() const { return icon.united(name).united(path); }
    [[nodiscard]] static QueueRowLayout of(const QRect& row, const DeletionQueueItem& item);
};

class QueueRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Non-owning: the model belongs to the same view.
    explicit QueueRowDelegate(const DeletionQueueModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    void removeRequested(const QString& path);
    void revealRequested(const QString& path);

private:
    const DeletionQueueModel& model_;
};

} // namespace sorvane
