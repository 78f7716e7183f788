#pragma once
// A filled rounded rectangle holding a layout: the tiles inside the Overview's cards (a symbol's
// backdrop, a metric's inset). Put the content in `layout()`.

#include <QColor>
#include <QWidget>
#include <string_view>

namespace sorvane {

class RoundedPanel final : public QWidget {
    Q_OBJECT

public:
    RoundedPanel(QColor fill, int radius, int padding, QWidget* parent = nullptr);

    // A symbol centred in a `side` by `side` tile filled with white at opacity 0.05.
    [[nodiscard]] static RoundedPanel* symbolTile(std::string_view symbol, int side, int radius, int iconSize,
                                                  const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    int radius_;
};

// The symbol's icon drawn in one colour, as a template image.
[[nodiscard]] QPixmap tintedSymbol(std::string_view symbol, int size, const QColor& color, qreal ratio);

} // namespace sorvane
