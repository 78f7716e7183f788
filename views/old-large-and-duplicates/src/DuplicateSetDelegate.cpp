#include <QPainter>
#include <QPainterPath>
#include <sorvane/core/Format.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateBadge.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateFinderModel.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateSetDelegate.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateSetListModel.h>

namespace sorvane {

QSize DuplicateSetDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // The list gives each row the viewport's width; a row asking for more (the width before a vertical
    // scroll bar appeared) would be cut at the right and scroll sideways.
    return {0, rowHeight};
}

void DuplicateSetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const auto* model = qobject_cast<const DuplicateSetListModel*>(index.model());
    const DuplicateGroup* group = model != nullptr ? model->group(index.row()) : nullptr;
    if (group == nullptr) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    if (model->isHighlighted(index.row())) {
        QColor fill = WorkspaceStyle::blue();
        fill.setAlphaF(0.2F);
        QPainterPath shape;
        shape.addRoundedRect(QRectF{row}, 10, 10);
        painter->fillPath(shape, fill);
    }
    const QRect inner = row.adjusted(10, 10, -10, -10);
    const QColor primary = option.palette.color(QPalette::Text);
    const std::string_view name =
        DuplicateFinderModel::setName(*group, DuplicateFinderModel::listFallbackName);
    DuplicateBadge::paint(*painter, QRectF(inner.left(), inner.top(), 36, 36),
                          DuplicateFinderModel::badge(group->files.empty() ? std::string_view{} : name),
                          primary);

    // The freed bytes first, so the texts know how much width they may take.
    const bool skipped = model->isSkipped(index.row());
    QFont freedFont = workspaceFont(12, QFont::Bold);
    freedFont.setStrikeOut(skipped);
    const QString freed = qtText(formatByteCount(DuplicateFinderModel::freedBytes(*group)));
    const int freedWidth = QFontMetrics{freedFont}.horizontalAdvance(freed) + 1;
    painter->setFont(freedFont);
    painter->setPen(skipped ? WorkspaceStyle::muted() : primary);
    const QRect freedRect{inner.right() - freedWidth + 1, inner.top(), freedWidth, inner.height()};
    painter->drawText(freedRect, Qt::AlignRight | Qt::AlignVCenter, freed);

    const int textLeft = inner.left() + 36 + 12;
    const int textWidth = std::max(0, freedRect.left() - 3 - textLeft);
    const QFont nameFont = workspaceFont(12, QFont::Bold);
    const QFont lineFont = workspaceFont(11);
    const QFontMetrics nameMetrics{nameFont};
    const QFontMetrics lineMetrics{lineFont};
    const int blockHeight = nameMetrics.height() + 3 + lineMetrics.height();
    const int top = inner.top() + (inner.height() - blockHeight) / 2;
    painter->setFont(nameFont);
    painter->setPen(primary);
    painter->drawText(QRect{textLeft, top, textWidth, nameMetrics.height()}, Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(qtName(name), Qt::ElideMiddle, textWidth));

    const int lineTop = top + nameMetrics.height() + 3;
    const QString copies = qtText(DuplicateFinderModel::copiesText(*group));
    painter->setFont(lineFont);
    painter->setPen(WorkspaceStyle::muted());
    painter->drawText(QRect{textLeft, lineTop, textWidth, lineMetrics.height()},
                      Qt::AlignLeft | Qt::AlignVCenter, copies);
    if (DuplicateFinderModel::namesDiffer(*group)) {
        const int markLeft = textLeft + lineMetrics.horizontalAdvance(copies) + 4;
        painter->setPen(WorkspaceStyle::orange());
        painter->drawText(
            QRect{markLeft, lineTop, std::max(0, textLeft + textWidth - markLeft), lineMetrics.height()},
            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("\u00B7 Names differ"));
    }
    painter->restore();
}

} // namespace sorvane
