#include "AnalyzerLabel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <sorvane/core/CountedNoun.h>
#include <sorvane/core/Format.h>
#include <sorvane/core/ScanSearchIndex.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/analyzer/AnalyzerChartPanel.h>
#include <sorvane/views/analyzer/AnalyzerInspector.h>
#include <sorvane/views/analyzer/AnalyzerScreenModel.h>
#include <sorvane/views/analyzer/AnalyzerSummaryCard.h>
#include <sorvane/views/analyzer/AnalyzerView.h>
#include <sorvane/views/kit/RelativeTimeTicker.h>
#include <sorvane/views/kit/DateFormat.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/Hairline.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceHeader.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

using Phase = ScanStore::State::Phase;

QString grouped(std::uint64_t count) {
    return QLocale{}.toString(static_cast<qulonglong>(count));
}

QToolButton* symbolButton(std::string_view symbol, const QString& help, const char* objectName) {
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(objectName));
    button->setIcon(SymbolIcons::icon(symbol));
    button->setAutoRaise(true);
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

} // namespace

AnalyzerView::AnalyzerView(ScanStore& store, WidgetFactory makeBrowser, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , makeBrowser_(std::move(makeBrowser)) {
    setObjectName(QStringLiteral("screen.analyzer"));
    if (const auto& result = store_.result()) {
        shownScanId_ = result->scanId;
    }
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    buildEmptyHeader();
    buildResultHeader();
    buildBanner();
    buildProgress();
    buildBodies();

    evaluation_.setSingleShot(true);
    evaluation_.setInterval(0);
    connect(&evaluation_, &QTimer::timeout, this, &AnalyzerView::evaluate);
    for (auto changed : {&ScanStore::resultChanged, &ScanStore::filterChanged, &ScanStore::stateChanged,
                         &ScanStore::mountedVolumesChanged, &ScanStore::directoryLoadTaskChanged}) {
        connect(&store_, changed, this, &AnalyzerView::scheduleEvaluation);
    }
    // The strip's figures change up to ten times a second and need no new layout.
    connect(&store_, &ScanStore::progressChanged, this, &AnalyzerView::updateProgress);
    connect(&store_, &ScanStore::isPausedChanged, this, &AnalyzerView::updateProgress);
    evaluate();
}

void AnalyzerView::setFilterBarFactory(WidgetFactory makeFilterBar) {
    makeFilterBar_ = std::move(makeFilterBar);
}

bool AnalyzerView::isScanning() const {
    return store_.state().phase() == Phase::scanning;
}

bool AnalyzerView::isBusy() const {
    return isScanning() || store_.hasDirectoryLoadTask();
}

void AnalyzerView::scheduleEvaluation() {
    evaluation_.start();
}

void AnalyzerView::evaluate() {
    evaluation_.stop();
    const auto& result = store_.result();
    const std::optional<std::string> scanId = result ? std::optional{result->scanId} : std::nullopt;
    if (scanId && scanId != shownScanId_) {
        selectedID_.reset();
    }
    if (scanId) {
        shownScanId_ = scanId;
    }
    updateHeader();
    updateBanner();
    updateProgress();
    updateBody();
}

void AnalyzerView::buildEmptyHeader() {
    emptyHeader_ = new WorkspaceHeader(QStringLiteral("Analyzer"), {});
    auto* choose = new WorkspaceButton(QStringLiteral("Choose Folder\u2026"), ButtonEmphasis::secondary,
                                       QStringLiteral("analyzerChooseFolder"));
    connect(choose, &QPushButton::clicked, &store_, &ScanStore::chooseFolderAndScan);
    scanHomeButton_ = new WorkspaceButton(QStringLiteral("Scan Home Folder"), ButtonEmphasis::primary,
                                          QStringLiteral("analyzerScanHome"));
    connect(scanHomeButton_, &QPushButton::clicked, &store_, &ScanStore::scanHome);
    emptyHeader_->actions()->addWidget(choose);
    emptyHeader_->actions()->addWidget(scanHomeButton_);
    column_->addWidget(emptyHeader_);
}

void AnalyzerView::buildResultHeader() {
    resultHeader_ = new QWidget;
    resultHeader_->setObjectName(QStringLiteral("analyzerHeader"));
    resultHeader_->setFixedHeight(WorkspaceStyle::headerHeight);
    auto* frame = new QVBoxLayout(resultHeader_);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(WorkspaceStyle::headerHorizontalPadding, 0,
                            WorkspaceStyle::headerHorizontalPadding, 0);
    row->setSpacing(WorkspaceStyle::headerSpacing);
    frame->addLayout(row, 1);
    frame->addWidget(new Hairline);

    auto* back = symbolButton("chevron.left", QStringLiteral("Back to Overview"), "analyzerBack");
    connect(back, &QToolButton::clicked, this, [this] { store_.navigate(AppSection::home); });
    row->addWidget(back);

    targetButton_ = new QToolButton;
    targetButton_->setObjectName(QStringLiteral("analyzerTarget"));
    targetButton_->setPopupMode(QToolButton::InstantPopup);
    targetButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    targetButton_->setMaximumWidth(190);
    targetButton_->setStyleSheet(
        QStringLiteral("QToolButton { padding: 6px; border: none; border-radius: 7px; "
                       "background: rgba(255, 255, 255, 14); }"
                       "QToolButton::menu-indicator { image: none; }"));
    targetMenu_ = new QMenu(targetButton_);
    targetMenu_->setObjectName(QStringLiteral("analyzerTargetMenu"));
    connect(targetMenu_, &QMenu::aboutToShow, this, &AnalyzerView::fillTargetMenu);
    targetButton_->setMenu(targetMenu_);
    row->addWidget(targetButton_);

    facts_ = new ElidedLabel;
    facts_->setObjectName(QStringLiteral("analyzerFacts"));
    facts_->setFont(workspaceFont(12));
    facts_->setTextColor(WorkspaceStyle::muted());
    row->addWidget(facts_, 1);

    filterButton_ = symbolButton("line.3.horizontal.decrease.circle", QStringLiteral("Search and filters"),
                                 "analyzerFilters");
    connect(filterButton_, &QToolButton::clicked, this, &AnalyzerView::showFilters);
    row->addWidget(filterButton_);

    auto* picker = new QWidget;
    picker->setObjectName(QStringLiteral("analyzerModePicker"));
    picker->setAccessibleName(QStringLiteral("View"));
    picker->setFixedWidth(155);
    picker->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid %1; padding: 3px; background: transparent; }"
                       "QToolButton:checked { background: %2; }")
            .arg(WorkspaceStyle::border().name(), WorkspaceStyle::blue().name()));
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    modes_ = new QButtonGroup(picker);
    modes_->setExclusive(true);
    for (const AnalyzerMode mode : allCases<AnalyzerMode>()) {
        auto* segment = new QToolButton;
        const QString title = qtText(rawValue(mode));
        segment->setText(title);
        segment->setAccessibleName(title);
        segment->setObjectName(QStringLiteral("analyzerMode") + title);
        segment->setCheckable(true);
        segment->setChecked(mode == mode_);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        modes_->addButton(segment, static_cast<int>(mode));
        segments->addWidget(segment);
    }
    // Toggled, not clicked: a screen reader's toggle action checks a segment without a click.
    connect(modes_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            setMode(static_cast<AnalyzerMode>(id));
        }
    });
    row->addWidget(picker);

    rescanButton_ = new WorkspaceButton(QStringLiteral("Rescan"), ButtonEmphasis::secondary,
                                        QStringLiteral("analyzerRescan"));
    rescanButton_->setIcon(SymbolIcons::icon("arrow.clockwise"));
    connect(rescanButton_, &QPushButton::clicked, this, [this] {
        if (const auto& result = store_.result()) {
            // A copy: starting a scan clears the shown result, and with it the stored path.
            const std::string target = result->targetPath;
            store_.startScan(target, AppSection::analyzer);
        }
    });
    row->addWidget(rescanButton_);
    column_->addWidget(resultHeader_);
}

