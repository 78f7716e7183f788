#pragma once
// The chevron that opens and closes a card's list: right while closed, down while open.

#include <QToolButton>
#include <sorvane/views/kit/SymbolIcons.h>

namespace sorvane {

// `title` names what it opens, for screen readers ("Expand <title>").
[[nodiscard]] inline QToolButton* disclosureButton(const char* objectName, const QString& title,
                                                   bool expanded) {
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(objectName));
    button->setAccessibleName(QStringLiteral("Expand ") + title);
    button->setAutoRaise(true);
    button->setIcon(SymbolIcons::icon(expanded ? "chevron.down" : "chevron.right"));
    button->setIconSize(QSize{10, 10});
    return button;
}

} // namespace sorvane
