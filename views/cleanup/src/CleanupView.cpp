#include "PlainLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <sorvane/core/Format.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/cleanup/CleanupModel.h>
#include <sorvane/views/cleanup/CleanupTones.h>
#include <sorvane/views/cleanup/CleanupView.h>
#include <sorvane/views/cleanup/DeletionQueueModel.h>
#include <sorvane/views/cleanup/QueueRowDelegate.h>
#include <sorvane/views/cleanup/RecommendationListModel.h>
#include <sorvane/views/cleanup/RecommendationRowDelegate.h>
#include <sorvane/views/kit/TrashConfirmation.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/PlatformActions.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

// A figure: its title small and secondary, its value below in the headline style. Returns the value.
QLabel* addMetric(QHBoxLayout& row, const QString& title, const char* objectName) {
    auto* stack = new QVBoxLayout;
    stack->setSpacing(2);
    auto* heading = plainLabel(title, workspaceFont(TextStyle::caption), "metricTitle");
    WorkspaceStyle::setTextColor(*heading, WorkspaceStyle::muted());
    auto* value = plainLabel({}, workspaceFont(TextStyle::headline), objectName);
    value->setAccessibleName(title);
    stack->addWidget(heading);
    stack->addWidget(value);
    row.addLayout(stack);
    return value;
}

QListView* rowList(const char* objectName, const QString& accessibleName) {
    auto* list = new QListView;
    list->setObjectName(QLatin1String(objectName));
    list->setAccessibleName(accessibleName);
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setResizeMode(QListView::Adjust);
    // Rows are laid out at the viewport's width: a scroll bar that came and went would change it.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setMouseTracking(true);
    return list;
}

QPushButton* button(const QString& text, const char* objectName) {
    auto* shown = new QPushButton(text);
    shown->setObjectName(QLatin1String(objectName));
    shown->setAccessibleName(text);
    return shown;
}

} // namespace

