#pragma once
// Draws one queued item of the review sheet (name, size, "Remove", the short path, the findings, a
// divider) and turns a click on its "Remove" into a signal. Geometry comes from one layout, shared by
// painting and hit tests.

#include <QStyledItemDelegate>
#include <sorvane/core/DeletionQueueItem.h>
#include <vector>

namespace sorvane {

class DeletionQueueModel;

struct ReviewSheetRowLayout {
    QRect name;
    QRect size;
    QRect remove;
    QRect path;
    std::vector<QRect> findings;
    QRect divider;
    int height = 0;

    // The geometry of `item` in a row whose top-left and width are those of `row`.
    [[nodiscard]] static ReviewSheetRowLayout of(const QRect& row, const DeletionQueueItem& item);
};

class ReviewSheetRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Non-owning: the model belongs to the same sheet.
    explicit ReviewSheetRowDelegate(const DeletionQueueModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void removeRequested(const QString& path);

private:
    const DeletionQueueModel& model_;
};

} // namespace sorvane
