/*
 * Creates the application's QActions and ties them to the ScanStore in both directions. Triggering
 * Choose Folder, Cancel Scan or a Go action calls the store, and the store's stateChanged signal
 * comes back to updateEnabled(), which reads the phase. The actions are children of the
 * AppCommands object, so Qt deletes them with it.
 */
#include <QAction>
#include <QApplication>
#include <sorvane/app/AppCommands.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SectionPresentation.h>
#include <sorvane/views/kit/UntrustedText.h>

namespace sorvane {
namespace {

QAction* makeAction(const QString& text, const QString& objectName, const QKeySequence& shortcut,
                    QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    // Lets the key work whichever of the application's windows is active.
    action->setShortcutContext(Qt::ApplicationShortcut);
    return action;
}

} // namespace

AppCommands::AppCommands(ScanStore& store, QObject* parent)
    : QObject(parent)
    , store_(store)
    , chooseFolder_(makeAction(QStringLiteral("Choose Folder..."), QStringLiteral("chooseFolderCommand"),
                               QKeySequence{Qt::CTRL | Qt::Key_O}, this))
    , cancelScan_(makeAction(QStringLiteral("Cancel Scan"), QStringLiteral("cancelScanCommand"),
                             QKeySequence{Qt::CTRL | Qt::Key_Period}, this))
    , settings_(makeAction(QStringLiteral("Settings..."), QStringLiteral("settingsCommand"),
                           QKeySequence{Qt::CTRL | Qt::Key_Comma}, this))
    , quit_(makeAction(QStringLiteral("Quit"), QStringLiteral("quitCommand"),
                       QKeySequence{Qt::CTRL | Qt::Key_Q}, this)) {
    connect(chooseFolder_, &QAction::triggered, this, [this] { store_.chooseFolderAndScan(); });
    connect(cancelScan_, &QAction::triggered, this, [this] { store_.cancelScan(); });
    settings_->setMenuRole(QAction::PreferencesRole);
    quit_->setMenuRole(QAction::QuitRole);
    // Queued, so the application quits from the event loop after the trigger has returned.
    connect(quit_, &QAction::triggered, qApp, &QApplication::quit, Qt::QueuedConnection);

    for (std::size_t i = 0; i < goSections.size(); ++i) {
        const AppSection section = goSections[i];
        const std::string_view title = SectionPresentation::title(section);
        // Stays empty, meaning no shortcut, for sections other than the two below.
        QKeySequence shortcut;
        if (section == AppSection::home) {
            shortcut = QKeySequence{Qt::CTRL | Qt::Key_1};
        } else if (section == AppSection::smartScan) {
            shortcut = QKeySequence{Qt::CTRL | Qt::Key_2};
        }
        go_[i] = makeAction(UntrustedText::actionText(qtText(title)),
                            QStringLiteral("go.") + qtText(rawValue(section)), shortcut, this);
        // The section is captured by value, since the loop variable is gone when the action fires.
        connect(go_[i], &QAction::triggered, this, [this, section] { store_.navigate(section); });
    }
    connect(&store_, &ScanStore::stateChanged, this, &AppCommands::updateEnabled);
    // The signal reports later changes, so the starting state is applied here.
    updateEnabled();
}

void AppCommands::updateEnabled() {
    // Exactly one of the two is enabled: a failed or finished scan offers Choose Folder again.
    const bool scanning = store_.state().phase() == ScanStore::State::Phase::scanning;
    chooseFolder_->setEnabled(!scanning);
    cancelScan_->setEnabled(scanning);
}

} // namespace sorvane
