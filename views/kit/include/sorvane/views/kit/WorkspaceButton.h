#pragma once
// The workspace's button look: a filled blue primary button, or a faint outlined secondary one.

#include <QPushButton>

namespace sorvane {

// Which of the two looks a button has.
enum class ButtonEmphasis {
    primary,   // the screen's main action: white text on blue
    secondary, // every other action: primary text on a faint fill with a hairline outline
};

class WorkspaceButton final : public QPushButton {
    Q_OBJECT

public:
    // `objectName` names the control for tests and screen readers; the accessible name is the text.
    WorkspaceButton(const QString& text, ButtonEmphasis emphasis, const QString& objectName,
                    QWidget* parent = nullptr);

    [[nodiscard]] ButtonEmphasis emphasis() const noexcept { return emphasis_; }
    // 0.7 while pressed, else 1.
    [[nodiscard]] double contentOpacity() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QMargins padding() const;
    ButtonEmphasis emphasis_;
};

} // namespace sorvane
