#pragma once
// A clickable row or chip that paints an item: its colour mark, its title (elided in the middle) and its
// size. The whole padded rectangle takes clicks. It is handed a new item instead of being made again.

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <sorvane/views/analyzer/AnalyzerItem.h>

namespace sorvane {

class AnalyzerItemButton final : public QAbstractButton {
public:
    enum class Look { row, chip };

    explicit AnalyzerItemButton(Look look, QWidget* parent = nullptr);

    void setItem(const AnalyzerItem& item, bool selected);
    [[nodiscard]] const QString& id() const noexcept { return id_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QString sizeText() const { return QStringLiteral("\u00B7 ") + size_; }
    void paintRow(QPainter& painter) const;
    void paintChip(QPainter& painter) const;

    QString id_;
    QString title_;
    QString size_;
    QColor color_;
    Look look_;
    bool selected_ = false;
};

} // namespace sorvane
