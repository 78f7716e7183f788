#pragma once
// Clicks for the cleanup screens' tests: a button the way a user presses it, and a point of a list's
// viewport, where the rows' painted buttons are.

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace sorvane::testsupport {

inline void click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    ASSERT_TRUE(button->isEnabled());
    button->click();
}

inline void clickAt(QWidget* widget, QPoint point) {
    ASSERT_NE(widget, nullptr);
    const QPointF local{point};
    const QPointF global{widget->mapToGlobal(point)};
    QMouseEvent press{QEvent::MouseButtonPress, local,          global,
                      Qt::LeftButton,           Qt::LeftButton, Qt::NoModifier};
    QApplication::sendEvent(widget, &press);
    QMouseEvent release{
        QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier};
    QApplication::sendEvent(widget, &release);
}

} // namespace sorvane::testsupport
