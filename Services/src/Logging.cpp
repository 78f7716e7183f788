#include <sorvane/services/Logging.h>

namespace sorvane {

Q_LOGGING_CATEGORY(servicesLog, "sorvane.services")
Q_LOGGING_CATEGORY(scannerLog, "sorvane.scanner")

} // namespace sorvane
