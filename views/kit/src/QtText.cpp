#include <sorvane/core/DisplayText.h>
#include <sorvane/views/kit/QtText.h>

namespace sorvane {

QString qtName(std::string_view name) {
    return qtText(text::visibleName(name));
}

} // namespace sorvane
