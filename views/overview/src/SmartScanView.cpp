#include <QDateTime>
#include <QHBoxLayout>
#include <sorvane/views/kit/TrashConfirmation.h>
#include <sorvane/views/kit/MoveToTrashBar.h>
#include <sorvane/views/kit/PlainTextLabel.h>

#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <sorvane/core/Paths.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/LinuxWording.h>
#include <sorvane/views/kit/PlatformActions.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceHeader.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/overview/SmartScanCategoryCard.h>
#include <sorvane/views/overview/SmartScanModel.h>
#include <sorvane/views/overview/SmartScanSummaryCard.h>
#include <sorvane/views/overview/SmartScanView.h>

namespace sorvane {
namespace {

// The locale's short time, to the minute (some locales' short form carries seconds).
QString shortTimeFormat(const QLocale& locale) {
    return locale.timeFormat(QLocale::ShortFormat).remove(QStringLiteral(":ss"));
}

QString scannedAtText(Date scannedAt) {
    const QDateTime when =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(millisecondsSince1970(scannedAt)));
    const QLocale locale;
    return QStringLiteral("Scanned ") + locale.toString(when.date(), QLocale::ShortFormat) +
           QLatin1Char(' ') + locale.toString(when.time(), shortTimeFormat(locale)) +
           QStringLiteral(" \u00B7 caches, logs, developer files");
}

} // namespace

SmartScanView::SmartScanView(ScanStore& store, QWidget* parent)
    : SmartScanView(store, PlatformActions::showInFileManager, parent) {}

