#pragma once
// The monospaced face the overview screens show paths in, at a size of the type table's scale.

#include <QFont>
#include <sorvane/views/kit/Typography.h>

namespace sorvane {

[[nodiscard]] inline QFont monospaced(int pixelSize) {
    QFont font = workspaceFont(pixelSize);
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace sorvane
