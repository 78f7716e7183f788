#include <QPainter>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/overview/CacheListDelegate.h>
#include <sorvane/views/overview/CacheListModel.h>

namespace sorvane {
namespace {

constexpr int padding = 12;
constexpr int dot = 8;
constexpr int gap = 8;

} // namespace

void CacheListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    if (index.data(CacheListModel::isPickedRole).toBool()) {
        QColor wash = WorkspaceStyle::blue();
        wash.setAlphaF(0.18F);
        painter->fillRect(row, wash);
    } else if (option.state & QStyle::State_MouseOver) {
        painter->fillRect(row, QColor{255, 255, 255, 10});
    }
    const QRect inner = row.adjusted(padding, padding, -padding, -padding);
    painter->setPen(Qt::NoPen);
    painter->setBrush(index.data(Qt::DecorationRole).value<QColor>());
    painter->drawEllipse(QRect{inner.left(), inner.center().y() - dot / 2 + 1, dot, dot});

    const QFont font = workspaceFont(TextStyle::body);
    const QFontMetrics metrics{font};
    painter->setFont(font);
    painter->setPen(option.palette.color(QPalette::WindowText));
    const QString size = index.data(CacheListModel::sizeTextRole).toString();
    const int sizeWidth = metrics.horizontalAdvance(size);
    painter->drawText(QRect{inner.right() - sizeWidth, inner.top(), sizeWidth + 1, inner.height()},
                      Qt::AlignRight | Qt::AlignVCenter, size);
    const int nameLeft = inner.left() + dot + gap;
    const int nameWidth = std::max(0, inner.right() - sizeWidth - gap - nameLeft);
    painter->drawText(QRect{nameLeft, inner.top(), nameWidth, inner.height()},
                      Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, nameWidth));

    painter->setPen(QPen{WorkspaceStyle::border(), 1});
    painter->drawLine(row.bottomLeft(), row.bottomRight());
    painter->restore();
}

QSize CacheListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize{200, QFontMetrics{workspaceFont(TextStyle::body)}.height() + 2 * padding + 1};
}

} // namespace sorvane
