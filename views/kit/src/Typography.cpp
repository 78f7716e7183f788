#include <QApplication>
#include <sorvane/views/kit/Typography.h>

namespace sorvane {

TypeSize typeSize(TextStyle style) {
    switch (style) {
    case TextStyle::caption2:
        return {11, QFont::Normal};
    case TextStyle::caption:
        return {12, QFont::Normal};
    case TextStyle::body:
        return {13, QFont::Normal};
    case TextStyle::headline:
        return {13, QFont::DemiBold};
    case TextStyle::title3:
        return {15, QFont::Normal};
    case TextStyle::title2:
        return {17, QFont::Normal};
    case TextStyle::title:
        return {22, QFont::Normal};
    case TextStyle::largeTitle:
        return {26, QFont::Bold};
    }
    return {13, QFont::Normal};
}

QFont workspaceFont(int pixelSize, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont workspaceFont(TextStyle style) {
    const TypeSize size = typeSize(style);
    return workspaceFont(size.pixelSize, size.weight);
}

} // namespace sorvane
