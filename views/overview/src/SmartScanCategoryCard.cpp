#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include "MonospacedFont.h"
#include <sorvane/views/kit/DisclosureButton.h>
#include <sorvane/views/kit/PlainTextLabel.h>

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <sorvane/core/Format.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/Hairline.h>
#include <sorvane/views/kit/LinuxWording.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/kit/WorkspaceBadge.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/overview/SmartScanCategoryCard.h>
#include <sorvane/views/overview/SmartScanItemListModel.h>

namespace sorvane {
namespace {

constexpr int cardRadius = 13;
// The full list's height: about twelve rows, then it scrolls.
constexpr int fullListHeight = 320;

QCheckBox* checkbox(const QString& accessibleName, const char* objectName) {
    auto* box = new QCheckBox;
    box->setObjectName(QLatin1String(objectName));
    box->setAccessibleName(accessibleName);
    return box;
}

} // namespace

SmartScanCategoryCard::SmartScanCategoryCard(SmartScanCategory category, bool expanded, bool showAll,
                                             SmartScanModel::IsSelectedFn isSelected, QWidget* parent)
    : QWidget(parent)
    , category_(std::move(category)) {
    setObjectName(QStringLiteral("categoryCard.") + qtText(category_.key));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader(expanded));
    if (expanded) {
        column->addWidget(new Hairline);
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(70, 0, 20, 10);
        rows->setSpacing(0);
        const bool listsAll = showAll && SmartScanModel::hiddenCount(category_) > 0;
        if (listsAll) {
            rows->addWidget(makeFullList(isSelected));
        } else {
            const std::string home = realHomeDirectoryURL();
            const std::size_t shown = SmartScanModel::shownItemCount(category_, false);
            for (std::size_t i = 0; i < shown; ++i) {
                rows->addWidget(makeItemRow(category_.items[i], home));
                rows->addWidget(new Hairline);
            }
        }
        if (SmartScanModel::hiddenCount(category_) > 0) {
            rows->addWidget(makeFooter(showAll));
        }
        column->addWidget(list);
    }
}

QWidget* SmartScanCategoryCard::makeHeader(bool expanded) {
    const QString key = qtText(category_.key);
    const QString label = qtText(category_.label);
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(14);

    selectAll_ = checkbox(QStringLiteral("Select ") + label, "categoryCheckbox");
    // `clicked` comes from the user only; redraws set the box under a signal blocker as well.
    connect(selectAll_, &QCheckBox::clicked, this,
            [this](bool on) { Q_EMIT categorySelectionRequested(category_, on); });
    row->addWidget(selectAll_);

    auto* icon = new QLabel;
    icon->setFixedSize(30, 30);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(SymbolIcons::icon(SmartScanModel::categorySymbol(category_.key)).pixmap(14, 14));
    icon->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 13); border-radius: 8px;"));
    row->addWidget(icon);

    auto* title = new QPushButton;
    title->setObjectName(QStringLiteral("categoryTitle"));
    title->setAccessibleName(label);
    title->setFlat(true);
    title->setCursor(Qt::PointingHandCursor);
    title->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto* texts = new QVBoxLayout(title);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(3);
    auto* labelText = plainTextLabel(label, workspaceFont(14, QFont::Bold), "categoryLabel");
    auto* detailText = plainTextLabel(qtText(category_.detail), workspaceFont(12), "categoryDetail");
    WorkspaceStyle::setTextColor(*detailText, WorkspaceStyle::muted());
    for (QLabel* text : {labelText, detailText}) {
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(text);
    }
    title->setMinimumHeight(texts->sizeHint().height());
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(title, &QPushButton::clicked, this, [this, key] { Q_EMIT expansionToggled(key); });
    row->addWidget(title, 1);

    row->addWidget(new WorkspaceBadge(qtText(SmartScanModel::badgeTitle(category_.isSafe)),
                                      category_.isSafe ? WorkspaceStyle::green() : WorkspaceStyle::orange()));
    auto* size = plainTextLabel(qtText(formatByteCount(category_.totalBytes())),
                                workspaceFont(14, QFont::Bold), "categorySize");
    size->setFixedWidth(160);
    size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(size);

    auto* expand = disclosureButton("expandCategory", label, expanded);
    connect(expand, &QToolButton::clicked, this, [this, key] { Q_EMIT expansionToggled(key); });
    row->addWidget(expand);
    return header;
}

