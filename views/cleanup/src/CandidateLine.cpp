#include "CandidateLine.h"

#include "RowPainting.h"

#include <QFontMetrics>
#include <sorvane/views/cleanup/CleanupModel.h>
#include <sorvane/views/cleanup/CleanupTones.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane::candidateline {

QFont nameFont() {
    return workspaceFont(TextStyle::caption);
}
QFont pathFont() {
    return workspaceFont(TextStyle::caption2);
}
QFont sizeFont() {
    return workspaceFont(TextStyle::caption);
}

int height() {
    return rowpainting::lineHeight(nameFont()) + 2 + rowpainting::lineHeight(pathFont());
}

Geometry layOut(int left, int right, int top, const std::string& sizeText) {
    Geometry geometry;
    const int nameHeight = rowpainting::lineHeight(nameFont());
    geometry.button = QRect{right - buttonSize + 1, top, buttonSize, buttonSize};
    const int sizeWidth = rowpainting::textWidth(sizeFont(), qtText(sizeText));
    geometry.size = QRect{geometry.button.left() - spacing - sizeWidth, top, sizeWidth, nameHeight};
    geometry.icon = QRect{left, top, iconSize, iconSize};
    const int textLeft = left + iconSize + spacing;
    const int textWidth = std::max(geometry.size.left() - spacing - textLeft, 0);
    geometry.name = QRect{textLeft, top, textWidth, nameHeight};
    geometry.path = QRect{textLeft, top + nameHeight + 2, textWidth, rowpainting::lineHeight(pathFont())};
    return geometry;
}

void paint(QPainter& painter, const Geometry& geometry, NodeKind kind, FileCategory category,
           const std::string& name, const std::string& path, const std::string& sizeText,
           std::string_view buttonSymbol) {
    rowpainting::paintSymbol(painter, geometry.icon, CleanupModel::itemIconName(kind, category),
                             WorkspaceStyle::muted());
    rowpainting::paintLine(painter, geometry.name, qtName(name), nameFont(), QColor{Qt::white});
    rowpainting::paintLine(painter, geometry.path, qtName(path), pathFont(), WorkspaceStyle::blue());
    rowpainting::paintLine(painter, geometry.size, qtText(sizeText), sizeFont(), WorkspaceStyle::muted(),
                           Qt::AlignRight | Qt::AlignVCenter);
    rowpainting::paintSymbol(painter, geometry.button.adjusted(2, 2, -2, -2), buttonSymbol,
                             CleanupTones::color(CleanupTone::secondary).lighter(130));
}

} // namespace sorvane::candidateline
