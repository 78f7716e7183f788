#pragma once
// The log category of the application's window and its desktop services: QT_LOGGING_RULES selects its
// messages by name ("sorvane.app=false" silences them).

#include <QLoggingCategory>

namespace sorvane {

Q_DECLARE_LOGGING_CATEGORY(appLog)

} // namespace sorvane
