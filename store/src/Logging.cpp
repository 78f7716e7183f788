#include <sorvane/store/Logging.h>

namespace sorvane {

Q_LOGGING_CATEGORY(storeLog, "sorvane.store")

} // namespace sorvane
