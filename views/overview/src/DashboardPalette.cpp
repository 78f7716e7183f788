#include <sorvane/views/overview/DashboardPalette.h>

namespace sorvane::DashboardPalette {

QColor secondary() {
    return QColor{235, 235, 245, 153};
}

QColor cyan() {
    return QColor{100, 210, 255};
}

QColor gray() {
    return QColor{142, 142, 147};
}

} // namespace sorvane::DashboardPalette
