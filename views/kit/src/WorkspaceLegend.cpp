/*
 * Draws one legend entry: a small coloured square beside a title with an optional value below it.
 * The colour is fixed at construction and handed to the swatch, while setValue can change the
 * value later and hides its label when there is nothing to show. The getters read straight from
 * the labels.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceLegend.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

class Swatch final : public QWidget {
public:
    explicit Swatch(QColor color)
        : color_(color) {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter{this};
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The corner radius is a single pixel, so it only shows because antialiasing is on.
        path.addRoundedRect(QRectF(rect()), 1, 1);
        painter.fillPath(path, color_);
    }

private:
    QColor color_;
};

} // namespace

WorkspaceLegend::WorkspaceLegend(const QString& title, const QString& value, QColor color, QWidget* parent)
    : QWidget(parent)
    , title_(new QLabel(title))
    , value_(new QLabel) {
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(workspaceFont(12));
    WorkspaceStyle::setTextColor(*title_, WorkspaceStyle::muted());
    value_->setTextFormat(Qt::PlainText);
    value_->setFont(workspaceFont(14, QFont::Bold));

    auto* swatchColumn = new QVBoxLayout;
    swatchColumn->setContentsMargins(0, 3, 0, 0); // level with the first text line
    swatchColumn->addWidget(new Swatch(color));
    // The stretches keep the swatch and the text at the top when the entry is given more height
    // than it needs.
    swatchColumn->addStretch();
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(3);
    lines->addWidget(title_);
    lines->addWidget(value_);
    lines->addStretch();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(7);
    row->addLayout(swatchColumn);
    // The labels get their parent here: `lines` belonged to no widget when they were added to it,
    // and addLayout passes them on to this widget.
    row->addLayout(lines);
    row->addStretch();
    // This has to follow the layout work, since setValue can make the label visible and a visible
    // label without a parent would become a separate window.
    setValue(value);
}

void WorkspaceLegend::setValue(const QString& value) {
    value_->setText(value);
    // The box layout skips a hidden label together with its spacing, so the title then stands
    // alone.
    value_->setVisible(!value.isEmpty());
}

QString WorkspaceLegend::title() const {
    return title_->text();
}

QString WorkspaceLegend::value() const {
    return value_->text();
}

} // namespace sorvane
