#pragma once
// The card a chart shows beside the pointer for the node under it: name, symbol and size, the full
// path wrapped as needed, and for a folder still loading a hint that opening it loads more. Laid out
// once per node and painted by the chart on top of its picture; it takes no pointer events.

#include <sorvane/core/TreeNode.h>

#include <QFont>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <string_view>

class QPainter;

namespace sorvane {

class ChartHoverTooltip {
public:
    // Takes the width offered, up to 320.
    ChartHoverTooltip(const TreeNode& node, double offeredWidth);

    [[nodiscard]] QSizeF size() const noexcept { return size_; }
    // How far the shadow reaches beyond the card, for repainting what the card covered.
    [[nodiscard]] static QMarginsF shadowMargins();

    // What the card shows, line by line.
    [[nodiscard]] const QString& name() const noexcept { return name_; }
    [[nodiscard]] const QString& sizeText() const noexcept { return sizeText_; }
    [[nodiscard]] std::string_view symbol() const noexcept { return symbol_; }
    [[nodiscard]] const QStringList& pathLines() const noexcept { return pathLines_; }
    [[nodiscard]] bool showsLoadingHint() const noexcept { return loadingHint_; }

    void paint(QPainter& painter, QPointF topLeft) const;

private:
    QString name_;
    QString shownName_; // elided to the card's width
    QString sizeText_;
    std::string_view symbol_;
    QStringList pathLines_;
    bool loadingHint_ = false;
    QSizeF size_;
};

} // namespace sorvane