void AnalyzerView::fillTargetMenu() {
    targetMenu_->clear();
    const bool enabled = !isScanning();
    targetMenu_->addAction(QStringLiteral("Scan Home Folder"), &store_, &ScanStore::scanHome)
        ->setEnabled(enabled);
    targetMenu_->addAction(QStringLiteral("Choose Folder\u2026"), &store_, &ScanStore::chooseFolderAndScan)
        ->setEnabled(enabled);
    targetMenu_->addSeparator();
    for (const MountedVolume& volume : store_.mountedVolumes()) {
        // The volume is captured as the menu shows it, not looked up again when chosen.
        QAction* action = targetMenu_->addAction(UntrustedText::actionText(qtName(volume.name)), this,
                                                 [this, volume] { store_.scanVolume(volume); });
        action->setObjectName(QStringLiteral("analyzerVolume"));
        action->setEnabled(enabled);
    }
}

void AnalyzerView::updateHeader() {
    const auto& result = store_.result();
    emptyHeader_->setVisible(!result);
    resultHeader_->setVisible(result.has_value());
    scanHomeButton_->setEnabled(!isScanning());
    if (!result) {
        return;
    }
    const std::string home = realHomeDirectoryURL();
    const QString title = qtName(AnalyzerScreenModel::targetTitle(*result, home));
    // The menu's button is at most 190 wide: a long path gives up its middle.
    const int room = 190 - 2 * 6 - targetButton_->iconSize().width() - 8;
    targetButton_->setText(
        UntrustedText::actionText(targetButton_->fontMetrics().elidedText(title, Qt::ElideMiddle, room)));
    targetButton_->setAccessibleName(title);
    targetButton_->setIcon(
        SymbolIcons::icon(AnalyzerScreenModel::isHomeTarget(*result, home) ? "house" : "folder"));
    targetButton_->setToolTip(UntrustedText::toolTip(qtName(result->targetPath)));
    targetButton_->setEnabled(true);
    const QString counts = QStringLiteral(" \u00B7 ") + grouped(result->totalFiles) + QStringLiteral(" ") +
                           qtText(countNoun(result->totalFiles, "file", "files")) +
                           QStringLiteral(" \u00B7 ") + grouped(result->totalDirs) + QStringLiteral(" ") +
                           qtText(countNoun(result->totalDirs, "folder", "folders")) +
                           QStringLiteral(" \u00B7 ") + QString::number(result->durationMs / 1000) +
                           QStringLiteral(" s");
    RelativeTimeTicker::shared().keep(facts_, [this, at = result->scannedAt, counts](Date now) {
        facts_->setText(QStringLiteral("Scanned ") + qtText(DateFormat::relative(at, now)) + counts);
    });
    rescanButton_->setEnabled(!isBusy());
}

