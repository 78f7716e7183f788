/*
 * Maps an item's kind to a fixed colour; plain files and the remainder leave the switch and share
 * the dark grey at the end, as would an unlisted value.
 */
#include <sorvane/views/analyzer/AnalyzerColor.h>

namespace sorvane {

QColor analyzerColor(AnalyzerItem::Kind kind) {
    switch (kind) {
    case AnalyzerItem::Kind::docker:
        return QColor::fromRgbF(0.20F, 0.48F, 0.85F);
    case AnalyzerItem::Kind::android:
        return QColor::fromRgbF(0.30F, 0.57F, 0.86F);
    case AnalyzerItem::Kind::developer:
        return QColor::fromRgbF(0.38F, 0.26F, 0.68F);
    case AnalyzerItem::Kind::file:
    case AnalyzerItem::Kind::remainder:
        break;
    }
    return QColor::fromRgbF(0.22F, 0.22F, 0.24F);
}

} // namespace sorvane
