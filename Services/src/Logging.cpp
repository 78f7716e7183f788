#include <sorvane/services/Logging.h>

namespace sorvane {

Q_LOGGING_CATEGORY(servicesLog, "sorvane.services")

} // namespace sorvane
