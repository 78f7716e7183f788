#include <sorvane/views/charts/ChartHoverTooltip.h>

#include "ChartColours.h"
#include "TintedSymbol.h"

#include <sorvane/core/Format.h>
#include <sorvane/views/kit/CategoryVisuals.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace sorvane {
namespace {

constexpr double maximumWidth = 320;
constexpr double horizontalPadding = 10;
constexpr double verticalPadding = 7;
constexpr double rowSpacing = 4;
constexpr double symbolSpacing = 5;
constexpr double cornerRadius = 8;
constexpr double shadowBlur = 8;
constexpr double shadowDrop = 4;
constexpr std::string_view loadingHintText = "Open to load the next 6 levels";

QFont nameFont() {
    return workspaceFont(typeSize(TextStyle::caption).pixelSize, QFont::DemiBold);
}
QFont detailFont() {
    return workspaceFont(TextStyle::caption2);
}
QFont pathFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(typeSize(TextStyle::caption2).pixelSize);
    return font;
}

// Paths have no spaces to break at: they wrap at slashes and spaces where they can, anywhere else
// where they must.
QStringList wrapped(const QString& text, const QFont& font, double width) {
    QTextLayout layout{text, font};
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.push_back(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

double lineHeight(const QFont& font) {
    return std::ceil(QFontMetricsF{font}.height());
}

// A symbol and a text on one line, both in `color`.
void paintDetailRow(QPainter& painter, QPointF topLeft, std::string_view symbol, const QString& text,
                    const QColor& color) {
    const QFont font = detailFont();
    const double height = lineHeight(font);
    const int symbolSize = static_cast<int>(height);
    painter.drawImage(topLeft,
                      TintedSymbol::image(symbol, symbolSize, color, painter.device()->devicePixelRatioF()));
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF{topLeft.x() + symbolSize + symbolSpacing, topLeft.y(), 1e6, height},
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

} // namespace

ChartHoverTooltip::ChartHoverTooltip(const TreeNode& node, double offeredWidth)
    : name_(qtName(node.name))
    , sizeText_(qtText(formatByteCount(node.size)))
    , symbol_(node.kind == NodeKind::dir ? std::string_view{"folder"}
                                         : CategoryVisuals::iconName(node.category))
    , loadingHint_(node.kind == NodeKind::dir && !node.isComplete) {
    const double width = std::clamp(offeredWidth, 2 * horizontalPadding + 1, maximumWidth);
    const double contentWidth = width - 2 * horizontalPadding;
    shownName_ = QFontMetricsF{nameFont()}.elidedText(name_, Qt::ElideRight, contentWidth);
    pathLines_ = wrapped(qtName(node.path), pathFont(), contentWidth);
    double height = lineHeight(nameFont()) + rowSpacing + lineHeight(detailFont()) + rowSpacing +
                    lineHeight(pathFont()) * static_cast<double>(std::max<qsizetype>(pathLines_.size(), 1));
    if (loadingHint_) {
        height += rowSpacing + lineHeight(detailFont());
    }
    size_ = {width, height + 2 * verticalPadding};
}

QMarginsF ChartHoverTooltip::shadowMargins() {
    return {shadowBlur + 1, shadowBlur + 1 - shadowDrop, shadowBlur + 1, shadowBlur + 1 + shadowDrop};
}

void ChartHoverTooltip::paint(QPainter& painter, QPointF topLeft) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card{topLeft, size_};

    // A soft shadow from stacked, ever wider outlines: a real blur would cost a frame per move.
    painter.setPen(Qt::NoPen);
    constexpr int shadowSteps = 8;
    for (int step = shadowSteps; step >= 1; --step) {
        const double spread = shadowBlur * step / shadowSteps;
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.22F / shadowSteps * 1.6F));
        painter.drawRoundedRect(card.translated(0, shadowDrop).adjusted(-spread, -spread, spread, spread),
                                cornerRadius + spread, cornerRadius + spread);
    }

    painter.setBrush(ChartColours::material());
    painter.setPen(QPen{ChartColours::separator(0.6), 1});
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);

    double y = card.top() + verticalPadding;
    const double x = card.left() + horizontalPadding;
    const double contentWidth = card.width() - 2 * horizontalPadding;

    painter.setFont(nameFont());
    painter.setPen(ChartColours::primaryText());
    painter.drawText(QRectF{x, y, contentWidth, lineHeight(nameFont())},
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownName_);
    y += lineHeight(nameFont()) + rowSpacing;

    paintDetailRow(painter, {x, y}, symbol_, sizeText_, WorkspaceStyle::muted());
    y += lineHeight(detailFont()) + rowSpacing;

    painter.setFont(pathFont());
    painter.setPen(WorkspaceStyle::muted());
    for (const QString& line : pathLines_) {
        painter.drawText(QRectF{x, y, contentWidth, lineHeight(pathFont())},
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += lineHeight(pathFont());
    }
    if (pathLines_.isEmpty()) {
        y += lineHeight(pathFont());
    }

    if (loadingHint_) {
        y += rowSpacing;
        paintDetailRow(painter, {x, y}, "arrow.down.circle", qtText(loadingHintText),
                       WorkspaceStyle::orange());
    }
    painter.restore();
}

} // namespace sorvane
