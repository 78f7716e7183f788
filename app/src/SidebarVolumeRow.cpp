#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <sorvane/app/SidebarModel.h>
#include <sorvane/app/SystemColors.h>
#include <sorvane/app/SidebarVolumeRow.h>
#include <sorvane/core/CountedNoun.h>
#include <sorvane/core/Format.h>
#include <sorvane/core/Paths.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/DateFormat.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/LinuxWording.h>
#include <sorvane/views/kit/PlainTextLabel.h>
#include <sorvane/views/kit/PlatformActions.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/RelativeTimeTicker.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

constexpr int symbolSide = 16;
constexpr int adviceSymbolSide = 12;

// A track with the used share filled; never thinner than a 3-pixel stub.
class CapacityBar final : public QWidget {
public:
    CapacityBar(double fraction, QColor fill)
        : fraction_(fraction)
        , fill_(std::move(fill)) {
        setFixedHeight(7);
        setObjectName(QStringLiteral("capacityBar"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter{this};
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor track = WorkspaceStyle::muted();
        track.setAlphaF(0.18F);
        painter.setBrush(track);
        painter.drawRoundedRect(rect(), 3.5, 3.5);
        QLinearGradient gradient{0, 0, static_cast<double>(width()), 0};
        gradient.setColorAt(0, fill_.lighter(120));
        gradient.setColorAt(1, fill_);
        painter.setBrush(gradient);
        painter.drawRoundedRect(QRectF(0, 0, std::max(fraction_ * width(), 3.0), height()), 3.5, 3.5);
    }

private:
    double fraction_;
    QColor fill_;
};

// A line inside the row button: the button takes every click.
QLabel* line(const QString& text, TextStyle style, const QColor& color, const char* objectName = "") {
    auto* shown = plainTextLabel(text, workspaceFont(style), objectName, color);
    shown->setAttribute(Qt::WA_TransparentForMouseEvents);
    return shown;
}

QLabel* symbol(std::string_view name, int side, const QColor& tint, const char* objectName) {
    auto* shown = new QLabel;
    shown->setObjectName(QLatin1String(objectName));
    shown->setPixmap(SymbolIcons::tinted(name, side, tint));
    shown->setProperty("symbol", qtText(name));
    shown->setProperty("tint", tint);
    shown->setAttribute(Qt::WA_TransparentForMouseEvents);
    return shown;
}

QString bytes(std::uint64_t n) {
    return qtText(formatByteCount(n));
}

QString durationOf(std::uint64_t milliseconds) {
    return qtText(SidebarModel::durationString(static_cast<double>(milliseconds) / 1000));
}

} // namespace

SidebarVolumeRow::SidebarVolumeRow(ScanStore& store, MountedVolume volume, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , volume_(std::move(volume))
    , button_(new QPushButton) {
    setObjectName(QStringLiteral("volumeRowFrame"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(button_);

    const std::optional<RecentScan> recent = savedScan();
    const std::optional<ScanPreflightAdvice> advice = store_.preflightAdvisor().advice(volume_, recent);
    button_->setObjectName(QStringLiteral("volumeRow"));
    button_->setAccessibleName(qtName(volume_.name));
    button_->setFlat(true);
    // A disabled widget drops its context menu event, so the row takes it before the button does.
    button_->installEventFilter(this);
    button_->setToolTip(UntrustedText::toolTip(volume_.path == "/"
                                                   ? QStringLiteral("Scan your Home folder")
                                                   : QStringLiteral("Scan ") + qtName(volume_.path)));
    button_->setProperty("volumePath", qtText(volume_.path));
    auto* rows = new QVBoxLayout(button_);
    rows->setContentsMargins(6, 3, 6, 3);
    rows->setSpacing(4);
    const bool exfat = volume_.fileSystem == VolumeFileSystem::exfat;

    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    first->addWidget(symbol(SidebarModel::volumeSymbol(volume_), symbolSide,
                            exfat ? SystemColors::green : WorkspaceStyle::muted(), "volumeSymbol"));
    auto* name = new ElidedLabel(qtName(volume_.name));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    first->addWidget(name, 1);
    if (const auto summary = SidebarModel::capacitySummary(volume_)) {
        first->addWidget(line(qtText(*summary), TextStyle::caption, WorkspaceStyle::muted()));
    }
    rows->addLayout(first);
    rows->addWidget(
        line(qtText(SidebarModel::fileSystemLine(volume_)), TextStyle::caption, WorkspaceStyle::muted()));

    if (advice) {
        const bool warning = advice->severity == ScanPreflightSeverity::warning;
        const QColor tint = warning ? SystemColors::orange : WorkspaceStyle::muted();
        auto* hint = new QWidget;
        hint->setObjectName(QStringLiteral("volumeAdvice"));
        auto* hintRow = new QHBoxLayout(hint);
        hintRow->setContentsMargins(0, 0, 0, 0);
        hintRow->setSpacing(4);
        hintRow->addWidget(symbol(warning ? "exclamationmark.triangle" : "info.circle", adviceSymbolSide,
                                  tint, "volumeAdviceSymbol"));
        QLabel* title = line(qtText(advice->title), TextStyle::caption2, tint, "volumeAdviceTitle");
        QFont medium = workspaceFont(TextStyle::caption2);
        medium.setWeight(QFont::Medium);
        title->setFont(medium);
        hintRow->addWidget(title, 1);
        // Not transparent, so that its help shows; its clicks still fall through to the button.
        hint->setToolTip(UntrustedText::toolTip(qtText(advice->detail)));
        rows->addWidget(hint);
    }
    if (recent) {
        QLabel* summary = line(QString{}, TextStyle::caption2, WorkspaceStyle::muted(), "volumeRecent");
        const QString facts = QStringLiteral(" \u00b7 ") +
                              qtText(counted(recent->totalFiles, "file", "files")) +
                              QStringLiteral(" \u00b7 ") + durationOf(recent->durationMs);
        RelativeTimeTicker::shared().keepText(summary, [at = recent->scannedAt, facts](Date now) {
            return QStringLiteral("Recent: ") + qtText(DateFormat::relative(at, now)) + facts;
        });
        summary->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        summary->setToolTip(QStringLiteral("Open the saved scan from the context menu without rescanning "
                                           "this volume."));
        rows->addWidget(summary);
        if (advice && advice->recommendsRecentScan) {
            rows->addWidget(
                line(QStringLiteral("Click opens recent scan. Use context menu for a full rescan."),
                     TextStyle::caption2, WorkspaceStyle::muted(), "volumeRecentHint"));
        }
    }
    if (SidebarModel::capacitiesKnown(volume_)) {
        auto* bar = new CapacityBar(SidebarModel::usedFraction(volume_),
                                    exfat ? SystemColors::green : WorkspaceStyle::blue());
        bar->setAccessibleName(qtText(SidebarModel::capacityAccessibilityLabel(volume_)));
        rows->addWidget(bar);
        auto* usedFree = new QHBoxLayout;
        usedFree->addWidget(line(bytes(*volume_.usedCapacity()) + QStringLiteral(" used"),
                                 TextStyle::caption2, WorkspaceStyle::muted()));
        usedFree->addStretch(1);
        usedFree->addWidget(line(bytes(*volume_.availableCapacity) + QStringLiteral(" free"),
                                 TextStyle::caption2, WorkspaceStyle::muted()));
        rows->addLayout(usedFree);
    }
    auto* path = new ElidedLabel(qtName(volume_.path));
    path->setFont(workspaceFont(TextStyle::caption2));
    path->setTextColor(WorkspaceStyle::muted());
    path->setAttribute(Qt::WA_TransparentForMouseEvents);
    rows->addWidget(path);
    button_->setMinimumHeight(rows->sizeHint().height());

    connect(button_, &QPushButton::clicked, this, &SidebarVolumeRow::click);
}

void SidebarVolumeRow::setBusy(bool busy) {
    button_->setEnabled(!busy);
}

std::optional<RecentScan> SidebarVolumeRow::savedScan() const {
    // Saved scans hold their folder as the scanner reports it, a name that is not UTF-8 escaped; a
    // mount point is raw bytes.
    return store_.recentScan(paths::escapedPath(volume_.path));
}

void SidebarVolumeRow::click() {
    const std::optional<RecentScan> recent = savedScan();
    if (recent && SidebarModel::clickOpensRecentScan(store_.preflightAdvisor().advice(volume_, recent))) {
        store_.loadRecentScan(*recent);
        return;
    }
    store_.scanVolume(volume_);
}

bool SidebarVolumeRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == button_ && event->type() == QEvent::ContextMenu) {
        showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SidebarVolumeRow::showMenu(QPoint at) {
    // The menu acts on what it showed when it opened, whatever the store does while it is open.
    const bool scanning = store_.state().phase() == ScanStore::State::Phase::scanning;
    const std::optional<RecentScan> recent = savedScan();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("volumeMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (recent) {
        QAction* open = menu->addAction(SymbolIcons::icon("bolt"), QStringLiteral("Fast: Open Recent Scan"));
        open->setObjectName(QStringLiteral("volumeMenuOpenRecent"));
        open->setEnabled(!scanning);
        connect(open, &QAction::triggered, this, [this, saved = *recent] { store_.loadRecentScan(saved); });
        menu->addSeparator();
    }
    QAction* reveal =
        menu->addAction(SymbolIcons::icon("finder"), qtText(LinuxWording::onLinux("Reveal in Finder")));
    reveal->setObjectName(QStringLiteral("volumeMenuReveal"));
    connect(reveal, &QAction::triggered, this,
            [path = volume_.path] { PlatformActions::showInFileManager(path); });
    const bool root = volume_.path == "/";
    QAction* rescan =
        menu->addAction(SymbolIcons::icon(root ? "house" : "arrow.clockwise"),
                        root ? QStringLiteral("Scan Home Folder") : QStringLiteral("Full Scan Again"));
    rescan->setObjectName(QStringLiteral("volumeMenuRescan"));
    rescan->setEnabled(!scanning);
    connect(rescan, &QAction::triggered, this, [this, volume = volume_] { store_.scanVolume(volume); });
    menu->popup(at);
}

} // namespace sorvane
