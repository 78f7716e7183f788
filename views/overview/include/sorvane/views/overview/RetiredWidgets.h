#pragma once
// Holds the widgets a screen has taken out until their deferred deletion, outside the screen's tree:
// nothing finds or draws them meanwhile, and a click being handled inside one can still finish.

#include <QWidget>

namespace sorvane {

class RetiredWidgets {
public:
    void retire(QWidget* widget) {
        if (widget != nullptr) {
            widget->hide();
            widget->setParent(&holder_);
            widget->deleteLater();
        }
    }

private:
    // Never shown.
    QWidget holder_;
};

} // namespace sorvane
