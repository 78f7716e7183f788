#pragma once
// The log categories of the services and their platform layers: QT_LOGGING_RULES selects their
// messages by name ("sorvane.services=false" silences them).

#include <QLoggingCategory>

namespace sorvane {

Q_DECLARE_LOGGING_CATEGORY(servicesLog)
// The scanner client: failed scans and a helper that cannot be found.
Q_DECLARE_LOGGING_CATEGORY(scannerLog)

} // namespace sorvane
