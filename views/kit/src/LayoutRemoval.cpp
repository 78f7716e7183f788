#include <QLayout>
#include <QWidget>
#include <sorvane/views/kit/LayoutRemoval.h>

namespace sorvane {

void removeLayoutItems(QLayout& layout) {
    while (QLayoutItem* item = layout.takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace sorvane
