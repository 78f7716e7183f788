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
        char escape[16];
        if (codePoint < 0) {
            // A raw name's bytes that are not UTF-8 read as a scan reports them.
            for (const char byte : piece) {
                std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(byte));
                shown += escape;
            }
        } else if (u_charType(codePoint) == U_FORMAT_CHAR) {
            std::snprintf(escape, sizeof escape, "<U+%04X>", static_cast<unsigned>(codePoint));
            shown += escape;
        } else {
            shown.append(piece);
        }
    });
    return shown;
}

} // namespace sorvane::text
