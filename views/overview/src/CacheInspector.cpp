#include "MonospacedFont.h"
#include <sorvane/views/kit/PlainTextLabel.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <sorvane/core/Format.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/Hairline.h>
#include <sorvane/views/kit/LinuxWording.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/overview/CacheColor.h>
#include <sorvane/views/overview/CacheInspector.h>
#include <sorvane/views/overview/JunkModel.h>
#include <sorvane/views/overview/RoundedPanel.h>

namespace sorvane {
namespace {

constexpr int cardPadding = 20;

ElidedLabel* elided(const QString& text, const QFont& font, const char* objectName, const QColor& color) {
    auto* label = new ElidedLabel(text);
    label->setFont(font);
    label->setObjectName(QLatin1String(objectName));
    label->setTextColor(color);
    return label;
}

} // namespace

CacheInspector::CacheInspector(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("cacheInspector"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new WorkspaceCard(cardPadding);
    outer->addWidget(card);
    column_ = static_cast<QVBoxLayout*>(card->layout());
}

void CacheInspector::showFolder(const std::optional<TreeNode>& folder, int share,
                                const std::vector<SnapshotNodeDelta>& growth, bool canQueue) {
    retired_.retire(content_);
    if (folder) {
        content_ = makeFolder(*folder, share, growth, canQueue);
    } else {
        content_ = new QWidget;
        auto* column = new QVBoxLayout(content_);
        column->setContentsMargins(0, 0, 0, 0);
        auto* hint = plainTextLabel(QStringLiteral("Select a cache folder to inspect it."),
                                    workspaceFont(TextStyle::body), "inspectorHint", WorkspaceStyle::muted());
        hint->setWordWrap(true);
        column->addWidget(hint);
        column->addStretch();
    }
    column_->addWidget(content_);
}

QWidget* CacheInspector::makeFolder(const TreeNode& folder, int share,
                                    const std::vector<SnapshotNodeDelta>& growth, bool canQueue) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    const QColor text = palette().color(QPalette::WindowText);

    auto* identity = new QHBoxLayout;
    identity->setSpacing(12);
    auto* swatch = new RoundedPanel(cacheColor(folder.name), 11, 0);
    swatch->setObjectName(QStringLiteral("inspectorSwatch"));
    swatch->setFixedSize(40, 40);
    identity->addWidget(swatch);
    auto* names = new QVBoxLayout;
    names->setSpacing(3);
    names->addWidget(elided(qtName(folder.name), workspaceFont(14, QFont::Bold), "inspectorName", text));
    names->addWidget(elided(qtName(WorkspaceStyle::shortPath(folder.path)), monospaced(10), "inspectorPath",
                            WorkspaceStyle::muted()));
    identity->addLayout(names, 1);
    column->addLayout(identity);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(6);
    sizeRow->addWidget(plainTextLabel(qtText(formatByteCount(folder.size)), workspaceFont(30, QFont::Bold),
                                      "inspectorSize", text),
                       0, Qt::AlignBaseline);
    sizeRow->addWidget(plainTextLabel(qtText(JunkModel::shareText(share)), workspaceFont(11),
                                      "inspectorShare", WorkspaceStyle::muted()),
                       0, Qt::AlignBaseline);
    sizeRow->addStretch();
    column->addLayout(sizeRow);

    QColor wash = WorkspaceStyle::green();
    wash.setAlphaF(0.1F);
    auto* note = new RoundedPanel(wash, 10, 12);
    note->setObjectName(QStringLiteral("inspectorNote"));
    note->layout()->setSpacing(8);
    note->layout()->addWidget(plainTextLabel(QStringLiteral("Review before removing"),
                                             workspaceFont(12, QFont::Bold), "inspectorNoteTitle",
                                             WorkspaceStyle::green()));
    auto* advice =
        plainTextLabel(QStringLiteral("Temporary app data. Close the app first; removing caches may make "
                                      "its next launch slower."),
                       workspaceFont(12), "inspectorAdvice", text);
    advice->setWordWrap(true);
    note->layout()->addWidget(advice);
    column->addWidget(note);

    auto* growthColumn = new QVBoxLayout;
    growthColumn->setSpacing(8);
    growthColumn->addWidget(plainTextLabel(QStringLiteral("Biggest growth since last scan"),
                                           workspaceFont(12, QFont::DemiBold), "inspectorGrowthTitle",
                                           WorkspaceStyle::muted()));
    if (growth.empty()) {
        growthColumn->addWidget(plainTextLabel(QStringLiteral("No recorded growth for this folder."),
                                               workspaceFont(12), "inspectorNoGrowth",
                                               WorkspaceStyle::muted()));
    }
    for (const SnapshotNodeDelta& delta : growth) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* icon = new QLabel;
        icon->setPixmap(tintedSymbol("doc", 14, WorkspaceStyle::muted(), devicePixelRatioF()));
        row->addWidget(icon);
        row->addWidget(elided(qtName(delta.name), workspaceFont(12), "growthName", text), 1);
        row->addWidget(plainTextLabel(qtText(JunkModel::growthText(delta.sizeDelta)),
                                      workspaceFont(12, QFont::Bold), "growthSize",
                                      WorkspaceStyle::orange()));
        growthColumn->addLayout(row);
        growthColumn->addWidget(new Hairline);
    }
    column->addLayout(growthColumn);
    column->addStretch();

    const QString reveal = qtText(LinuxWording::onLinux("Reveal in Finder"));
    auto* showButton = new WorkspaceButton(reveal, ButtonEmphasis::secondary, QStringLiteral("revealFolder"));
    // A gathered node carries the caches folder's own path: the file manager would show the whole
    // folder, not the small items.
    showButton->setEnabled(!folder.isGathered());
    const QString path = qtText(folder.path);
    connect(showButton, &QPushButton::clicked, this, [this, path] { Q_EMIT revealRequested(path); });
    auto* queue = new WorkspaceButton(QStringLiteral("Move to Trash"), ButtonEmphasis::primary,
                                      QStringLiteral("queueFolder"));
    queue->setEnabled(canQueue);
    connect(queue, &QPushButton::clicked, this, &CacheInspector::queueRequested);
    // The file manager's longer name may not fit beside the other button in the fixed width: then the
    // buttons stand one above the other rather than clip their texts.
    constexpr int spacing = 8;
    const bool fits =
        showButton->sizeHint().width() + spacing + queue->sizeHint().width() <= width() - 2 * cardPadding;
    QBoxLayout* actions = fits ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
    actions->setSpacing(spacing);
    actions->addWidget(showButton);
    actions->addWidget(queue);
    if (fits) {
        actions->addStretch();
    }
    column->addLayout(actions);
    return content;
}

} // namespace sorvane