void AnalyzerView::buildBanner() {
    banner_ = new QWidget;
    banner_->setObjectName(QStringLiteral("analyzerWarning"));
    QColor tint = WorkspaceStyle::orange();
    tint.setAlphaF(0.1F);
    WorkspaceStyle::fillBackground(*banner_, tint);
    auto* frame = new QVBoxLayout(banner_);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(28, 12, 28, 12);
    row->setSpacing(10);
    frame->addLayout(row);
    auto* line = new QWidget;
    line->setFixedHeight(1);
    QColor edge = WorkspaceStyle::orange();
    edge.setAlphaF(0.25F);
    WorkspaceStyle::fillBackground(*line, edge);
    frame->addWidget(line);

    auto* symbol = new QLabel;
    symbol->setPixmap(SymbolIcons::icon("exclamationmark.triangle").pixmap(16, 16));
    row->addWidget(symbol);
    bannerTitle_ = plainTextLabel({}, workspaceFont(12, QFont::Bold), "warningTitle");
    row->addWidget(bannerTitle_);
    bannerDetail_ = new ElidedLabel;
    bannerDetail_->setObjectName(QStringLiteral("warningDetail"));
    bannerDetail_->setFont(workspaceFont(12));
    row->addWidget(bannerDetail_, 1);
    retryButton_ = new WorkspaceButton(QStringLiteral("Retry folder"), ButtonEmphasis::secondary,
                                       QStringLiteral("warningRetry"));
    retryButton_->setToolTip(QStringLiteral("Open a new scan of this skipped folder"));
    QPalette warm = retryButton_->palette();
    warm.setColor(QPalette::ButtonText, WorkspaceStyle::orange());
    retryButton_->setPalette(warm);
    connect(retryButton_, &QPushButton::clicked, this, &AnalyzerView::retryFolder);
    row->addWidget(retryButton_);
    auto* showSkippedButton = new QPushButton(QStringLiteral("Show skipped"));
    showSkippedButton->setObjectName(QStringLiteral("warningShowSkipped"));
    showSkippedButton->setFlat(true);
    showSkippedButton->setFont(workspaceFont(12));
    showSkippedButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; }").arg(WorkspaceStyle::muted().name()));
    connect(showSkippedButton, &QPushButton::clicked, this, &AnalyzerView::showSkipped);
    row->addWidget(showSkippedButton);
    column_->addWidget(banner_);
}

