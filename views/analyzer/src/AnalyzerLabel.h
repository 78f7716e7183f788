#pragma once
// The Analyzer's labels: plain text always (titles and paths come from the disk), in a font of the
// type table, optionally coloured, named for tests and screen readers.

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <optional>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {

[[nodiscard]] inline QLabel* analyzerLabel(const QString& text, const QFont& font, const char* objectName,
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

// A link-style button: accent text without chrome. `text` may come from the disk: it is shown as it
// is, with no mnemonic.
[[nodiscard]] inline QPushButton* analyzerLink(const QString& text, const QFont& font,
                                               const char* objectName) {
    auto* link = new QPushButton(UntrustedText::actionText(text));
    link->setObjectName(QLatin1String(objectName));
    link->setAccessibleName(text);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(font);
    link->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; text-align: left; padding: 0; }")
            .arg(WorkspaceStyle::blue().name()));
    return link;
}

// Puts `content` into `scroll` over the panel behind it (a scroll area fills its content by default).
inline void setTransparentWidget(QScrollArea& scroll, QWidget* content) {
    scroll.setWidget(content);
    content->setAutoFillBackground(false);
    scroll.viewport()->setAutoFillBackground(false);
}

} // namespace sorvane
