#include "CodePoints.h"

#include <sorvane/core/DisplayText.h>
#include <sorvane/core/Text.h>

#include <unicode/uchar.h>

#include <cstdio>

namespace sorvane::text {

std::string visibleName(std::string_view name) {
    if (isAscii(name)) {
        return std::string{name};
    }
    std::string shown;
    shown.reserve(name.size());
    forEachCodePoint(name, [&](UChar32 codePoint, std::string_view piece) {
        if (codePoint >= 0 && u_charType(codePoint) == U_FORMAT_CHAR) {
            char escape[16];
            std::snprintf(escape, sizeof escape, "<U+%04X>", static_cast<unsigned>(codePoint));
            shown += escape;
        } else {
            shown.append(piece);
        }
    });
    return shown;
}

} // namespace sorvane::text