void AnalyzerView::updateBanner() {
    const auto& result = store_.result();
    const bool shown = result && AnalyzerScreenModel::showsWarning(*result);
    banner_->setVisible(shown);
    if (!shown) {
        return;
    }
    bannerTitle_->setText(qtText(AnalyzerScreenModel::warningTitle(*result)));
    bannerDetail_->setText(qtText(AnalyzerScreenModel::warningDetail(*result, realHomeDirectoryURL())));
    retryButton_->setVisible(AnalyzerScreenModel::firstSkippedPath(*result).has_value());
    retryButton_->setEnabled(!isBusy());
}

void AnalyzerView::buildProgress() {
    progress_ = new QWidget;
    progress_->setObjectName(QStringLiteral("analyzerProgress"));
    WorkspaceStyle::fillBackground(*progress_, WorkspaceStyle::inset());
    auto* row = new QHBoxLayout(progress_);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* spinner = new QProgressBar;
    spinner->setObjectName(QStringLiteral("progressSpinner"));
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(48, 6);
    row->addWidget(spinner);
    progressTitle_ = plainTextLabel({}, workspaceFont(12, QFont::Bold), "progressTitle");
    row->addWidget(progressTitle_);
    progressCounts_ = plainTextLabel({}, workspaceFont(12), "progressCounts");
    row->addWidget(progressCounts_);
    progressPath_ = new ElidedLabel;
    progressPath_->setObjectName(QStringLiteral("progressPath"));
    progressPath_->setFont(workspaceFont(12));
    progressPath_->setTextColor(WorkspaceStyle::muted());
    row->addWidget(progressPath_, 1);
    pauseButton_ = new WorkspaceButton(QStringLiteral("Pause"), ButtonEmphasis::secondary,
                                       QStringLiteral("progressPause"));
    connect(pauseButton_, &QPushButton::clicked, this, [this] {
        if (store_.isPaused()) {
            store_.resumeScan();
        } else {
            store_.pauseScan();
        }
    });
    row->addWidget(pauseButton_);
    auto* cancel = new WorkspaceButton(QStringLiteral("Cancel"), ButtonEmphasis::secondary,
                                       QStringLiteral("progressCancel"));
    connect(cancel, &QPushButton::clicked, &store_, &ScanStore::cancelScan);
    row->addWidget(cancel);
    column_->addWidget(progress_);
}

void AnalyzerView::updateProgress() {
    progress_->setVisible(isBusy());
    if (!isBusy()) {
        return;
    }
    progressTitle_->setText(store_.isPaused() ? QStringLiteral("Paused") : QStringLiteral("Scanning\u2026"));
    const auto& progress = store_.progress();
    progressCounts_->setVisible(progress.has_value());
    progressPath_->setVisible(progress.has_value());
    if (progress) {
        progressCounts_->setText(grouped(progress->files) + QStringLiteral(" ") +
                                 qtText(countNoun(progress->files, "file", "files")) +
                                 QStringLiteral(" \u00B7 ") + qtText(formatByteCount(progress->bytes)));
        progressPath_->setText(qtName(WorkspaceStyle::shortPath(progress->currentPath)));
    }
    pauseButton_->setVisible(isScanning());
    const QString pause = store_.isPaused() ? QStringLiteral("Resume") : QStringLiteral("Pause");
    pauseButton_->setText(pause);
    pauseButton_->setAccessibleName(pause);
}