QWidget* SmartScanCategoryCard::makeItemRow(const SmartScanItem& item, const std::string& home) {
    auto* rowWidget = new QWidget;
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(10);
    const QString name = qtName(item.name);
    auto* box = checkbox(QStringLiteral("Select ") + name, "itemCheckbox");
    connect(box, &QCheckBox::clicked, this, [this, item] { Q_EMIT itemToggleRequested(item); });
    itemBoxes_.emplace_back(box, item.path);
    row->addWidget(box);
    auto* path = new ElidedLabel(qtName(WorkspaceStyle::shortPath(item.path, home)));
    path->setObjectName(QStringLiteral("itemPath"));
    path->setFont(monospaced(12));
    row->addWidget(path, 1);
    row->addWidget(
        plainTextLabel(qtText(formatByteCount(item.size)), workspaceFont(12, QFont::DemiBold), "itemSize"));
    auto* reveal = new QToolButton;
    reveal->setObjectName(QStringLiteral("revealItem"));
    const QString revealText = qtText(LinuxWording::onLinux("Reveal in Finder"));
    reveal->setAccessibleName(revealText + QStringLiteral(" ") + name);
    reveal->setToolTip(revealText);
    reveal->setAutoRaise(true);
    reveal->setIcon(SymbolIcons::icon("arrow.up.right.square"));
    connect(reveal, &QToolButton::clicked, this,
            [this, target = item.path] { Q_EMIT revealRequested(target); });
    row->addWidget(reveal);
    return rowWidget;
}

QWidget* SmartScanCategoryCard::makeFullList(SmartScanModel::IsSelectedFn isSelected) {
    fullList_ = new SmartScanItemListModel(category_.items, std::move(isSelected), this);
    connect(fullList_, &SmartScanItemListModel::toggleRequested, this,
            &SmartScanCategoryCard::itemToggleRequested);
    auto* view = new QTreeView;
    view->setObjectName(QStringLiteral("allItemsList"));
    view->setAccessibleName(QStringLiteral("All items of ") + qtText(category_.label));
    view->setModel(fullList_);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setHeaderHidden(true);
    view->setTextElideMode(Qt::ElideMiddle);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setFrameShape(QFrame::NoFrame);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    view->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    view->setFixedHeight(fullListHeight);
    view->setToolTip(qtText(LinuxWording::onLinux("Reveal in Finder")) + QStringLiteral(": double-click"));
    // Enter or a double click shows the item in the file manager, as the row's button does.
    connect(view, &QTreeView::activated, this,
            [this](const QModelIndex& index) { Q_EMIT revealRequested(fullList_->item(index.row()).path); });
    return view;
}

QWidget* SmartScanCategoryCard::makeFooter(bool showAll) {
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 10, 0, 10);
    auto* count =
        plainTextLabel(qtText(SmartScanModel::hiddenCountText(SmartScanModel::hiddenCount(category_))),
                       workspaceFont(12), "hiddenCount");
    WorkspaceStyle::setTextColor(*count, WorkspaceStyle::muted());
    row->addWidget(count);
    row->addStretch();
    const QString text = showAll ? QStringLiteral("Show fewer") : QStringLiteral("Show all items");
    auto* link = new QPushButton(text);
    link->setObjectName(QStringLiteral("showAllItems"));
    link->setAccessibleName(text);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(workspaceFont(12));
    link->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                            .arg(WorkspaceStyle::blue().name()));
    const QString key = qtText(category_.key);
    connect(link, &QPushButton::clicked, this, [this, key] { Q_EMIT showAllToggled(key); });
    row->addWidget(link);
    return footer;
}

void SmartScanCategoryCard::showSelection(const SmartScanModel::Selection& selected) {
    {
        const QSignalBlocker blocker{selectAll_};
        selectAll_->setChecked(SmartScanModel::allSelected(category_, selected));
    }
    for (auto& [box, path] : itemBoxes_) {
        const QSignalBlocker blocker{box};
        box->setChecked(selected.contains(path));
    }
    if (fullList_ != nullptr) {
        fullList_->selectionChanged();
    }
}

void SmartScanCategoryCard::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
    painter.fillPath(shape, WorkspaceStyle::panel());
    QColor outline = WorkspaceStyle::border();
    if (!category_.isSafe) {
        outline = WorkspaceStyle::orange();
        outline.setAlphaF(0.4F);
    }
    painter.setPen(QPen{outline, 1});
    painter.drawPath(shape);
}

} // namespace sorvane
