#pragma once
// Our texts are UTF-8 std::strings; Qt's are QStrings. One conversion each way.

#include <QString>
#include <string>
#include <string_view>

namespace sorvane {

[[nodiscard]] inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline std::string utf8Text(const QString& text) {
    return text.toStdString();
}

} // namespace sorvane
