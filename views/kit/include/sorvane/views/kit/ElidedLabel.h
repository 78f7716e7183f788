#pragma once
// A one-line label for text that comes from the disk (names, paths): always plain text, elided in the
// middle when it does not fit, never wrapped; the whole text is its tooltip.

#include <QFont>
#include <QWidget>

namespace sorvane {

class ElidedLabel final : public QWidget {
    Q_OBJECT

public:
    explicit ElidedLabel(QString text = {}, QWidget* parent = nullptr);

    void setText(QString text);
    [[nodiscard]] const QString& text() const noexcept { return text_; }
    void setTextColor(QColor color);
    void setAlignment(Qt::Alignment alignment);
    // What is drawn at the current width.
    [[nodiscard]] QString shownText() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString text_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};

} // namespace sorvane
