#pragma once
// What a screen shows where it has no content: a symbol, a title, a description and a row of actions,
// centred.

#include <QWidget>
#include <string_view>

class QHBoxLayout;
class QLabel;

namespace sorvane {

class EmptyStateView final : public QWidget {
    Q_OBJECT

public:
    EmptyStateView(std::string_view symbol, const QString& title, const QString& description,
                   QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setDescription(const QString& description);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString description() const;
    // The actions go here, in order, centred under the description.
    [[nodiscard]] QHBoxLayout* actions() const noexcept { return actions_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* title_;
    QLabel* description_;
    QHBoxLayout* actions_;
};

} // namespace sorvane