SmartScanView::SmartScanView(ScanStore& store, RevealAction reveal, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , reveal_(std::move(reveal)) {
    setObjectName(QStringLiteral("screen.smartScan"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    header_ = new WorkspaceHeader(QStringLiteral("Smart Scan"), {});
    cancelButton_ = new WorkspaceButton(QStringLiteral("Cancel"), ButtonEmphasis::secondary,
                                        QStringLiteral("cancelSmartScan"));
    connect(cancelButton_, &QPushButton::clicked, &store_, &ScanStore::cancelSmartScan);
    startButton_ = new WorkspaceButton({}, ButtonEmphasis::secondary, QStringLiteral("startScan"));
    startButton_->setIcon(SymbolIcons::icon("arrow.clockwise"));
    connect(startButton_, &QPushButton::clicked, &store_, &ScanStore::startSmartScan);
    header_->actions()->addWidget(cancelButton_);
    header_->actions()->addWidget(startButton_);
    column_->addWidget(header_);

    bar_ = new MoveToTrashBar(QStringLiteral("smartScanCleanupBar"), store_, TrashMoveOrigin::smartScan);
    column_->addWidget(bar_);
    connect(bar_->addButton(QStringLiteral("Select all safe"), QStringLiteral("selectAllSafe")),
            &QPushButton::clicked, this, [this] {
                store_.setSelectedSmartItems(SmartScanModel::safeSelection(store_.smartScanResult()));
            });
    connect(bar_->addButton(QStringLiteral("Deselect all"), QStringLiteral("deselectAll")),
            &QPushButton::clicked, this, [this] { store_.setSelectedSmartItems({}); });
    connect(bar_, &MoveToTrashBar::moveRequested, this, &SmartScanView::confirmMove);

    for (auto changed : {&ScanStore::smartScanResultChanged, &ScanStore::smartScanProgressChanged,
                         &ScanStore::smartScanErrorChanged}) {
        connect(&store_, changed, this, &SmartScanView::rebuild);
    }
    for (auto changed : {&ScanStore::selectedSmartItemsChanged, &ScanStore::mountedVolumesChanged,
                         &ScanStore::deletionQueueMessageChanged}) {
        connect(&store_, changed, this, &SmartScanView::refreshSelection);
    }
    rebuild();
}

void SmartScanView::retire(QWidget* widget) {
    if (widget != nullptr) {
        widget->hide();
        widget->setParent(&retired_);
        widget->deleteLater();
    }
}

void SmartScanView::rebuild() {
    updateHeader();
    retire(content_);
    summary_ = nullptr;
    cards_.clear();
    const auto& result = store_.smartScanResult();
    switch (SmartScanModel::content(store_.smartScanProgress(), result)) {
    case SmartScanModel::Content::progress:
        content_ = makeProgress();
        break;
    case SmartScanModel::Content::result:
        content_ = makeResult(*result);
        break;
    case SmartScanModel::Content::start:
        content_ = makeStart();
        break;
    }
    column_->insertWidget(1, content_, 1);
    content_->show();
    bar_->setVisible(result && !store_.smartScanProgress());
    refreshSelection();
}

void SmartScanView::updateHeader() {
    const auto& result = store_.smartScanResult();
    header_->setSubtitle(result ? scannedAtText(result->scannedAt)
                                : QStringLiteral("Caches, logs and developer files"));
    const bool running = store_.smartScanProgress().has_value();
    cancelButton_->setVisible(running);
    startButton_->setVisible(!running);
    const QString start = result ? QStringLiteral("Scan again") : QStringLiteral("Start scan");
    startButton_->setText(start);
    startButton_->setAccessibleName(start);
}

void SmartScanView::refreshSelection() {
    const auto& result = store_.smartScanResult();
    const auto& selected = store_.selectedSmartItems();
    const std::uint64_t bytes = SmartScanModel::selectedBytes(result, selected);
    if (summary_ != nullptr) {
        const auto volume = volumeHolding(store_.mountedVolumes(), realHomeDirectoryURL());
        summary_->showFigures(bytes, SmartScanModel::summaryFigures(volume, bytes, result, selected));
    }
    for (auto& [key, card] : cards_) {
        card->showSelection(selected);
    }
    bar_->showSelection(
        qtText(SmartScanModel::selectedLine(bytes)), qtText(SmartScanModel::moveButtonText(bytes)),
        !selected.empty(),
        qtName(SmartScanModel::caption(store_.deletionQueueMessage(TrashMoveOrigin::smartScan))));
}

QWidget* SmartScanView::makeProgress() {
    const SmartScanProgress& progress = *store_.smartScanProgress();
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("smartScanProgress"));
    auto* column = new QVBoxLayout(panel);
    column->setSpacing(16);
    column->addStretch();
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("smartScanProgressBar"));
    bar->setAccessibleName(QStringLiteral("Smart Scan progress"));
    bar->setFixedWidth(360);
    bar->setTextVisible(false);
    bar->setRange(0, static_cast<int>(SmartScanModel::progressRange(progress)));
    bar->setValue(static_cast<int>(std::min(progress.completed, SmartScanModel::progressRange(progress))));
    column->addWidget(bar, 0, Qt::AlignHCenter);
    auto* title = plainTextLabel(qtText(SmartScanModel::progressTitle(progress)),
                                 workspaceFont(TextStyle::headline), "progressTitle");
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* count = plainTextLabel(qtText(SmartScanModel::progressCount(progress)),
                                 workspaceFont(TextStyle::body), "progressCount");
    WorkspaceStyle::setTextColor(*count, WorkspaceStyle::muted());
    column->addWidget(count, 0, Qt::AlignHCenter);
    column->addStretch();
    return panel;
}

QWidget* SmartScanView::makeResult(const SmartScanResult& result) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("smartScanResult"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(24);
    summary_ = new SmartScanSummaryCard;
    column->addWidget(summary_);
    column->addWidget(makeSection(QStringLiteral("Safe to remove"),
                                  QStringLiteral("Rebuilt automatically, no personal files"), true, result));
    column->addWidget(makeSection(QStringLiteral("Review first"), QStringLiteral("Not selected by default"),
                                  false, result));
    if (result.categories.empty()) {
        auto* clean = new EmptyStateView("checkmark.seal",
                                         qtText(LinuxWording::onLinux("Your Mac is already clean")), {});
        clean->setObjectName(QStringLiteral("alreadyClean"));
        column->addWidget(clean);
    }
    column->addStretch();
    scroll->setWidget(inner);
    return scroll;
}

QWidget* SmartScanView::makeStart() {
    const auto& error = store_.smartScanError();
    // The store's error text is shown word for word.
    auto* start = new EmptyStateView(
        "wand.and.sparkles",
        error ? QStringLiteral("Smart Scan failed") : QStringLiteral("One scan, clear recommendations"),
        error ? qtName(*error)
              : QStringLiteral("Safe items are preselected. Anything that needs review stays unchecked."));
    auto* button = new WorkspaceButton(QStringLiteral("Start Smart Scan"), ButtonEmphasis::primary,
                                       QStringLiteral("startSmartScan"));
    connect(button, &QPushButton::clicked, &store_, &ScanStore::startSmartScan);
    start->actions()->addWidget(button);
    return start;
}

QWidget* SmartScanView::makeSection(const QString& title, const QString& detail, bool safe,
                                    const SmartScanResult& result) {
    auto* section = new QWidget;
    section->setObjectName(safe ? QStringLiteral("safeGroup") : QStringLiteral("reviewGroup"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    bool titled = false;
    for (const auto& category : result.categories) {
        if (category.isSafe != safe) {
            continue;
        }
        if (!titled) {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(4, 0, 0, 0);
            row->setSpacing(10);
            row->addWidget(plainTextLabel(title, workspaceFont(14, QFont::Bold), "groupTitle"));
            auto* detailText = plainTextLabel(detail, workspaceFont(12), "groupDetail");
            WorkspaceStyle::setTextColor(*detailText, WorkspaceStyle::muted());
            row->addWidget(detailText);
            row->addStretch();
            column->addLayout(row);
            titled = true;
        }
        column->addWidget(makeCard(category));
    }
    section->setVisible(titled);
    return section;
}

SmartScanCategoryCard* SmartScanView::makeCard(const SmartScanCategory& category) {
    auto* card = new SmartScanCategoryCard(
        category, expandedCategories_.contains(category.key), allItemsCategories_.contains(category.key),
        [this](const std::string& path) { return store_.selectedSmartItems().contains(path); });
    connect(card, &SmartScanCategoryCard::expansionToggled, this,
            [this](const QString& key) { toggle(expandedCategories_, key); });
    connect(card, &SmartScanCategoryCard::showAllToggled, this,
            [this](const QString& key) { toggle(allItemsCategories_, key); });
    connect(card, &SmartScanCategoryCard::categorySelectionRequested, this,
            [this](const SmartScanCategory& shown, bool on) {
                store_.setSelectedSmartItems(
                    SmartScanModel::withCategory(store_.selectedSmartItems(), shown, on));
            });
    connect(card, &SmartScanCategoryCard::itemToggleRequested, &store_, &ScanStore::toggleSmartItem);
    // The walk's paths are raw; the platform action takes the escaped form every scan reports.
    connect(card, &SmartScanCategoryCard::revealRequested, this,
            [this](const std::string& path) { reveal_(paths::escapedPath(path)); });
    cards_[category.key] = card;
    return card;
}

void SmartScanView::toggle(std::set<std::string>& keys, const QString& key) {
    const std::string name = utf8Text(key);
    if (keys.erase(name) == 0) {
        keys.insert(name);
    }
    replaceCard(name);
}

void SmartScanView::replaceCard(const std::string& key) {
    const auto found = cards_.find(key);
    if (found == cards_.end()) {
        return;
    }
    SmartScanCategoryCard* old = found->second;
    const SmartScanCategory category = old->category();
    SmartScanCategoryCard* card = makeCard(category);
    // The layout hands back the old widget's item, which is ours to delete.
    delete old->parentWidget()->layout()->replaceWidget(old, card);
    card->show();
    retire(old);
    card->showSelection(store_.selectedSmartItems());
}

void SmartScanView::confirmMove() {
    if (confirmation_ != nullptr) {
        return;
    }
    const std::uint64_t bytes =
        SmartScanModel::selectedBytes(store_.smartScanResult(), store_.selectedSmartItems());
    confirmation_ = confirmMoveToTrash(this, QStringLiteral("Move selected items to Trash?"),
                                       qtText(SmartScanModel::confirmationMessage(bytes)),
                                       [this] { store_.moveSelectedSmartItemsToTrash(); });
}

} // namespace sorvane
