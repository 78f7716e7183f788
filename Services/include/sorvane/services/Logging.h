#pragma once
// The log category of the services and their platform layers: QT_LOGGING_RULES selects its messages
// by name ("sorvane.services=false" silences them).

#include <QLoggingCategory>

namespace sorvane {

Q_DECLARE_LOGGING_CATEGORY(servicesLog)

} // namespace sorvane
