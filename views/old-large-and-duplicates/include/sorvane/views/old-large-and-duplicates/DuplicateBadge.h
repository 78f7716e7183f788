#pragma once
// The file-type badge of a duplicate set: the extension's first letters on a rounded square tinted by
// the kind of file. The set list paints it through `paint`; the set detail shows it as a widget.

#include <QWidget>
#include <sorvane/views/old-large-and-duplicates/DuplicateFinderModel.h>

class QPainter;

namespace sorvane {

class DuplicateBadge final : public QWidget {
    Q_OBJECT

public:
    DuplicateBadge(int edge, QWidget* parent = nullptr);
    void setBadge(DuplicateFinderModel::Badge badge);
    [[nodiscard]] const DuplicateFinderModel::Badge& badge() const noexcept { return badge_; }
    [[nodiscard]] QSize sizeHint() const override { return {edge_, edge_}; }

    [[nodiscard]] static QColor tintColor(DuplicateFinderModel::BadgeTint tint);
    // Paints the badge into `square`, its label in `foreground`.
    static void paint(QPainter& painter, const QRectF& square, const DuplicateFinderModel::Badge& badge,
                      const QColor& foreground);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int edge_;
    DuplicateFinderModel::Badge badge_;
};

} // namespace sorvane
