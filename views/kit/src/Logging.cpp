#include <sorvane/views/kit/Logging.h>

namespace sorvane {

Q_LOGGING_CATEGORY(viewsLog, "sorvane.views")

} // namespace sorvane
