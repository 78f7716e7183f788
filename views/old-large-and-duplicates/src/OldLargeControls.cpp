/*
 * Makes the labels, link buttons and text colours that the screen and its cards use, with cell
 * built on label so that both treat text the same way. The widgets are made without a parent, so a
 * caller must put each one into a layout or otherwise give it an owner.
 */
#include "OldLargeControls.h"

#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane::OldLargeControls {

QLabel* label(const QString& text, const QFont& font, const char* objectName, const QColor& color) {
    auto* shown = new QLabel(text);
    shown->setTextFormat(Qt::PlainText);
    shown->setFont(font);
    shown->setObjectName(QLatin1String(objectName));
    WorkspaceStyle::setTextColor(*shown, color);
    return shown;
}

QLabel* cell(const QString& text, const QFont& font, const char* objectName, const QColor& color, int width,
             Qt::Alignment alignment) {
    QLabel* shown = label(text, font, objectName, color);
    shown->setFixedWidth(width);
    // The caller chooses the horizontal side; vertical centring is added here.
    shown->setAlignment(alignment | Qt::AlignVCenter);
    return shown;
}

QPushButton* link(const QString& text, const char* objectName) {
    auto* button = new QPushButton(UntrustedText::actionText(text));
    button->setObjectName(QLatin1String(objectName));
    // The accessible name gets the text as given, while the drawn text has gone through actionText
    // first.
    button->setAccessibleName(text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(workspaceFont(12));
    // The pressed colour is the blue with its brightness divided by 1.3.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; "
                                         "padding: 0px; } QPushButton:pressed { color: %2; }")
                              .arg(WorkspaceStyle::blue().name(), WorkspaceStyle::blue().darker(130).name()));
    return button;
}

QColor standardGrey() {
    return QColor{142, 142, 147};
}

QColor primaryText() {
    return QColor{Qt::white};
}

QColor secondaryText() {
    return QColor{235, 235, 245, 153};
}

} // namespace sorvane::OldLargeControls
