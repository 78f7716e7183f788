#pragma once
// The cleanup screens' labels: plain text always (paths and the store's reports come from the disk),
// in a font of the type table, named for tests and screen readers.

#include <QLabel>

namespace sorvane {

[[nodiscard]] inline QLabel* plainLabel(const QString& text, const QFont& font, const char* objectName) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

} // namespace sorvane
