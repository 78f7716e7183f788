#include <sorvane/app/Logging.h>

namespace sorvane {

Q_LOGGING_CATEGORY(appLog, "sorvane.app")

} // namespace sorvane
