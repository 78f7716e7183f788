#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <sorvane/app/BusySpinner.h>
#include <sorvane/app/SidebarMetricRow.h>
#include <sorvane/app/SidebarModel.h>
#include <sorvane/app/SystemColors.h>
#include <sorvane/app/SidebarVolumeRow.h>
#include <sorvane/app/SidebarView.h>
#include <sorvane/core/Format.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/LayoutRemoval.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/PlainTextLabel.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

constexpr int statusSymbolSide = 14;

QColor primary() {
    return WorkspaceStyle::darkPalette().color(QPalette::WindowText);
}

QLabel* header(const QString& title) {
    auto* label =
        plainTextLabel(title, workspaceFont(11, QFont::Bold), "sectionHeader", WorkspaceStyle::muted());
    label->setContentsMargins(0, 10, 0, 2);
    return label;
}

// A path the user may select and copy; the whole path is its help text.
QLabel* selectablePath(TextStyle style, const char* objectName) {
    auto* label = plainTextLabel({}, workspaceFont(style), objectName, WorkspaceStyle::muted());
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

void setSelectablePath(QLabel& label, const QString& path) {
    label.setText(path);
    label.setToolTip(UntrustedText::toolTip(path));
}

QPushButton* button(const QString& label, std::string_view symbol, const char* objectName) {
    auto* shown = new QPushButton(SymbolIcons::icon(symbol), label);
    shown->setObjectName(QLatin1String(objectName));
    shown->setAccessibleName(label);
    shown->setFlat(true);
    return shown;
}

// A section's box: its header over its rows, shown or hidden as a whole.
QVBoxLayout* section(QWidget& box, const QString& title) {
    auto* rows = new QVBoxLayout(&box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    rows->addWidget(header(title));
    return rows;
}

QString bytes(std::uint64_t n) {
    return qtText(formatByteCount(n));
}

QString duration(double seconds) {
    return qtText(SidebarModel::durationString(seconds));
}

} // namespace

SidebarView::SidebarView(ScanStore& store, QWidget* parent)
    : QScrollArea(parent)
    , store_(store)
    , volumesHeader_(header(QStringLiteral("Mounted Volumes")))
    , volumeList_(new QVBoxLayout)
    , chooseFolder_(button(QStringLiteral("Choose Folder"), "folder", "sidebarChooseFolder"))
    , homeFolder_(button(QStringLiteral("Home Folder"), "house", "sidebarHomeFolder"))
    , statusSymbol_(new QLabel)
    , statusSpinner_(new BusySpinner(WorkspaceStyle::muted()))
    , statusText_(plainTextLabel({}, workspaceFont(TextStyle::body), "sidebarStatus"))
    , controls_(new QWidget)
    , pauseOrResume_(button(QStringLiteral("Pause"), "pause.fill", "sidebarPauseOrResume"))
    , selectedTarget_(new QWidget)
    , selectedPath_(new ElidedLabel)
    , progress_(new QWidget)
    , scanned_(new SidebarMetricRow(QStringLiteral("Scanned")))
    , files_(new SidebarMetricRow(QStringLiteral("Files")))
    , folders_(new SidebarMetricRow(QStringLiteral("Folders")))
    , elapsed_(new SidebarMetricRow(QStringLiteral("Elapsed")))
    , filesPerSecond_(new SidebarMetricRow(QStringLiteral("Files/sec")))
    , bytesPerSecond_(new SidebarMetricRow(QStringLiteral("Size accounted/sec")))
    , waiting_(plainTextLabel(QStringLiteral("Waiting for folder contents"), workspaceFont(TextStyle::body),
                              "sidebarWaiting", WorkspaceStyle::muted()))
    , waitingPath_(selectablePath(TextStyle::caption, "sidebarWaitingPath"))
    , result_(new QWidget)
    , total_(new SidebarMetricRow(QStringLiteral("Total")))
    , totalFiles_(new SidebarMetricRow(QStringLiteral("Files")))
    , totalFolders_(new SidebarMetricRow(QStringLiteral("Folders")))
    , duration_(new SidebarMetricRow(QStringLiteral("Duration")))
    , skipped_(new SidebarMetricRow(QStringLiteral("Skipped")))
    , cloudNote_(plainTextLabel(
          QStringLiteral("Cloud scan incomplete: no progress for 5 seconds or folder unavailable."),
          workspaceFont(TextStyle::caption), "sidebarCloudNote", SystemColors::orange))
    , cloudPaths_(new QVBoxLayout) {
    setObjectName(QStringLiteral("sidebar"));
    setAccessibleName(QStringLiteral("Sorvane"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    WorkspaceStyle::fillBackground(*this, WorkspaceStyle::panel());

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("sidebarContent"));
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(12, 8, 12, 12);
    list->setSpacing(4);

    // Mounted volumes.
    list->addWidget(volumesHeader_);
    volumeList_->setSpacing(4);
    list->addLayout(volumeList_);

    // Scan a folder or the home folder.
    list->addSpacing(8);
    connect(chooseFolder_, &QPushButton::clicked, this, [this] { store_.chooseFolderAndScan(); });
    connect(homeFolder_, &QPushButton::clicked, this, [this] { store_.scanHome(); });
    list->addWidget(chooseFolder_, 0, Qt::AlignLeft);
    list->addWidget(homeFolder_, 0, Qt::AlignLeft);

    // The current scan.
    list->addWidget(header(QStringLiteral("Current Scan")));
    auto* status = new QHBoxLayout;
    status->setSpacing(6);
    statusSymbol_->setObjectName(QStringLiteral("sidebarStatusSymbol"));
    status->addWidget(statusSymbol_);
    status->addWidget(statusSpinner_);
    statusText_->setWordWrap(true);
    status->addWidget(statusText_, 1);
    list->addLayout(status);
    auto* controls = new QHBoxLayout(controls_);
    controls->setContentsMargins(0, 0, 0, 0);
    auto* cancel = button(QStringLiteral("Cancel"), "xmark", "sidebarCancel");
    connect(pauseOrResume_, &QPushButton::clicked, this, [this] {
        if (store_.state().phase() != ScanStore::State::Phase::scanning) {
            return;
        }
        if (store_.isPaused()) {
            store_.resumeScan();
        } else {
            store_.pauseScan();
        }
    });
    connect(cancel, &QPushButton::clicked, this, [this] { store_.cancelScan(); });
    controls->addWidget(pauseOrResume_);
    controls->addWidget(cancel);
    controls->addStretch(1);
    list->addWidget(controls_);
    selectedPath_->setObjectName(QStringLiteral("sidebarSelectedPath"));
    selectedPath_->setTextColor(WorkspaceStyle::muted());
    auto* selectedRow = new QHBoxLayout(selectedTarget_);
    selectedRow->setContentsMargins(0, 0, 0, 0);
    selectedRow->setSpacing(6);
    auto* drive = new QLabel;
    drive->setPixmap(SymbolIcons::tinted("externaldrive", statusSymbolSide, WorkspaceStyle::muted()));
    selectedRow->addWidget(drive);
    selectedRow->addWidget(selectedPath_, 1);
    list->addWidget(selectedTarget_);

    // Live figures.
    progress_->setObjectName(QStringLiteral("sidebarProgress"));
    QVBoxLayout* progressRows = section(*progress_, QStringLiteral("Progress"));
    for (QWidget* row : std::initializer_list<QWidget*>{scanned_, files_, folders_, elapsed_, filesPerSecond_,
                                                        bytesPerSecond_, waiting_, waitingPath_}) {
        progressRows->addWidget(row);
    }
    list->addWidget(progress_);

    // The result's totals.
    result_->setObjectName(QStringLiteral("sidebarResult"));
    QVBoxLayout* resultRows = section(*result_, QStringLiteral("Result"));
    for (QWidget* row : std::initializer_list<QWidget*>{total_, totalFiles_, totalFolders_, duration_}) {
        resultRows->addWidget(row);
    }
    cloudNote_->setWordWrap(true);
    resultRows->addWidget(cloudNote_);
    cloudPaths_->setSpacing(2);
    resultRows->addLayout(cloudPaths_);
    resultRows->addWidget(skipped_);
    list->addWidget(result_);
    list->addStretch(1);
    setWidget(content);

    // Only a change of the volumes or of their saved scans (which decide the rows' advice) rebuilds.
    connect(&store_, &ScanStore::mountedVolumesChanged, this, &SidebarView::showVolumes);
    connect(&store_, &ScanStore::recentScansChanged, this, &SidebarView::showVolumes);
    for (const auto signal :
         {&ScanStore::stateChanged, &ScanStore::isPausedChanged, &ScanStore::selectedPathChanged,
          &ScanStore::progressChanged, &ScanStore::progressEstimateChanged, &ScanStore::resultChanged,
          &ScanStore::elapsedDurationMsChanged, &ScanStore::directoryLoadTaskChanged}) {
        connect(&store_, signal, this, &SidebarView::showScan);
    }
    connect(&store_, &ScanStore::resultChanged, this, &SidebarView::showResult);
    showVolumes();
    showResult();
}

void SidebarView::showVolumes() {
    // The row's own button or menu may be the caller.
    removeLayoutItems(*volumeList_);
    volumeRows_.clear();
    volumesHeader_->setVisible(!store_.mountedVolumes().empty());
    for (const MountedVolume& volume : store_.mountedVolumes()) {
        auto* row = new SidebarVolumeRow(store_, volume);
        volumeList_->addWidget(row);
        volumeRows_.push_back(row);
    }
    showScan();
}

void SidebarView::showScan() {
    const bool scanning = store_.state().phase() == ScanStore::State::Phase::scanning;
    const bool backgroundLoading = store_.hasDirectoryLoadTask();
    const bool busy = scanning || backgroundLoading;
    for (SidebarVolumeRow* row : volumeRows_) {
        row->setBusy(busy);
    }
    chooseFolder_->setEnabled(!busy);
    homeFolder_->setEnabled(!busy);

    showStatus(backgroundLoading);
    controls_->setVisible(busy);
    const bool paused = store_.isPaused();
    pauseOrResume_->setText(paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    pauseOrResume_->setAccessibleName(pauseOrResume_->text());
    pauseOrResume_->setIcon(SymbolIcons::icon(paused ? "play.fill" : "pause.fill"));
    pauseOrResume_->setEnabled(!backgroundLoading);
    const auto& selected = store_.selectedPath();
    selectedTarget_->setVisible(selected.has_value());
    selectedPath_->setText(qtName(selected.value_or("")));

    showProgress(scanning, backgroundLoading);
}

void SidebarView::showStatus(bool backgroundLoading) {
    // A symbol or the spinner, then the text.
    std::string_view symbol;
    QString text;
    QColor color = primary();
    const auto& result = store_.result();
    switch (store_.state().phase()) {
    case ScanStore::State::Phase::idle:
        symbol = "checkmark.circle";
        text = QStringLiteral("Ready");
        break;
    case ScanStore::State::Phase::scanning:
        text = store_.isPaused() ? QStringLiteral("Paused") : QStringLiteral("Scanning");
        break;
    case ScanStore::State::Phase::finished:
        if (backgroundLoading) {
            text = QStringLiteral("Scanning remaining folders");
        } else if (!result || result->root.isComplete) {
            symbol = "checkmark.circle.fill";
            text = QStringLiteral("Complete");
        } else {
            symbol = "arrow.down.circle";
            text = QStringLiteral("Partial \u00b7 loads on open");
        }
        break;
    case ScanStore::State::Phase::failed:
        symbol = "exclamationmark.triangle";
        text = qtText(store_.state().message());
        color = SystemColors::red;
        break;
    }
    statusSpinner_->setVisible(symbol.empty());
    statusSymbol_->setVisible(!symbol.empty());
    if (!symbol.empty() && statusSymbol_->property("symbol").toString() != qtText(symbol)) {
        statusSymbol_->setProperty("symbol", qtText(symbol));
        statusSymbol_->setPixmap(SymbolIcons::tinted(symbol, statusSymbolSide, color));
    }
    statusSymbol_->setProperty("tint", color);
    statusText_->setText(text);
    WorkspaceStyle::setTextColor(*statusText_, color);
}

void SidebarView::showProgress(bool scanning, bool backgroundLoading) {
    const auto& progress = store_.progress();
    const bool shown =
        SidebarModel::showsProgress(progress.has_value(), store_.result(), scanning, backgroundLoading);
    progress_->setVisible(shown);
    if (!shown) {
        return;
    }
    scanned_->setValue(bytes(progress->bytes));
    files_->setValue(QString::number(progress->files));
    folders_->setValue(QString::number(progress->dirs));
    const auto& estimate = store_.progressEstimate();
    elapsed_->setVisible(estimate.has_value());
    const bool rates = estimate.has_value() && scanning;
    filesPerSecond_->setVisible(rates);
    bytesPerSecond_->setVisible(rates);
    const bool waiting = rates && progress->waiting.value_or(false);
    waiting_->setVisible(waiting);
    waitingPath_->setVisible(waiting);
    if (!estimate) {
        return;
    }
    elapsed_->setValue(duration(backgroundLoading ? static_cast<double>(store_.elapsedDurationMs()) / 1000
                                                  : estimate->elapsedSeconds));
    if (rates) {
        filesPerSecond_->setValue(qtText(SidebarModel::rateString(estimate->filesPerSecond)));
        bytesPerSecond_->setValue(bytes(static_cast<std::uint64_t>(std::max(0.0, estimate->bytesPerSecond))) +
                                  QStringLiteral("/s"));
    }
    if (waiting) {
        setSelectablePath(*waitingPath_, qtName(progress->currentPath));
    }
}

void SidebarView::showResult() {
    const auto& result = store_.result();
    result_->setVisible(result.has_value());
    if (!result) {
        showCloudPaths({});
        return;
    }
    total_->setLabel(result->root.isComplete ? QStringLiteral("Total") : QStringLiteral("Loaded"));
    total_->setValue(bytes(result->totalSize));
    totalFiles_->setValue(QString::number(result->totalFiles));
    totalFolders_->setValue(QString::number(result->totalDirs));
    duration_->setValue(duration(static_cast<double>(result->durationMs) / 1000));
    showCloudPaths(result->skippedCloudPaths.value_or(std::vector<std::string>{}));
    skipped_->setVisible(result->errors > 0);
    skipped_->setValue(QString::number(result->errors));
}

void SidebarView::showCloudPaths(const std::vector<std::string>& paths) {
    cloudNote_->setVisible(!paths.empty());
    if (paths == shownCloudPaths_) {
        return;
    }
    shownCloudPaths_ = paths;
    removeLayoutItems(*cloudPaths_);
    for (const std::string& path : paths) {
        QLabel* line = selectablePath(TextStyle::caption2, "sidebarCloudPath");
        setSelectablePath(*line, qtName(path));
        cloudPaths_->addWidget(line);
    }
}

} // namespace sorvane
