#include <QAction>
#include <QPointer>
#include <QThreadPool>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <sorvane/app/AnalyzerWorkspace.h>
#include <sorvane/app/SidebarView.h>
#include <sorvane/services/LiveMountedVolumeProvider.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/browser/ScanResultsView.h>
#include <sorvane/views/kit/Hairline.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

QAction* addCommand(QToolBar* bar, const QString& text, std::string_view symbol, const QString& objectName) {
    QAction* action = bar->addAction(SymbolIcons::icon(symbol), text);
    action->setObjectName(objectName);
    return action;
}

QWidget* sidebarColumn(ScanStore& store) {
    auto* column = new SidebarView(store);
    column->setMinimumWidth(AnalyzerWorkspace::sidebarMinimumWidth);
    column->setMaximumWidth(AnalyzerWorkspace::sidebarMaximumWidth);
    return column;
}

} // namespace

AnalyzerWorkspace::AnalyzerWorkspace(ScanStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , toolBar_(new QToolBar)
    , splitter_(new QSplitter(Qt::Horizontal))
    , results_(new ScanResultsView(store)) {
    setObjectName(QStringLiteral("analyzerWorkspace"));
    toolBar_->setObjectName(QStringLiteral("workspaceToolbar"));
    toolBar_->setAccessibleName(QStringLiteral("Scan commands"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar_->setMovable(false);
    toolBar_->setIconSize({16, 16});
    refreshVolumes_ = addCommand(toolBar_, QStringLiteral("Refresh Volumes"), "arrow.clockwise",
                                 QStringLiteral("refreshVolumes"));
    chooseFolder_ = addCommand(toolBar_, QStringLiteral("Choose Folder"), "folder.badge.plus",
                               QStringLiteral("workspaceChooseFolder"));
    scanHome_ = addCommand(toolBar_, QStringLiteral("Scan Home"), "house", QStringLiteral("scanHome"));
    pauseOrResume_ = addCommand(toolBar_, QStringLiteral("Pause"), "pause", QStringLiteral("pauseOrResume"));
    cancel_ = addCommand(toolBar_, QStringLiteral("Cancel"), "xmark.circle", QStringLiteral("cancelScan"));
    // The tool buttons are the controls: they carry the names tests and screen readers look for.
    for (QAction* action : toolBar_->actions()) {
        if (QWidget* button = toolBar_->widgetForAction(action)) {
            button->setObjectName(action->objectName() + QStringLiteral("Button"));
            button->setAccessibleName(action->text());
        }
    }

    // A fresh listing in one assignment: no dashboard refresh, no access check. The listing asks every
    // mount for its capacity, which a stalled network mount can hold up, so it runs off the GUI thread.
    connect(refreshVolumes_, &QAction::triggered, this, [this] {
        QThreadPool::globalInstance()->start([store = QPointer<ScanStore>(&store_)] {
            auto volumes = LiveMountedVolumeProvider{}.mountedVolumes();
            QMetaObject::invokeMethod(
                qApp,
                [store, volumes = std::move(volumes)]() mutable {
                    if (store) {
                        store->setMountedVolumes(std::move(volumes));
                    }
                },
                Qt::QueuedConnection);
        });
    });
    connect(chooseFolder_, &QAction::triggered, this, [this] { store_.chooseFolderAndScan(); });
    connect(scanHome_, &QAction::triggered, this, [this] { store_.scanHome(); });
    connect(pauseOrResume_, &QAction::triggered, this, [this] {
        if (store_.isPaused()) {
            store_.resumeScan();
        } else {
            store_.pauseScan();
        }
    });
    connect(cancel_, &QAction::triggered, this, [this] { store_.cancelScan(); });

    results_->setObjectName(QStringLiteral("workspaceResults"));
    splitter_->setObjectName(QStringLiteral("workspaceSplitter"));
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(1);
    splitter_->addWidget(sidebarColumn(store_));
    splitter_->addWidget(results_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({sidebarDefaultWidth, 100000});
    // The handle is the hairline between the columns.
    WorkspaceStyle::fillBackground(*splitter_->handle(1), WorkspaceStyle::border());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toolBar_);
    column->addWidget(new Hairline);
    column->addWidget(splitter_, 1);

    connect(&store_, &ScanStore::stateChanged, this, &AnalyzerWorkspace::updateCommands);
    connect(&store_, &ScanStore::isPausedChanged, this, &AnalyzerWorkspace::updateCommands);
    updateCommands();
}

void AnalyzerWorkspace::updateCommands() {
    const bool scanning = store_.state().phase() == ScanStore::State::Phase::scanning;
    refreshVolumes_->setEnabled(!scanning);
    chooseFolder_->setEnabled(!scanning);
    scanHome_->setEnabled(!scanning);
    pauseOrResume_->setVisible(scanning);
    cancel_->setVisible(scanning);
    const bool paused = store_.isPaused();
    pauseOrResume_->setText(paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    pauseOrResume_->setIcon(SymbolIcons::icon(paused ? "play" : "pause"));
    if (QWidget* button = toolBar_->widgetForAction(pauseOrResume_)) {
        button->setAccessibleName(pauseOrResume_->text());
    }
}

} // namespace sorvane