CleanupView::CleanupView(ScanStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , recommendations_(new RecommendationListModel(this))
    , queue_(new DeletionQueueModel(store, this))
    , developerMode_(new QCheckBox(QStringLiteral("Developer Mode")))
    , queueSection_(new QWidget)
    , queueMessage_(plainLabel({}, workspaceFont(TextStyle::caption), "queueMessage"))
    , blockingRisks_(new QWidget)
    , clear_(button(QStringLiteral("Clear"), "clearQueue"))
    , moveToTrash_(button(QStringLiteral("Move to Trash..."), "moveQueueToTrash"))
    , queueList_(rowList("queueList", QStringLiteral("Deletion Queue")))
    , recommendationList_(rowList("recommendationList", QStringLiteral("Recommendations")))
    , noRecommendations_(
          new EmptyStateView("checkmark.seal", QStringLiteral("No Cleanup Recommendations"),
                             QStringLiteral("No matching cleanup opportunities were found in this scan."))) {
    setObjectName(QStringLiteral("cleanupView"));

    auto* summary = new QHBoxLayout;
    summary->setSpacing(18);
    summary->setContentsMargins(12, 6, 12, 6);
    potentialSpace_ = addMetric(*summary, QStringLiteral("Potential Space"), "potentialSpace");
    recommendationCount_ = addMetric(*summary, QStringLiteral("Recommendations"), "recommendationCount");
    itemCount_ = addMetric(*summary, QStringLiteral("Items"), "itemCount");
    summary->addStretch(1);
    developerMode_->setObjectName(QStringLiteral("developerMode"));
    developerMode_->setAccessibleName(QStringLiteral("Developer Mode"));
    developerMode_->setIcon(SymbolIcons::icon("hammer"));
    developerMode_->setMaximumWidth(220);
    summary->addWidget(developerMode_);
    connect(developerMode_, &QCheckBox::toggled, this, &CleanupView::includeDeveloperCleanupChanged);

    auto* queueHeader =
        plainLabel(QStringLiteral("Deletion Queue"), workspaceFont(TextStyle::headline), "queueHeader");
    WorkspaceStyle::setTextColor(*queueMessage_, WorkspaceStyle::muted());
    auto* figures = new QHBoxLayout;
    figures->setSpacing(12);
    queuedCount_ = addMetric(*figures, QStringLiteral("Queued"), "queuedCount");
    queuedSize_ = addMetric(*figures, QStringLiteral("Size"), "queuedSize");
    {
        const QColor red = CleanupTones::color(CleanupTone::red);
        auto* icon = new QLabel;
        icon->setPixmap(SymbolIcons::icon("exclamationmark.triangle").pixmap(14, 14));
        auto* text =
            plainLabel(QStringLiteral("Blocking risks"), workspaceFont(TextStyle::caption), "blockingText");
        WorkspaceStyle::setTextColor(*text, red);
        auto* row = new QHBoxLayout(blockingRisks_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(icon);
        row->addWidget(text);
        blockingRisks_->setObjectName(QStringLiteral("blockingRisks"));
        figures->addWidget(blockingRisks_);
    }
    figures->addStretch(1);
    figures->addWidget(clear_);
    moveToTrash_->setIcon(SymbolIcons::icon("trash"));
    figures->addWidget(moveToTrash_);
    connect(clear_, &QPushButton::clicked, &store_, &ScanStore::clearDeletionQueue);
    connect(moveToTrash_, &QPushButton::clicked, this, &CleanupView::confirmMove);

    auto* queueDelegate = new QueueRowDelegate(*queue_, queueList_);
    queueList_->setModel(queue_);
    queueList_->setItemDelegate(queueDelegate);
    connect(queueDelegate, &QueueRowDelegate::removeRequested, this, &CleanupView::removeFromQueue);
    connect(queueDelegate, &QueueRowDelegate::revealRequested, this,
            [](const QString& path) { PlatformActions::showInFileManager(utf8Text(path)); });

    auto* queueLayout = new QVBoxLayout(queueSection_);
    queueLayout->setContentsMargins(12, 6, 12, 6);
    queueLayout->setSpacing(8);
    queueLayout->addWidget(queueHeader);
    queueLayout->addWidget(queueMessage_);
    queueLayout->addLayout(figures);
    queueLayout->addWidget(queueList_, 1);
    queueSection_->setObjectName(QStringLiteral("queueSection"));

    auto* recommendationDelegate = new RecommendationRowDelegate(*recommendations_, recommendationList_);
    recommendationList_->setModel(recommendations_);
    recommendationList_->setItemDelegate(recommendationDelegate);
    connect(recommendationDelegate, &RecommendationRowDelegate::queueAllRequested, this,
            [this](int row) { store_.queueCleanupRecommendation(recommendations_->recommendation(row)); });
    connect(recommendationDelegate, &RecommendationRowDelegate::queueCandidateRequested, this,
            [this](int row, int candidate) {
                store_.queueCleanupCandidate(recommendations_->recommendation(row).candidates().at(
                    static_cast<std::size_t>(candidate)));
            });
    connect(recommendationDelegate, &RecommendationRowDelegate::revealRequested, this,
            [](const QString& path) { PlatformActions::showInFileManager(utf8Text(path)); });
    noRecommendations_->setObjectName(QStringLiteral("noRecommendations"));
    noRecommendations_->setMinimumHeight(260);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(summary);
    layout->addWidget(queueSection_, 1);
    layout->addWidget(recommendationList_, 2);
    layout->addWidget(noRecommendations_, 2);

    connect(&store_, &ScanStore::deletionQueueChanged, this, &CleanupView::showQueue);
    connect(&store_, &ScanStore::deletionQueueMessageChanged, this, &CleanupView::showQueue);
    connect(&store_, &ScanStore::movingToTrashChanged, this, &CleanupView::showQueue);
    showSummary();
    showQueue();
}

void CleanupView::setRecommendations(std::vector<CleanupRecommendation> recommendations) {
    recommendations_->setRecommendations(std::move(recommendations));
    showSummary();
}

const std::vector<CleanupRecommendation>& CleanupView::recommendations() const {
    return recommendations_->recommendations();
}

bool CleanupView::includesDeveloperCleanup() const {
    return developerMode_->isChecked();
}

void CleanupView::setIncludesDeveloperCleanup(bool include) {
    const QSignalBlocker quiet{developerMode_};
    developerMode_->setChecked(include);
}

void CleanupView::showSummary() {
    const auto& shown = recommendations();
    potentialSpace_->setText(qtText(formatByteCount(CleanupModel::totalReclaimable(shown))));
    recommendationCount_->setText(QString::number(shown.size()));
    itemCount_->setText(QString::number(CleanupModel::totalItems(shown)));
    recommendationList_->setVisible(!shown.empty());
    noRecommendations_->setVisible(shown.empty());
}

void CleanupView::showQueue() {
    const DeletionQueue& queue = store_.deletionQueue();
    const auto message = store_.deletionQueueMessage(TrashMoveOrigin::deletionQueue);
    queueSection_->setVisible(!queue.items().empty() || message.has_value());
    queueMessage_->setText(message ? qtName(*message) : QString{});
    queueMessage_->setVisible(message.has_value());
    queuedCount_->setText(QString::number(queue.items().size()));
    queuedSize_->setText(qtText(formatByteCount(queue.totalSize())));
    blockingRisks_->setVisible(queue.hasBlockingRisks());
    // While a move runs its outcome is not in yet: nothing more is moved or cleared until it is.
    const bool idle = !store_.isMovingToTrash();
    clear_->setEnabled(idle && !queue.items().empty());
    moveToTrash_->setEnabled(idle && !queue.items().empty() && !queue.hasBlockingRisks());
    queueList_->setVisible(!queue.items().empty());
    // Without rows the section keeps its natural height and the recommendations take the rest.
    if (auto* column = qobject_cast<QBoxLayout*>(layout())) {
        column->setStretchFactor(queueSection_, queue.items().empty() ? 0 : 1);
    }
}

void CleanupView::removeFromQueue(const QString& path) {
    DeletionQueue queue = store_.deletionQueue();
    queue.remove(utf8Text(path));
    store_.setDeletionQueue(std::move(queue));
}

void CleanupView::confirmMove() {
    if (confirmation_ != nullptr) {
        return;
    }
    confirmation_ = confirmMoveToTrash(this, QStringLiteral("Move queued items to Trash?"),
                                       qtText(CleanupModel::trashConfirmationMessage(store_.deletionQueue())),
                                       [this] { store_.moveDeletionQueueToTrash(); });
    connect(confirmation_, &QObject::destroyed, this, [this] { confirmation_ = nullptr; });
}

} // namespace sorvane
