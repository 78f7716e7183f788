#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include "ScrollStrip.h"
#include <QToolButton>
#include <sorvane/views/browser/BreadcrumbBar.h>
#include <sorvane/views/browser/BreadcrumbCrumbs.h>
#include <sorvane/views/kit/LayoutRemoval.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {

BreadcrumbBar::BreadcrumbBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("breadcrumbBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);

    back_ = new QToolButton;
    back_->setObjectName(QStringLiteral("breadcrumbBack"));
    back_->setIcon(SymbolIcons::icon("chevron.left"));
    back_->setAutoRaise(true);
    back_->setToolTip(QStringLiteral("Back to parent folder"));
    back_->setAccessibleName(QStringLiteral("Back to parent folder"));
    back_->setEnabled(false);
    connect(back_, &QToolButton::clicked, this, [this] {
        if (nodes_.size() >= 2) {
            choose(nodes_.size() - 2);
        }
    });
    row->addWidget(back_);

    const ScrollStrip strip = makeScrollStrip(4);
    scroll_ = strip.area;
    scroll_->setObjectName(QStringLiteral("breadcrumbScroll"));
    crumbRow_ = strip.row;
    crumbRow_->addStretch(1);
    // One line of crumbs: the bar never grows taller than its buttons.
    scroll_->setFixedHeight(back_->sizeHint().height() + 2);
    row->addWidget(scroll_, 1);
}

void BreadcrumbBar::setOnSelect(std::function<void(const TreeNode&)> onSelect) {
    onSelect_ = std::move(onSelect);
}

void BreadcrumbBar::setNodes(const std::vector<const TreeNode*>& chain) {
    nodes_.clear();
    for (const TreeNode* node : chain) {
        nodes_.push_back(*node);
    }
    back_->setEnabled(nodes_.size() >= 2);

    // Later, not now: the crumb that was clicked may be the one emitting this change.
    removeLayoutItems(*crumbRow_);
    const auto crumbs = BreadcrumbCrumbs::crumbs(chain);
    for (std::size_t i = 0; i < crumbs.size(); ++i) {
        const Crumb& crumb = crumbs[i];
        if (crumb.hasChevron) {
            auto* chevron = new QLabel;
            chevron->setPixmap(SymbolIcons::icon("chevron.right").pixmap(10, 10));
            crumbRow_->addWidget(chevron);
            chevron->show();
        }
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("crumb"));
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(SymbolIcons::icon(crumb.symbol));
        QFont font = workspaceFont(TextStyle::body);
        font.setWeight(crumb.isCurrent ? QFont::DemiBold : QFont::Normal);
        button->setFont(font);
        const QString title = qtName(crumb.title);
        button->setText(UntrustedText::actionText(
            QFontMetrics{font}.elidedText(title, Qt::ElideMiddle, crumbTitleWidth)));
        button->setAccessibleName(title);
        button->setToolTip(UntrustedText::toolTip(title));
        WorkspaceStyle::setTextColor(*button, crumb.isCurrent ? palette().color(QPalette::WindowText)
                                                              : WorkspaceStyle::muted());
        button->setProperty("current", crumb.isCurrent);
        connect(button, &QToolButton::clicked, this, [this, i] { choose(i); });
        crumbRow_->addWidget(button);
        button->show();
    }
    crumbRow_->addStretch(1);
    // The current crumb is the one to see when the chain is longer than the bar.
    QMetaObject::invokeMethod(
        scroll_, [bar = scroll_->horizontalScrollBar()] { bar->setValue(bar->maximum()); },
        Qt::QueuedConnection);
}

void BreadcrumbBar::choose(std::size_t position) {
    if (onSelect_ && position < nodes_.size()) {
        // A copy: the handler may replace the chain (and this bar's nodes) while it runs.
        const TreeNode chosen = nodes_[position];
        onSelect_(chosen);
    }
}

void BreadcrumbBar::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.fillRect(rect(), WorkspaceStyle::panel());
}

} // namespace sorvane
