#pragma once
// The log category of the views: QT_LOGGING_RULES selects its messages
// by name ("sorvane.views=false" silences them).

#include <QLoggingCategory>

namespace sorvane {

Q_DECLARE_LOGGING_CATEGORY(viewsLog)

} // namespace sorvane
