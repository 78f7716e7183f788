#pragma once
// The log category of the store (ScanStore and its jobs): QT_LOGGING_RULES selects its messages
// by name ("sorvane.store=false" silences them).

#include <QLoggingCategory>

namespace sorvane {

Q_DECLARE_LOGGING_CATEGORY(storeLog)

} // namespace sorvane
