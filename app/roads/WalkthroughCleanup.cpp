// The walkthrough's stages over the sections that move files to the Trash: each moves exactly what
// it confirmed, and scripts/walkthrough.sh checks the Trash and the home folder against the reports.

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QListView>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sorvane/app/MainWindow.h>
#include "Walkthrough.h"
#include <sorvane/store/StandardFolderURLs.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/QtText.h>

namespace sorvane {
namespace {

bool present(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The first visible, enabled button of that name below `within`.
QAbstractButton* firstButton(const QWidget& within, const QString& name) {
    for (QAbstractButton* button : within.findChildren<QAbstractButton*>(name)) {
        if (button->isVisible() && button->isEnabled()) {
            return button;
        }
    }
    return nullptr;
}

} // namespace

std::string Walkthrough::replaceFirstQueued() {
    const auto& items = store_.deletionQueue().items();
    if (items.empty() || items.front().kind != NodeKind::file) {
        fail(QStringLiteral("no queued file to change before the move"));
        return {};
    }
    const std::string path = items.front().path;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    const std::string replacement = path + ".part";
    std::ofstream{replacement, std::ios::binary} << std::string(error ? 0 : size, 'n');
    std::filesystem::rename(replacement, path, error);
    check(!error, QStringLiteral("%1 could not be replaced").arg(qtText(path)));
    report(QStringLiteral("replaced %1 before the move").arg(qtText(path)));
    return path;
}

void Walkthrough::moveQueued(QAbstractButton* move, const char* confirm, const std::string& changed) {
    if (move == nullptr || failed_) {
        return;
    }
    std::vector<std::string> paths;
    for (const auto& item : store_.deletionQueue().items()) {
        if (item.path != changed) {
            paths.push_back(item.path);
        }
    }
    check(move->isEnabled(), QStringLiteral("the move to the Trash is disabled"));
    move->click();
    settle();
    if (confirm != nullptr) {
        screenshot(QStringLiteral("-confirm"));
        auto* confirmed = require<QAbstractButton>(confirm);
        if (confirmed == nullptr) {
            return;
        }
        confirmed->click();
    }
    awaitMoved(paths, changed);
}

void Walkthrough::awaitMoved(const std::vector<std::string>& paths, const std::string& changed) {
    if (failed_) {
        return;
    }
    for (const std::string& path : paths) {
        report(QStringLiteral("moved %1").arg(qtText(path)));
    }
    waitUntil(
        {&ScanStore::movingToTrashChanged, &ScanStore::deletionQueueChanged,
         &ScanStore::deletionQueueMessageChanged, &ScanStore::duplicateResultChanged},
        [this, paths] {
            // The outcome is in once the store has reported it and taken the moved items out of its queue.
            const auto queued = [this](const std::string& path) {
                const auto& items = store_.deletionQueue().items();
                return std::any_of(items.begin(), items.end(),
                                   [&](const auto& item) { return item.path == path; });
            };
            return !store_.isMovingToTrash() && store_.deletionQueueMessage().has_value() &&
                   std::none_of(paths.begin(), paths.end(), present) &&
                   std::none_of(paths.begin(), paths.end(), queued);
        },
        [this, changed] {
            screenshot(QStringLiteral("-moved"));
            const std::string message = store_.deletionQueueMessage().value_or("");
            report(QStringLiteral("the move reports \"%1\"").arg(qtText(message)));
            if (!changed.empty()) {
                const std::string name{std::filesystem::path{changed}.filename()};
                check(present(changed), QStringLiteral("the changed %1 was moved").arg(qtText(changed)));
                check(message.find(name + ": changed since it was queued") != std::string::npos,
                      QStringLiteral("the report does not name the changed %1").arg(qtText(name)));
                const auto& items = store_.deletionQueue().items();
                check(std::any_of(items.begin(), items.end(),
                                  [&](const auto& item) { return item.path == changed; }),
                      QStringLiteral("the changed %1 left the queue").arg(qtText(name)));
                // The user removes it from the review, as the next screens expect an empty queue.
                store_.clearDeletionQueue();
            }
            // A review sheet still open is closed, as the user would.
            if (auto* close = find<QAbstractButton>("reviewClose")) {
                close->click();
                settle();
            }
            next();
        },
        QStringLiteral("move of %1 confirmed items to the Trash").arg(paths.size()));
}

// The Home scan's old large files: one group queued and reviewed; its first file is replaced before
// the move is confirmed, so it stays, named in the report, and only the others move.
void Walkthrough::oldLarge() {
    show(AppSection::oldLarge);
    QWidget* screen = shown();
    QAbstractButton* review =
        screen != nullptr ? firstButton(*screen, QStringLiteral("reviewFiles")) : nullptr;
    if (review == nullptr) {
        fail(QStringLiteral("Old & Large offers no group to review"));
        return;
    }
    screenshot(QStringLiteral("-groups"));
    review->click();
    settle();
    // The group is checked and queued on a worker: the sheet fills in when it lands.
    waitUntil(
        {&ScanStore::deletionQueueChanged}, [this] { return !store_.deletionQueue().items().empty(); },
        [this] {
            auto* sheet = require<QDialog>("cleanupReviewSheet");
            if (sheet != nullptr && !failed_) {
                settle();
                screenshot(QStringLiteral("-review"));
                const std::string changed = replaceFirstQueued();
                moveQueued(require<QAbstractButton>("reviewMoveToTrash", sheet), nullptr, changed);
            }
        },
        QStringLiteral("reviewing the group to queue it"));
}

// A scan of the caches folder; its largest cache folder queued from the inspector, reviewed and moved.
void Walkthrough::junk() {
    show(AppSection::junk);
    const std::string caches = cachesFolderURL();
    if (auto* rescan = require<QAbstractButton>("rescanCaches")) {
        rescan->click();
    }
    waitUntil(
        {&ScanStore::scanTaskChanged, &ScanStore::directoryLoadTaskChanged},
        [this, caches] { return scanFinished() && store_.result()->targetPath == caches; },
        [this] {
            settle();
            if (auto* list = require<QAbstractButton>("listMode")) {
                list->click();
                settle();
            }
            auto* folders = require<QListView>("cacheList");
            if (folders == nullptr || folders->model()->rowCount() == 0) {
                fail(QStringLiteral("the Junk list shows no cache folder"));
                return;
            }
            const QModelIndex first = folders->model()->index(0, 0);
            clickAt(*folders->viewport(), folders->visualRect(first).center());
            settle();
            screenshot(QStringLiteral("-chosen"));
            if (auto* queue = require<QAbstractButton>("queueFolder")) {
                check(queue->isEnabled(), QStringLiteral("the chosen cache folder cannot be queued"));
                queue->click();
                settle();
            }
            auto* sheet = require<QDialog>("cleanupReviewSheet");
            check(store_.deletionQueue().items().size() == 1,
                  QStringLiteral("queueing one cache folder queued %1 items")
                      .arg(store_.deletionQueue().items().size()));
            if (sheet != nullptr && !failed_) {
                screenshot(QStringLiteral("-review"));
                moveQueued(require<QAbstractButton>("reviewMoveToTrash", sheet), nullptr);
            }
        },
        QStringLiteral("finished scan of the caches folder"));
}

// A search of Pictures; in its first set one copy is kept (the second, so the choice is the user's,
// not the default) and the others are moved.
void Walkthrough::duplicates() {
    show(AppSection::duplicates);
    QWidget* screen = shown();
    QAbstractButton* pictures = nullptr;
    for (QAbstractButton* tile : screen != nullptr
                                     ? screen->findChildren<QAbstractButton*>(QStringLiteral("presetTile"))
                                     : QList<QAbstractButton*>{}) {
        if (tile->accessibleName() == QStringLiteral("Pictures")) {
            pictures = tile;
        }
    }
    if (pictures == nullptr) {
        fail(QStringLiteral("Duplicates offers no Pictures folder to search"));
        return;
    }
    pictures->click();
    waitUntil(
        {&ScanStore::duplicateScanTaskChanged, &ScanStore::duplicateResultChanged},
        [this] {
            return !store_.duplicateScanTask() && (store_.duplicateResult() || store_.duplicateError());
        },
        [this, screen] {
            if (!store_.duplicateResult() || store_.duplicateResult()->groups.empty()) {
                fail(QStringLiteral("the search found no duplicates: %1")
                         .arg(qtText(store_.duplicateError().value_or("no sets"))));
                return;
            }
            settle();
            auto* sets = require<QListView>("duplicateSetList", screen);
            if (sets == nullptr || sets->model()->rowCount() == 0) {
                fail(QStringLiteral("the Duplicates screen lists no set"));
                return;
            }
            clickAt(*sets->viewport(), sets->visualRect(sets->model()->index(0, 0)).center());
            settle();
            keepSecondCopy(*screen);
        },
        QStringLiteral("finished duplicate search"));
}

void Walkthrough::keepSecondCopy(QWidget& screen) {
    auto* detail = require<QWidget>("duplicateSetDetail", &screen);
    const auto keeps = detail != nullptr ? detail->findChildren<QAbstractButton*>(QStringLiteral("keepCopy"))
                                         : QList<QAbstractButton*>{};
    if (keeps.size() < 2) {
        fail(QStringLiteral("the chosen set shows %1 copies to keep").arg(keeps.size()));
        return;
    }
    keeps.at(1)->click();
    settle();
    // Every copy but the kept one goes, chosen through its box where the screen did not already.
    for (QCheckBox* box : detail->findChildren<QCheckBox*>(QStringLiteral("trashCheckbox"))) {
        if (!box->isChecked()) {
            box->click();
        }
    }
    settle();
    const auto& selected = store_.selectedDuplicatePaths();
    const std::vector<std::string> paths{selected.begin(), selected.end()};
    check(!paths.empty(), QStringLiteral("no copy is chosen for the Trash"));
    for (const auto& group : store_.duplicateResult()->groups) {
        check(std::any_of(group.files.begin(), group.files.end(),
                          [&](const auto& file) { return !selected.contains(file.path); }),
              QStringLiteral("every copy of a set is chosen for the Trash"));
    }
    screenshot(QStringLiteral("-chosen"));
    auto* move = require<QAbstractButton>("moveToTrash", &screen);
    if (move == nullptr || failed_) {
        return;
    }
    move->click();
    settle();
    screenshot(QStringLiteral("-confirm"));
    if (auto* confirm = require<QAbstractButton>("confirmMove", &screen)) {
        confirm->click();
        awaitMoved(paths);
    }
}

} // namespace sorvane
