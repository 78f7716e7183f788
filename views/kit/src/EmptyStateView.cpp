#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {
constexpr int symbolSize = 44;
constexpr int widestDescription = 460;
constexpr int sideMargin = 24;
} // namespace

EmptyStateView::EmptyStateView(std::string_view symbol, const QString& title, const QString& description,
                               QWidget* parent)
    : QWidget(parent)
    , title_(new QLabel)
    , description_(new QLabel)
    , actions_(new QHBoxLayout) {
    setObjectName(QStringLiteral("emptyState"));
    auto* image = new QLabel;
    image->setObjectName(QStringLiteral("emptyStateSymbol"));
    image->setPixmap(SymbolIcons::icon(symbol).pixmap(symbolSize, symbolSize));
    image->setAlignment(Qt::AlignCenter);
    title_->setObjectName(QStringLiteral("emptyStateTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(workspaceFont(TextStyle::title2));
    title_->setAlignment(Qt::AlignCenter);
    description_->setObjectName(QStringLiteral("emptyStateDescription"));
    description_->setTextFormat(Qt::PlainText);
    description_->setFont(workspaceFont(TextStyle::body));
    description_->setAlignment(Qt::AlignCenter);
    description_->setWordWrap(true);
    WorkspaceStyle::setTextColor(*description_, WorkspaceStyle::muted());
    actions_->setSpacing(8);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    column->addStretch();
    column->addWidget(image, 0, Qt::AlignHCenter);
    column->addWidget(title_, 0, Qt::AlignHCenter);
    column->addWidget(description_, 0, Qt::AlignHCenter);
    auto* actionsRow = new QHBoxLayout;
    actionsRow->addStretch();
    actionsRow->addLayout(actions_);
    actionsRow->addStretch();
    column->addSpacing(6);
    column->addLayout(actionsRow);
    column->addStretch();
    setTitle(title);
    setDescription(description);
}

void EmptyStateView::resizeEvent(QResizeEvent* event) {
    // A wrapped label centred in a layout is given a width it does not wrap well at; a fixed width
    // for the shown size keeps every line of the description visible.
    const int descriptionWidth = std::max(0, std::min(widestDescription, width() - 2 * sideMargin));
    description_->setFixedWidth(descriptionWidth);
    // And as tall as its lines at that width, which the layout would not ask for by itself (an empty
    // label has no height for a width: -1).
    description_->setMinimumHeight(std::max(0, description_->heightForWidth(descriptionWidth)));
    QWidget::resizeEvent(event);
}

void EmptyStateView::setTitle(const QString& title) {
    title_->setText(title);
    setAccessibleName(title);
}

void EmptyStateView::setDescription(const QString& description) {
    description_->setText(description);
    description_->setVisible(!description.isEmpty());
}

QString EmptyStateView::title() const {
    return title_->text();
}

QString EmptyStateView::description() const {
    return description_->text();
}

} // namespace sorvane
