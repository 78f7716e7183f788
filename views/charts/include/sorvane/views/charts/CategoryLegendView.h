#pragma once
// The strip under a chart that names each category's colour: a dot and a title per category, in the
// order given, scrolling sideways without scroll bars when it does not fit.

#include <QScrollArea>
#include <sorvane/core/FileCategory.h>
#include <vector>

namespace sorvane {

class CategoryLegendView final : public QScrollArea {
    Q_OBJECT

public:
    explicit CategoryLegendView(QWidget* parent = nullptr);
    CategoryLegendView(std::vector<FileCategory> categories, QWidget* parent = nullptr);

    void setCategories(std::vector<FileCategory> categories);
    [[nodiscard]] const std::vector<FileCategory>& categories() const noexcept { return categories_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    // A vertical wheel scrolls the strip sideways: it has nowhere else to go.
    void wheelEvent(QWheelEvent* event) override;

private:
    std::vector<FileCategory> categories_;
};

} // namespace sorvane