void AnalyzerView::buildBodies() {
    scanningBody_ = new QWidget;
    scanningBody_->setObjectName(QStringLiteral("analyzerScanning"));
    failedBody_ = new EmptyStateView("exclamationmark.triangle", QStringLiteral("Scan failed"), {});
    failedBody_->setObjectName(QStringLiteral("analyzerFailed"));
    idleBody_ =
        new EmptyStateView("chart.pie", QStringLiteral("Choose a folder to analyze"),
                           QStringLiteral("Scan Home or choose another folder to explore its storage."));
    idleBody_->setObjectName(QStringLiteral("analyzerIdle"));

    resultBody_ = new QWidget;
    resultBody_->setObjectName(QStringLiteral("analyzerContent"));
    auto* column = new QVBoxLayout(resultBody_);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);
    summary_ = new AnalyzerSummaryCard;
    connect(summary_, &AnalyzerSummaryCard::inspectRequested, this, &AnalyzerView::select);
    column->addWidget(summary_);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    chart_ = new AnalyzerChartPanel;
    connect(chart_, &AnalyzerChartPanel::itemSelected, this, &AnalyzerView::select);
    connect(chart_, &AnalyzerChartPanel::browseRequested, this, &AnalyzerView::showBrowser);
    row->addWidget(chart_, 1);
    inspector_ = new AnalyzerInspector;
    inspector_->setFixedWidth(340);
    connect(inspector_, &AnalyzerInspector::browseFoldersRequested, this, &AnalyzerView::showBrowser);
    row->addWidget(inspector_);
    column->addLayout(row, 1);

    for (QWidget* body : bodies()) {
        body->hide();
        column_->addWidget(body, 1);
    }
}

std::array<QWidget*, 4> AnalyzerView::bodies() const {
    return {scanningBody_, failedBody_, idleBody_, resultBody_};
}

void AnalyzerView::updateBody() {
    const auto& state = store_.state();
    QWidget* shown = resultBody_;
    if (!store_.result()) {
        shown = state.phase() == Phase::scanning ? scanningBody_
                : state.phase() == Phase::failed ? failedBody_
                                                 : idleBody_;
    }
    if (shown == failedBody_) {
        failedBody_->setDescription(qtText(state.message()));
    }
    if (shown == resultBody_) {
        updateResultBody();
    }
    for (QWidget* body : bodies()) {
        body->setVisible(body == shown);
    }
}

void AnalyzerView::updateResultBody() {
    const ScanResult& result = *store_.result();
    const FilteredScanResult filtered = ScanSearchIndex::filter(result, store_.filter(), Date::clock::now());
    const std::uint64_t total = filtered.isFiltered ? filtered.totalSize : result.totalSize;
    const std::vector<AnalyzerItem> items = AnalyzerItem::items(filtered.largestFiles, total);

    const std::string home = realHomeDirectoryURL();
    const QString title = store_.filter().isActive() ? QStringLiteral("Filtered results")
                          : AnalyzerScreenModel::isHomeTarget(result, home) ? QStringLiteral("Home folder")
                                                                            : qtName(result.root.name);
    summary_->setContent(title, total,
                         AnalyzerScreenModel::summary(result, total, items, store_.mountedVolumes()));
    chart_->setContent(items, total, mode_, selectedID_);
    const AnalyzerItem* selected = AnalyzerScreenModel::selectedItem(items, selectedID_);
    inspector_->setContent(selected != nullptr ? std::optional{*selected} : std::nullopt, total,
                           result.targetPath);
}

void AnalyzerView::select(const QString& id) {
    selectedID_ = utf8Text(id);
    scheduleEvaluation();
}

void AnalyzerView::setMode(AnalyzerMode mode) {
    if (mode == mode_) {
        return;
    }
    mode_ = mode;
    modes_->button(static_cast<int>(mode))->setChecked(true);
    scheduleEvaluation();
}

} // namespace sorvane
