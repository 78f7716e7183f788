#include <QHBoxLayout>
#include <QLabel>
#include <sorvane/app/SidebarMetricRow.h>
#include <sorvane/views/kit/PlainTextLabel.h>
#include <sorvane/views/kit/Typography.h>

namespace sorvane {

SidebarMetricRow::SidebarMetricRow(const QString& label, QWidget* parent)
    : QWidget(parent)
    , label_(plainTextLabel(label, workspaceFont(TextStyle::body), "label",
                            WorkspaceStyle::darkPalette().color(QPalette::WindowText)))
    , value_(plainTextLabel({}, workspaceFont(TextStyle::body), "value", WorkspaceStyle::muted())) {
    setObjectName(QStringLiteral("metric.") + label);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    layout->addStretch(1);
    layout->addWidget(value_);
}

void SidebarMetricRow::setLabel(const QString& label) {
    label_->setText(label);
}

void SidebarMetricRow::setValue(const QString& value) {
    value_->setText(value);
}

} // namespace sorvane
