#include <QApplication>
#include <sorvane/core/CountedNoun.h>
#include <sorvane/app/MenuBarView.h>
#include <sorvane/core/Format.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/QtText.h>

namespace sorvane {

MenuBarView::MenuBarView(ScanStore& store, Window window, QWidget* parent)
    : QMenu(parent)
    , store_(store)
    , window_(std::move(window)) {
    setObjectName(QStringLiteral("trayMenu"));
    connect(&store_, &ScanStore::stateChanged, this, &MenuBarView::rebuild);
    connect(&store_, &ScanStore::progressChanged, this, &MenuBarView::rebuild);
    connect(&store_, &ScanStore::isPausedChanged, this, &MenuBarView::rebuild);
    connect(&store_, &ScanStore::mountedVolumesChanged, this, &MenuBarView::rebuild);
    rebuild();
}

void MenuBarView::rebuild() {
    clear();
    const auto addItem = [this](const QString& text, const QString& name, std::function<void()> action) {
        QAction* item = addAction(text);
        item->setObjectName(name);
        if (action) {
            connect(item, &QAction::triggered, this, std::move(action));
        } else {
            item->setEnabled(false); // a line of text, not a command
        }
        return item;
    };
    addItem(QStringLiteral("Open Sorvane"), QStringLiteral("trayOpen"), [this] {
        store_.navigate(AppSection::home);
        window_.open();
    });
    addSeparator();
    if (store_.state().phase() == ScanStore::State::Phase::scanning) {
        if (const auto& progress = store_.progress()) {
            addItem(QStringLiteral("Scanning ") + qtText(counted(progress->files, "file", "files")),
                    QStringLiteral("trayFiles"), {});
            addItem(qtText(formatByteCount(progress->bytes)), QStringLiteral("trayBytes"), {});
        } else {
            addItem(QStringLiteral("Scanning\u2026"), QStringLiteral("trayScanning"), {});
        }
        const bool paused = store_.isPaused();
        addItem(paused ? QStringLiteral("Resume Scan") : QStringLiteral("Pause Scan"),
                QStringLiteral("trayPauseOrResume"), [this] {
                    if (store_.isPaused()) {
                        store_.resumeScan();
                    } else {
                        store_.pauseScan();
                    }
                });
        addItem(QStringLiteral("Cancel Scan"), QStringLiteral("trayCancel"), [this] { store_.cancelScan(); });
    } else {
        addItem(QStringLiteral("Smart Scan"), QStringLiteral("traySmartScan"), [this] {
            store_.navigate(AppSection::smartScan);
            window_.open();
        });
        addItem(QStringLiteral("Scan Home"), QStringLiteral("trayScanHome"), [this] {
            window_.open();
            store_.scanHome();
        });
    }
    for (const MountedVolume& volume : store_.mountedVolumes()) {
        if (volume.path == "/" && volume.availableCapacity) {
            addSeparator();
            addItem(qtText(formatByteCount(*volume.availableCapacity)) + QStringLiteral(" available"),
                    QStringLiteral("trayFreeSpace"), {});
            break;
        }
    }
    addSeparator();
    addItem(QStringLiteral("Settings\u2026"), QStringLiteral("traySettings"),
            [this] { window_.openSettings(); });
    QAction* quit = addItem(QStringLiteral("Quit Sorvane"), QStringLiteral("trayQuit"), [] {
        QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
    });
    quit->setShortcut(QKeySequence{Qt::CTRL | Qt::Key_Q});
    quit->setShortcutContext(Qt::WidgetShortcut);
}

} // namespace sorvane
