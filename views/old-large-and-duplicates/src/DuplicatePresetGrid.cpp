/*
 * Lays out one clickable card per preset in a grid whose column count follows the widget's width,
 * and reports the path of the card that was clicked. The constructor builds the cards and asks for
 * a single column; each resize then works out how many columns fit and lets place() move the same
 * cards to their new cells.
 */
#include <QAbstractButton>
#include <QGridLayout>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/old-large-and-duplicates/DuplicatePresetGrid.h>

namespace sorvane {
namespace {

constexpr int narrowestColumn = 220;
constexpr int gap = 16;
constexpr int padding = 20;
constexpr int symbol = 16;

// A card that is one button: the blue folder, the name in bold and an arrow at the end.
class PresetTile final : public QAbstractButton {
public:
    explicit PresetTile(const QString& name, QWidget* parent = nullptr)
        : QAbstractButton(parent) {
        setObjectName(QStringLiteral("presetTile"));
        setText(name);
        setAccessibleName(name);
        setFont(workspaceFont(TextStyle::headline));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override {
        // The taller of the symbol and one line of text sets the height, with padding above and
        // below: a 19 px font gives 19 + 40 = 59.
        return {narrowestColumn, std::max(symbol, fontMetrics().height()) + 2 * padding};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter{this};
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isDown() ? 0.7 : 1.0);
        WorkspaceCard::paintCard(painter, rect());
        const QRect inner = rect().adjusted(padding, padding, -padding, -padding);
        const int middle = inner.center().y() - symbol / 2;
        // The theme's folder in the accent colour: the icon's shape as a mask, filled blue.
        QPixmap folder = SymbolIcons::icon("folder").pixmap(symbol, symbol);
        {
            // The inner block ends this painter before the pixmap is drawn by the other one.
            QPainter tint{&folder};
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(folder.rect(), WorkspaceStyle::blue());
        }
        painter.drawPixmap(inner.left(), middle, folder);
        SymbolIcons::icon("arrow.right")
            .paint(&painter, QRect{inner.right() - symbol + 1, middle, symbol, symbol});
        painter.setPen(palette().color(QPalette::WindowText));
        // The text gets what the two symbols and an 8 px gap beside each leave: a 220 px card has
        // 180 px inside, so 180 - 32 - 16 = 132.
        painter.drawText(
            QRect{inner.left() + symbol + 8, inner.top(), inner.width() - 2 * symbol - 16, inner.height()},
            Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

} // namespace

DuplicatePresetGrid::DuplicatePresetGrid(std::vector<DuplicateFinderModel::Preset> presets, QWidget* parent)
    : QWidget(parent)
    , grid_(new QGridLayout(this)) {
    setObjectName(QStringLiteral("presetTiles"));
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(gap);
    for (const auto& preset : presets) {
        auto* tile = new PresetTile(qtText(preset.name));
        // The path is copied into the handler, because presets is gone once the constructor
        // returns.
        connect(tile, &QAbstractButton::clicked, this,
                [this, path = preset.path] { Q_EMIT presetChosen(path); });
        tiles_.push_back(tile);
    }
    place(1);
}

void DuplicatePresetGrid::place(int columns) {
    if (columns == columns_) {
        return;
    }
    for (auto* tile : tiles_) {
        grid_->removeWidget(tile);
    }
    // QGridLayout never lowers its column count, so a column used earlier would keep its stretch
    // and take up width while empty.
    for (int column = 0; column < grid_->columnCount(); ++column) {
        grid_->setColumnStretch(column, 0);
    }
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const int index = static_cast<int>(i);
        grid_->addWidget(tiles_[i], index / columns, index % columns);
    }
    for (int column = 0; column < columns; ++column) {
        grid_->setColumnStretch(column, 1);
    }
    columns_ = columns;
}

void DuplicatePresetGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // n columns need n * 220 + (n - 1) * 16 px, so adding one gap to the width makes the division
    // exact: 456 px gives 472 / 236 = 2 columns, 455 px gives 1. A narrower widget still gets one,
    // which also keeps place() from dividing by zero.
    place(std::max(1, (event->size().width() + gap) / (narrowestColumn + gap)));
}

} // namespace sorvane
