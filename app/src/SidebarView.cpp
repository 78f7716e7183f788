#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <sorvane/app/SidebarModel.h>
#include <sorvane/app/SidebarView.h>
#include <sorvane/core/CountedNoun.h>
#include <sorvane/core/Format.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/RelativeTimeTicker.h>
#include <sorvane/views/kit/DateFormat.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/PlatformActions.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

const QColor systemGreen{52, 199, 89};
const QColor systemOrange{255, 149, 0};
const QColor systemRed{255, 59, 48};

// A track with the used share filled; never thinner than a 3-pixel stub.
class CapacityBar final : public QWidget {
public:
    CapacityBar(double fraction, QColor fill)
        : fraction_(fraction)
        , fill_(std::move(fill)) {
        setFixedHeight(7);
        setObjectName(QStringLiteral("capacityBar"));
    }
    [[nodiscard]] double fraction() const noexcept { return fraction_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter{this};
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor track = WorkspaceStyle::muted();
        track.setAlphaF(0.18F);
        painter.setBrush(track);
        painter.drawRoundedRect(rect(), 3.5, 3.5);
        painter.setBrush(fill_);
        painter.drawRoundedRect(QRectF(0, 0, std::max(fraction_ * width(), 3.0), height()), 3.5, 3.5);
    }

private:
    double fraction_;
    QColor fill_;
};

QLabel* text(const QString& shown, TextStyle style, const QColor& color) {
    auto* label = new QLabel(shown);
    label->setTextFormat(Qt::PlainText);
    label->setFont(workspaceFont(style));
    WorkspaceStyle::setTextColor(*label, color);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel* header(const QString& title) {
    auto* label = text(title, TextStyle::caption, WorkspaceStyle::muted());
    label->setFont(workspaceFont(11, QFont::Bold));
    label->setContentsMargins(0, 10, 0, 2);
    return label;
}

QWidget* metricRow(const QString& label, const QString& value) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("metric.") + label);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        text(label, TextStyle::body, WorkspaceStyle::darkPalette().color(QPalette::WindowText)));
    layout->addStretch(1);
    auto* shown = text(value, TextStyle::body, WorkspaceStyle::muted());
    shown->setObjectName(QStringLiteral("value"));
    layout->addWidget(shown);
    return row;
}

QString digits(std::uint64_t n) {
    return QString::number(n);
}

QString bytes(std::uint64_t n) {
    return qtText(formatByteCount(n));
}

QPushButton* button(const QString& label, std::string_view symbol, const QString& objectName) {
    auto* shown = new QPushButton(SymbolIcons::icon(symbol), label);
    shown->setObjectName(objectName);
    shown->setAccessibleName(label);
    shown->setFlat(true);
    return shown;
}

} // namespace

