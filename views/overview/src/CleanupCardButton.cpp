#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SectionPresentation.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/overview/CleanupCardButton.h>
#include <sorvane/views/overview/DashboardPalette.h>
#include <sorvane/views/overview/RoundedPanel.h>

#include "DashboardText.h"

namespace sorvane {

CleanupCardButton::CleanupCardButton(const DashboardModel::CleanupCard& card, QWidget* parent)
    : QAbstractButton(parent)
    , emphasised_(card.emphasised) {
    const QString title = qtText(SectionPresentation::title(card.section));
    setObjectName(QStringLiteral("overview.card.") + qtText(rawValue(card.section)));
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(18, 18, 18, 18);
    content->setSpacing(7);

    auto* iconRow = new QHBoxLayout;
    iconRow->setContentsMargins(0, 0, 0, 8);
    const QColor symbolColor = emphasised_ ? WorkspaceStyle::orange() : DashboardPalette::secondary();
    iconRow->addWidget(
        RoundedPanel::symbolTile(SectionPresentation::symbol(card.section), 34, 9, 16, symbolColor));
    iconRow->addStretch(1);
    if (emphasised_) {
        iconRow->addWidget(dashboardText(QStringLiteral("Biggest win"), workspaceFont(10, QFont::Bold),
                                         WorkspaceStyle::orange(), QStringLiteral("biggestWin")));
    }
    content->addLayout(iconRow);
    content->addWidget(dashboardText(title, workspaceFont(13), primaryText(), QStringLiteral("title")));
    content->addWidget(dashboardText(qtText(card.sizeText), workspaceFont(22, QFont::Bold), primaryText(),
                                     QStringLiteral("size")));
    content->addWidget(dashboardText(qtText(card.detailText), workspaceFont(12), WorkspaceStyle::muted(),
                                     QStringLiteral("detail")));
    QLabel* action = dashboardText(qtText(card.callToAction), workspaceFont(12, QFont::DemiBold),
                                   DashboardPalette::cyan(), QStringLiteral("callToAction"));
    action->setContentsMargins(0, 5, 0, 0);
    content->addWidget(action);
    // The labels only show: the whole card takes the clicks.
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

QSize CleanupCardButton::sizeHint() const {
    return layout()->sizeHint();
}

void CleanupCardButton::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    const QPainterPath path = WorkspaceCard::paintCard(painter, rect());
    if (emphasised_) {
        QColor outline = WorkspaceStyle::orange();
        outline.setAlphaF(0.4F);
        painter.setPen(QPen{outline, 1});
        painter.drawPath(path);
    }
    if (isDown()) {
        painter.fillPath(path, QColor{255, 255, 255, 10});
    }
}

} // namespace sorvane
