#include <QApplication>
#include <sorvane/app/MenuBarView.h>
#include <sorvane/app/RailModel.h>
#include <sorvane/core/CountedNoun.h>
#include <sorvane/core/Format.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/QtText.h>

namespace sorvane {
namespace {

// A command, or a line of text when it has no action.
QAction* addItem(QMenu& menu, const QString& text, const char* name, std::function<void()> action = {}) {
    QAction* item = menu.addAction(text);
    item->setObjectName(QLatin1String(name));
    if (action) {
        QObject::connect(item, &QAction::triggered, &menu, std::move(action));
    } else {
        item->setEnabled(false);
    }
    return item;
}

} // namespace

MenuBarView::MenuBarView(ScanStore& store, Window window, QWidget* parent)
    : QMenu(parent)
    , store_(store)
    , window_(std::move(window)) {
    setObjectName(QStringLiteral("trayMenu"));
    addItem(*this, QStringLiteral("Open Sorvane"), "trayOpen", [this] {
        store_.navigate(AppSection::home);
        window_.open();
    });
    addSeparator();
    files_ = addItem(*this, {}, "trayFiles");
    bytes_ = addItem(*this, {}, "trayBytes");
    scanning_ = addItem(*this, QStringLiteral("Scanning\u2026"), "trayScanning");
    pauseOrResume_ = addItem(*this, QStringLiteral("Pause Scan"), "trayPauseOrResume", [this] {
        if (store_.isPaused()) {
            store_.resumeScan();
        } else {
            store_.pauseScan();
        }
    });
    cancel_ = addItem(*this, QStringLiteral("Cancel Scan"), "trayCancel", [this] { store_.cancelScan(); });
    smartScan_ = addItem(*this, QStringLiteral("Smart Scan"), "traySmartScan", [this] {
        store_.navigate(AppSection::smartScan);
        window_.open();
    });
    scanHome_ = addItem(*this, QStringLiteral("Scan Home"), "trayScanHome", [this] {
        window_.open();
        store_.scanHome();
    });
    freeSpaceSeparator_ = addSeparator();
    freeSpace_ = addItem(*this, {}, "trayFreeSpace");
    addSeparator();
    addItem(*this, QStringLiteral("Settings\u2026"), "traySettings", [this] { window_.openSettings(); });
    QAction* quit = addItem(*this, QStringLiteral("Quit Sorvane"), "trayQuit", [] {
        QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
    });
    quit->setShortcut(QKeySequence{Qt::CTRL | Qt::Key_Q});
    quit->setShortcutContext(Qt::WidgetShortcut);

    connect(&store_, &ScanStore::stateChanged, this, &MenuBarView::showState);
    connect(&store_, &ScanStore::progressChanged, this, &MenuBarView::showState);
    connect(&store_, &ScanStore::isPausedChanged, this, &MenuBarView::showState);
    // The free space follows the volumes only: the home folder's lookup stays off the progress path.
    connect(&store_, &ScanStore::mountedVolumesChanged, this, &MenuBarView::showFreeSpace);
    showState();
    showFreeSpace();
}

void MenuBarView::showState() {
    const bool scanning = store_.state().phase() == ScanStore::State::Phase::scanning;
    const auto& progress = store_.progress();
    files_->setVisible(scanning && progress);
    bytes_->setVisible(scanning && progress);
    scanning_->setVisible(scanning && !progress);
    if (progress) {
        files_->setText(QStringLiteral("Scanning ") + qtText(counted(progress->files, "file", "files")));
        bytes_->setText(qtText(formatByteCount(progress->bytes)));
    }
    pauseOrResume_->setVisible(scanning);
    pauseOrResume_->setText(store_.isPaused() ? QStringLiteral("Resume Scan") : QStringLiteral("Pause Scan"));
    cancel_->setVisible(scanning);
    smartScan_->setVisible(!scanning);
    scanHome_->setVisible(!scanning);
}

void MenuBarView::showFreeSpace() {
    const auto volume = RailModel::startupVolume(store_.mountedVolumes(), realHomeDirectoryURL());
    const bool freeSpaceKnown = volume && volume->availableCapacity;
    freeSpaceSeparator_->setVisible(freeSpaceKnown);
    freeSpace_->setVisible(freeSpaceKnown);
    if (freeSpaceKnown) {
        freeSpace_->setText(qtText(formatByteCount(*volume->availableCapacity)) +
                            QStringLiteral(" available"));
    }
}

} // namespace sorvane
