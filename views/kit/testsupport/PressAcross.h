#pragma once
// A user's click that spans a change of the store: the press, the change (as a record or a worker's
// outcome arriving in between would make it), then the release.

#include <QAbstractButton>
#include <QTest>
#include <functional>

namespace sorvane::testsupport {

inline void pressAcross(QAbstractButton* button, const std::function<void()>& change) {
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    change();
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
}

} // namespace sorvane::testsupport
