#pragma once
// What a screen reader does to a control: the named action of its accessibility interface, as the
// AT-SPI bridge calls it, with no mouse event anywhere.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QWidget>
#include <gtest/gtest.h>

namespace sorvane::testsupport {

inline void doAccessibleAction(QWidget& widget, const QString& action) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(action)) << action.toStdString();
    accessible->actionInterface()->doAction(action);
}

// The toggle action a screen reader offers on a checkable button.
inline void toggleByScreenReader(QWidget& widget) {
    doAccessibleAction(widget, QAccessibleActionInterface::toggleAction());
}

} // namespace sorvane::testsupport
