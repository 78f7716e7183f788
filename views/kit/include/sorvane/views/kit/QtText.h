#pragma once
// Our texts are UTF-8 std::strings; Qt's are QStrings. One conversion each way, and one for names.

#include <QString>
#include <string>
#include <string_view>

namespace sorvane {

[[nodiscard]] inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A name or path from the disk (or a text holding one) as it is shown: its invisible format characters
// made visible (`text::visibleName`). Never act on the result; keep the stored path for that.
[[nodiscard]] QString qtName(std::string_view name);

[[nodiscard]] inline std::string utf8Text(const QString& text) {
    return text.toStdString();
}

} // namespace sorvane
