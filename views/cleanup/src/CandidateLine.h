#pragma once
// The name button shared by candidate rows and queue rows: the item's icon, its name and its full path
// below it, in a fixed geometry.

#include <QFont>
#include <QRect>
#include <QString>
#include <sorvane/core/FileCategory.h>
#include <sorvane/core/NodeKind.h>
#include <string>

class QPainter;

namespace sorvane::candidateline {

inline constexpr int iconSize = 18;
inline constexpr int spacing = 8;
inline constexpr int buttonSize = 20;

[[nodiscard]] QFont nameFont();
[[nodiscard]] QFont pathFont();
[[nodiscard]] QFont sizeFont();
// The height of the name and the path with the two points between them.
[[nodiscard]] int height();

struct Geometry {
    QRect icon;
    QRect name;
    QRect path;
    QRect size;
    QRect button; // the trailing symbol-only button
};

// Lays out one line from `top`, between `left` and `right`: the name button, the size right-aligned
// before the trailing button.
[[nodiscard]] Geometry layOut(int left, int right, int top, const std::string& sizeText);

void paint(QPainter& painter, const Geometry& geometry, NodeKind kind, FileCategory category,
           const std::string& name, const std::string& path, const std::string& sizeText,
           std::string_view buttonSymbol);

} // namespace sorvane::candidateline
