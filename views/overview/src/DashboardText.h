#pragma once
// The Overview's labels: plain text in one font and colour, named for tests.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {

[[nodiscard]] inline QLabel* dashboardText(const QString& text, const QFont& font, const QColor& color,
                                           const QString& objectName = {}) {
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    // Inside a button a child takes the button's text role unless told otherwise.
    label->setForegroundRole(QPalette::WindowText);
    WorkspaceStyle::setTextColor(*label, color);
    return label;
}

// The default text colour of the dark workspace.
[[nodiscard]] inline QColor primaryText() {
    return WorkspaceStyle::darkPalette().color(QPalette::WindowText);
}

} // namespace sorvane