SidebarView::SidebarView(ScanStore& store, QWidget* parent)
    : QScrollArea(parent)
    , store_(store) {
    setObjectName(QStringLiteral("sidebar"));
    setAccessibleName(QStringLiteral("Sorvane"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    WorkspaceStyle::fillBackground(*this, WorkspaceStyle::panel());
    for (const auto signal :
         {&ScanStore::mountedVolumesChanged, &ScanStore::stateChanged, &ScanStore::isPausedChanged,
          &ScanStore::selectedPathChanged, &ScanStore::progressChanged, &ScanStore::progressEstimateChanged,
          &ScanStore::resultChanged, &ScanStore::elapsedDurationMsChanged,
          &ScanStore::directoryLoadTaskChanged, &ScanStore::recentScansChanged}) {
        connect(&store_, signal, this, &SidebarView::render);
    }
    render();
}

void SidebarView::render() {
    // Later: the old rows' buttons may be the caller.
    if (QWidget* old = takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("sidebarContent"));
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(12, 8, 12, 12);
    list->setSpacing(4);

    const bool scanning = store_.state().phase() == ScanStore::State::Phase::scanning;
    const bool backgroundLoading = store_.hasDirectoryLoadTask();
    const bool busy = scanning || backgroundLoading;

    // Mounted volumes.
    if (!store_.mountedVolumes().empty()) {
        list->addWidget(header(QStringLiteral("Mounted Volumes")));
    }
    for (const MountedVolume& volume : store_.mountedVolumes()) {
        const std::optional<RecentScan> recent = store_.recentScan(volume.path);
        const std::optional<ScanPreflightAdvice> advice = store_.preflightAdvisor().advice(volume, recent);
        auto* row = new QPushButton;
        row->setObjectName(QStringLiteral("volumeRow"));
        row->setAccessibleName(qtName(volume.name));
        row->setFlat(true);
        row->setEnabled(!busy);
        row->setToolTip(UntrustedText::toolTip(volume.path == "/"
                                                   ? QStringLiteral("Scan your Home folder")
                                                   : QStringLiteral("Scan ") + qtName(volume.path)));
        row->setProperty("volumePath", qtText(volume.path));
        auto* rows = new QVBoxLayout(row);
        rows->setContentsMargins(6, 3, 6, 3);
        rows->setSpacing(4);
        const bool exfat = volume.fileSystem == VolumeFileSystem::exfat;
        auto* first = new QHBoxLayout;
        first->setSpacing(8);
        auto* symbol = new QLabel;
        symbol->setPixmap(SymbolIcons::icon(SidebarModel::volumeSymbol(volume)).pixmap(16, 16));
        symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
        first->addWidget(symbol);
        auto* name = new ElidedLabel(qtName(volume.name));
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        first->addWidget(name, 1);
        if (const auto summary = SidebarModel::capacitySummary(volume)) {
            first->addWidget(text(qtText(*summary), TextStyle::caption, WorkspaceStyle::muted()));
        }
        rows->addLayout(first);
        rows->addWidget(
            text(qtText(SidebarModel::fileSystemLine(volume)), TextStyle::caption, WorkspaceStyle::muted()));
        if (advice) {
            const bool warning = advice->severity == ScanPreflightSeverity::warning;
            auto* hint = text(qtText(advice->title), TextStyle::caption2,
                              warning ? systemOrange : WorkspaceStyle::muted());
            hint->setObjectName(QStringLiteral("volumeAdvice"));
            hint->setToolTip(UntrustedText::toolTip(qtText(advice->detail)));
            rows->addWidget(hint);
        }
        if (recent) {
            auto* line = text(QString{}, TextStyle::caption2, WorkspaceStyle::muted());
            const QString facts =
                QStringLiteral(" \u00b7 ") + digits(recent->totalFiles) + QStringLiteral(" ") +
                qtText(countNoun(recent->totalFiles, "file", "files")) + QStringLiteral(" \u00b7 ") +
                qtText(SidebarModel::durationString(static_cast<double>(recent->durationMs) / 1000));
            RelativeTimeTicker::shared().keepText(line, [at = recent->scannedAt, facts](Date now) {
                return QStringLiteral("Recent: ") + qtText(DateFormat::relative(at, now)) + facts;
            });
            line->setObjectName(QStringLiteral("volumeRecent"));
            rows->addWidget(line);
            if (advice && advice->recommendsRecentScan) {
                rows->addWidget(
                    text(QStringLiteral("Click opens recent scan. Use context menu for a full rescan."),
                         TextStyle::caption2, WorkspaceStyle::muted()));
            }
        }
        if (SidebarModel::capacitiesKnown(volume)) {
            auto* bar = new CapacityBar(SidebarModel::usedFraction(volume),
                                        exfat ? systemGreen : WorkspaceStyle::blue());
            bar->setAccessibleName(qtText(SidebarModel::capacityAccessibilityLabel(volume)));
            bar->setAttribute(Qt::WA_TransparentForMouseEvents);
            rows->addWidget(bar);
            auto* usedFree = new QHBoxLayout;
            usedFree->addWidget(text(bytes(*volume.usedCapacity()) + QStringLiteral(" used"),
                                     TextStyle::caption2, WorkspaceStyle::muted()));
            usedFree->addStretch(1);
            usedFree->addWidget(text(bytes(*volume.availableCapacity) + QStringLiteral(" free"),
                                     TextStyle::caption2, WorkspaceStyle::muted()));
            rows->addLayout(usedFree);
        }
        auto* path = new ElidedLabel(qtName(volume.path));
        path->setFont(workspaceFont(TextStyle::caption2));
        path->setTextColor(WorkspaceStyle::muted());
        path->setAttribute(Qt::WA_TransparentForMouseEvents);
        rows->addWidget(path);
        row->setMinimumHeight(rows->sizeHint().height());

        connect(row, &QPushButton::clicked, this, [this, volume, advice] {
            if (SidebarModel::clickOpensRecentScan(advice)) {
                if (const auto again = store_.recentScan(volume.path)) {
                    store_.loadRecentScan(*again);
                    return;
                }
            }
            store_.scanVolume(volume);
        });
        row->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(row, &QWidget::customContextMenuRequested, this,
                [this, row, volume, recent, scanning](QPoint at) {
                    QMenu menu;
                    menu.setObjectName(QStringLiteral("volumeMenu"));
                    if (recent) {
                        QAction* open = menu.addAction(SymbolIcons::icon("bolt"),
                                                       QStringLiteral("Fast: Open Recent Scan"));
                        open->setEnabled(!scanning);
                        connect(open, &QAction::triggered, this,
                                [this, recent] { store_.loadRecentScan(*recent); });
                        menu.addSeparator();
                    }
                    QAction* reveal =
                        menu.addAction(SymbolIcons::icon("folder"), QStringLiteral("Show in File Manager"));
                    connect(reveal, &QAction::triggered, this,
                            [volume] { PlatformActions::showInFileManager(volume.path); });
                    const bool root = volume.path == "/";
                    QAction* rescan = menu.addAction(SymbolIcons::icon(root ? "house" : "arrow.clockwise"),
                                                     root ? QStringLiteral("Scan Home Folder")
                                                          : QStringLiteral("Full Scan Again"));
                    rescan->setEnabled(!scanning);
                    connect(rescan, &QAction::triggered, this, [this, volume] { store_.scanVolume(volume); });
                    menu.exec(row->mapToGlobal(at));
                });
        list->addWidget(row);
    }

    // Scan a folder or the home folder.
    list->addSpacing(8);
    auto* choose = button(QStringLiteral("Choose Folder"), "folder", QStringLiteral("sidebarChooseFolder"));
    auto* home = button(QStringLiteral("Home Folder"), "house", QStringLiteral("sidebarHomeFolder"));
    choose->setEnabled(!busy);
    home->setEnabled(!busy);
    connect(choose, &QPushButton::clicked, this, [this] { store_.chooseFolderAndScan(); });
    connect(home, &QPushButton::clicked, this, [this] { store_.scanHome(); });
    list->addWidget(choose, 0, Qt::AlignLeft);
    list->addWidget(home, 0, Qt::AlignLeft);

    // The current scan.
    list->addWidget(header(QStringLiteral("Current Scan")));
    const auto& result = store_.result();
    const QColor primary = WorkspaceStyle::darkPalette().color(QPalette::WindowText);
    QLabel* status = nullptr;
    switch (store_.state().phase()) {
    case ScanStore::State::Phase::idle:
        status = text(QStringLiteral("Ready"), TextStyle::body, primary);
        break;
    case ScanStore::State::Phase::scanning:
        status = text(store_.isPaused() ? QStringLiteral("Paused") : QStringLiteral("Scanning"),
                      TextStyle::body, primary);
        break;
    case ScanStore::State::Phase::finished:
        if (backgroundLoading) {
            status = text(QStringLiteral("Scanning remaining folders"), TextStyle::body, primary);
        } else if (!result || result->root.isComplete) {
            status = text(QStringLiteral("Complete"), TextStyle::body, primary);
        } else {
            status = text(QStringLiteral("Partial \u00b7 loads on open"), TextStyle::body, primary);
        }
        break;
    case ScanStore::State::Phase::failed:
        status = text(qtText(store_.state().message()), TextStyle::body, systemRed);
        status->setWordWrap(true);
        break;
    }
    status->setObjectName(QStringLiteral("sidebarStatus"));
    list->addWidget(status);
    if (busy) {
        auto* controls = new QHBoxLayout;
        const bool paused = store_.isPaused();
        auto* pause = button(paused ? QStringLiteral("Resume") : QStringLiteral("Pause"),
                             paused ? "play.fill" : "pause.fill", QStringLiteral("sidebarPauseOrResume"));
        pause->setEnabled(!backgroundLoading);
        connect(pause, &QPushButton::clicked, this, [this] {
            if (store_.state().phase() != ScanStore::State::Phase::scanning) {
                return;
            }
            if (store_.isPaused()) {
                store_.resumeScan();
            } else {
                store_.pauseScan();
            }
        });
        auto* cancel = button(QStringLiteral("Cancel"), "xmark", QStringLiteral("sidebarCancel"));
        connect(cancel, &QPushButton::clicked, this, [this] { store_.cancelScan(); });
        controls->addWidget(pause);
        controls->addWidget(cancel);
        controls->addStretch(1);
        list->addLayout(controls);
    }
    if (const auto& selected = store_.selectedPath()) {
        auto* path = new ElidedLabel(qtName(*selected));
        path->setObjectName(QStringLiteral("sidebarSelectedPath"));
        path->setTextColor(WorkspaceStyle::muted());
        list->addWidget(path);
    }

    // Live figures.
    const auto& progress = store_.progress();
    if (SidebarModel::showsProgress(progress.has_value(), result, scanning, backgroundLoading)) {
        list->addWidget(header(QStringLiteral("Progress")));
        list->addWidget(metricRow(QStringLiteral("Scanned"), bytes(progress->bytes)));
        list->addWidget(metricRow(QStringLiteral("Files"), digits(progress->files)));
        list->addWidget(metricRow(QStringLiteral("Folders"), digits(progress->dirs)));
        if (const auto& estimate = store_.progressEstimate()) {
            const double elapsed = backgroundLoading ? static_cast<double>(store_.elapsedDurationMs()) / 1000
                                                     : estimate->elapsedSeconds;
            list->addWidget(
                metricRow(QStringLiteral("Elapsed"), qtText(SidebarModel::durationString(elapsed))));
            if (scanning) {
                list->addWidget(metricRow(QStringLiteral("Files/sec"),
                                          qtText(SidebarModel::rateString(estimate->filesPerSecond))));
                list->addWidget(
                    metricRow(QStringLiteral("Size accounted/sec"),
                              bytes(static_cast<std::uint64_t>(std::max(0.0, estimate->bytesPerSecond))) +
                                  QStringLiteral("/s")));
                if (progress->waiting.value_or(false)) {
                    list->addWidget(text(QStringLiteral("Waiting for folder contents"), TextStyle::caption,
                                         WorkspaceStyle::muted()));
                    list->addWidget(new ElidedLabel(qtName(progress->currentPath)));
                }
            }
        }
    }

    // The result's totals.
    if (result) {
        list->addWidget(header(QStringLiteral("Result")));
        list->addWidget(
            metricRow(result->root.isComplete ? QStringLiteral("Total") : QStringLiteral("Loaded"),
                      bytes(result->totalSize)));
        list->addWidget(metricRow(QStringLiteral("Files"), digits(result->totalFiles)));
        list->addWidget(metricRow(QStringLiteral("Folders"), digits(result->totalDirs)));
        list->addWidget(
            metricRow(QStringLiteral("Duration"),
                      qtText(SidebarModel::durationString(static_cast<double>(result->durationMs) / 1000))));
        if (result->skippedCloudPaths && !result->skippedCloudPaths->empty()) {
            auto* note = text(
                QStringLiteral("Cloud scan incomplete: no progress for 5 seconds or folder unavailable."),
                TextStyle::caption, systemOrange);
            note->setWordWrap(true);
            list->addWidget(note);
            for (const std::string& skipped : *result->skippedCloudPaths) {
                list->addWidget(new ElidedLabel(qtText(skipped)));
            }
        }
        if (result->errors > 0) {
            list->addWidget(metricRow(QStringLiteral("Skipped"), digits(result->errors)));
        }
    }
    list->addStretch(1);
    setWidget(content);
}

} // namespace sorvane
