#pragma once
// A label for the screens' texts: plain text always (names, paths and the store's reports come from
// the disk), in a font of the type table, optionally coloured, named for tests and screen readers.

#include <QLabel>
#include <optional>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {

[[nodiscard]] inline QLabel* plainTextLabel(const QString& text, const QFont& font, const char* objectName,
                                            std::optional<QColor> color = std::nullopt) {
    auto* shown = new QLabel(text);
    shown->setTextFormat(Qt::PlainText);
    shown->setFont(font);
    shown->setObjectName(QLatin1String(objectName));
    if (color) {
        WorkspaceStyle::setTextColor(*shown, *color);
    }
    return shown;
}

} // namespace sorvane
