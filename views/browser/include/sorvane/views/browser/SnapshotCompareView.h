#pragma once
// The "Compared with previous scan" panel: the four signed totals and the three short lists (folder
// growth, new and deleted large files). Read-only.

#include <QWidget>
#include <array>
#include <sorvane/core/SnapshotComparison.h>

class QGridLayout;
class QLabel;

namespace sorvane {

class SnapshotCompareView final : public QWidget {
    Q_OBJECT

public:
    // The narrowest a list block may be; as many as fit share the width.
    static constexpr int minimumColumnWidth = 240;

    explicit SnapshotCompareView(const SnapshotComparison& comparison, QWidget* parent = nullptr);

    // How many columns the list blocks are laid out in now.
    [[nodiscard]] int columnCount() const noexcept { return columns_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layOutSections(int columns);

    QGridLayout* grid_;
    std::array<QWidget*, 3> sections_{};
    int columns_ = 0;
};

} // namespace sorvane
