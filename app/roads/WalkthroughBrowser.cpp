// The walkthrough's stages over the Analyzer and the results browser in its browse sheet.

#include <QAbstractButton>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>
#include <cstdlib>
#include <sorvane/app/MainWindow.h>
#include "Walkthrough.h"
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/browser/FolderTreeModel.h>
#include <sorvane/views/cleanup/CleanupView.h>
#include <sorvane/views/cleanup/RecommendationRowDelegate.h>
#include <sorvane/views/kit/QtText.h>

namespace sorvane {
namespace {

// The fixture's largest file; empty when the road was not told it.
QFileInfo largestFile() {
    const char* largest = std::getenv("SORVANE_WALKTHROUGH_LARGEST");
    return largest != nullptr ? QFileInfo{QString::fromLocal8Bit(largest)} : QFileInfo{};
}

bool visible(const QWidget* widget) {
    return widget != nullptr && widget->isVisible();
}

// The value of the browser's summary figure with this title ("Files", "Folders"), or -1.
long long figure(const QWidget& browser, const QString& title) {
    for (const QWidget* box : browser.findChildren<QWidget*>(QStringLiteral("figure"))) {
        if (box->accessibleName() == title) {
            if (const auto* value = box->findChild<QLabel*>(QStringLiteral("figureValue"))) {
                bool number = false;
                const long long shown = value->text().toLongLong(&number);
                return number ? shown : -1;
            }
        }
    }
    return -1;
}

} // namespace

// Each of the Analyzer's modes rebuilds its chart panel: the list names the largest file, the inspector
// lists it once chosen, and the map and the rings draw.
void Walkthrough::analyzerShown() {
    if (store_.section() != AppSection::analyzer) {
        show(AppSection::analyzer);
    }
    const QString largest = largestFile().fileName();
    if (auto* list = require<QAbstractButton>("analyzerModeList")) {
        list->click();
        settle();
    }
    QAbstractButton* row = nullptr;
    for (QAbstractButton* shown : window_.findChildren<QAbstractButton*>(QStringLiteral("analyzerListRow"))) {
        if (!largest.isEmpty() && shown->accessibleName().startsWith(largest + QStringLiteral(", "))) {
            row = shown;
        }
    }
    if (row == nullptr) {
        fail(QStringLiteral("the Analyzer's list does not name the largest file %1").arg(largest));
        return;
    }
    row->click();
    settle();
    screenshot(QStringLiteral("-list"));
    bool inspected = false;
    for (const QWidget* file : window_.findChildren<QWidget*>(QStringLiteral("inspectorFile"))) {
        inspected = inspected || (file->isVisible() && file->accessibleName() == largest);
    }
    check(inspected, QStringLiteral("the inspector does not show %1 once it is chosen").arg(largest));
    for (const auto& [mode, chart] :
         {std::pair{"analyzerModeMap", "analyzerMap"}, std::pair{"analyzerModeRings", "analyzerRings"}}) {
        if (auto* picker = require<QAbstractButton>(mode)) {
            picker->click();
            settle();
            check(visible(find<QWidget>(chart)), QStringLiteral("%1 shows no %2").arg(mode, chart));
            screenshot(QStringLiteral("-") + QLatin1String(chart));
        }
    }
    if (!failed_) {
        report(QStringLiteral("the Analyzer lists, maps and inspects %1").arg(largest));
        next();
    }
}

QDialog* Walkthrough::browseSheet() {
    if (auto* open = find<QDialog>("browseSheet"); visible(open)) {
        return open;
    }
    if (store_.section() != AppSection::analyzer) {
        show(AppSection::analyzer);
    }
    auto* browse = require<QAbstractButton>("chartBrowse");
    if (browse == nullptr) {
        return nullptr;
    }
    browse->click();
    settle();
    auto* sheet = find<QDialog>("browseSheet");
    if (!visible(sheet) || find<QWidget>("scanResults", sheet) == nullptr) {
        fail(QStringLiteral("\"Browse folders & cleanup\" opens no browser"));
        return nullptr;
    }
    return sheet;
}

void Walkthrough::showBrowserMode(const char* mode, std::function<void()> then) {
    QDialog* sheet = browseSheet();
    auto* picker =
        sheet != nullptr
            ? require<QAbstractButton>(qPrintable(QStringLiteral("mode.") + QLatin1String(mode)), sheet)
            : nullptr;
    if (picker == nullptr) {
        return;
    }
    picker->click();
    const QString content = QStringLiteral("modeContent.") + QLatin1String(mode);
    pollUntil([sheet, content] { return visible(sheet->findChild<QWidget*>(content)); }, std::move(then),
              QStringLiteral("%1 mode in the browser").arg(QLatin1String(mode)));
}

// The charts draw the focus; a folder chosen in the tree becomes the focus and a crumb leads back;
// a filter narrows the counts and clearing it restores them.
void Walkthrough::browseFolders() {
    showBrowserMode("treemap", [this] {
        QDialog* sheet = find<QDialog>("browseSheet");
        check(visible(find<QWidget>("charts.treemap", sheet)),
              QStringLiteral("the treemap mode draws no treemap"));
        screenshot(QStringLiteral("-treemap"));
        showBrowserMode("sunburst", [this, sheet] {
            check(visible(find<QWidget>("charts.sunburst", sheet)),
                  QStringLiteral("the sunburst mode draws no sunburst"));
            screenshot(QStringLiteral("-sunburst"));
            showBrowserMode("tree", [this, sheet] {
                auto* tree = require<QTreeView>("folderTree", sheet);
                const auto* model =
                    tree != nullptr ? qobject_cast<const FolderTreeModel*>(tree->model()) : nullptr;
                if (model == nullptr) {
                    fail(QStringLiteral("the tree mode shows no folder tree"));
                    return;
                }
                // The largest file's folder, one level below the home folder.
                const std::string folder = largestFile().path().toStdString();
                // The tree lists the focus itself, its children folded below it.
                tree->expand(model->index(0, 0, {}));
                settle();
                QModelIndex row;
                for (const QModelIndex& parent : {QModelIndex{}, model->index(0, 0, {})}) {
                    for (int i = 0; i < model->rowCount(parent) && !row.isValid(); ++i) {
                        const TreeNode* node = model->node(model->index(i, 0, parent));
                        if (node != nullptr && node->path == folder) {
                            row = model->index(i, 0, parent);
                        }
                    }
                }
                if (!row.isValid()) {
                    fail(QStringLiteral("the folder tree does not list %1").arg(qtText(folder)));
                    return;
                }
                tree->scrollTo(row);
                clickAt(*tree->viewport(), tree->visualRect(row).center());
                waitUntil(
                    {&ScanStore::focusedNodeChanged},
                    [this, folder] { return store_.focusedNode() && store_.focusedNode()->path == folder; },
                    [this, sheet, folder] { focusedThroughTree(sheet, folder); },
                    QStringLiteral("focus on %1 after a click in the tree").arg(qtText(folder)));
            });
        });
    });
}

void Walkthrough::focusedThroughTree(QDialog* sheet, const std::string& folder) {
    screenshot(QStringLiteral("-focus"));
    QAbstractButton* home = nullptr;
    for (QAbstractButton* crumb : sheet->findChildren<QAbstractButton*>(QStringLiteral("crumb"))) {
        if (home == nullptr && crumb->isVisible() && !crumb->property("current").toBool()) {
            home = crumb;
        }
    }
    if (home == nullptr) {
        fail(QStringLiteral("the breadcrumbs offer no way back from %1").arg(qtText(folder)));
        return;
    }
    home->click();
    waitUntil(
        {&ScanStore::focusedNodeChanged},
        [this] {
            return !store_.focusedNode() ||
                   (store_.result() && store_.focusedNode()->path == store_.result()->root.path);
        },
        [this, sheet] { filterNarrows(sheet); },
        QStringLiteral("focus back on the scanned folder through a crumb"));
}

void Walkthrough::filterNarrows(QDialog* sheet) {
    auto* browser = require<QWidget>("scanResults", sheet);
    auto* query = browser != nullptr ? require<QLineEdit>("filterQuery", browser) : nullptr;
    if (query == nullptr) {
        return;
    }
    const long long all = figure(*browser, QStringLiteral("Files"));
    check(all > 0, QStringLiteral("the browser counts no files"));
    query->setFocus();
    query->insert(QStringLiteral("photo"));
    pollUntil(
        [browser, all] {
            const long long shown = figure(*browser, QStringLiteral("Files"));
            return shown > 0 && shown < all;
        },
        [this, browser, all] {
            screenshot(QStringLiteral("-filtered"));
            report(QStringLiteral("the filter narrows %1 files to %2")
                       .arg(all)
                       .arg(figure(*browser, QStringLiteral("Files"))));
            if (auto* clear = require<QAbstractButton>("filterClear", browser)) {
                clear->click();
            }
            pollUntil([browser, all] { return figure(*browser, QStringLiteral("Files")) == all; },
                      [this] { closeBrowseSheet(); },
                      QStringLiteral("count of every file once the filter is cleared"));
        },
        QStringLiteral("narrower file count under the filter \"photo\""));
}

void Walkthrough::closeBrowseSheet() {
    if (auto* done = find<QAbstractButton>("browseDone")) {
        done->click();
    }
    settle();
    next();
}

void Walkthrough::browserComparison() {
    QDialog* sheet = browseSheet();
    if (sheet == nullptr) {
        return;
    }
    pollUntil([sheet] { return visible(sheet->findChild<QWidget*>(QStringLiteral("snapshotCompare"))); },
              [this] { closeBrowseSheet(); },
              QStringLiteral("comparison with the previous scan in the browser"));
}

// Queues the last (smallest) recommendation whole, so that the caches stay for Junk and the Smart
// Scan, and moves it after the confirmation.
void Walkthrough::browserCleanup() {
    showBrowserMode("cleanup", [this] {
        QDialog* sheet = find<QDialog>("browseSheet");
        auto* cleanup = require<CleanupView>("cleanupView", sheet);
        auto* list = cleanup != nullptr ? require<QListView>("recommendationList", cleanup) : nullptr;
        if (list == nullptr) {
            return;
        }
        pollUntil([cleanup] { return !cleanup->recommendations().empty(); },
                  [this, cleanup, list] {
                      screenshot(QStringLiteral("-recommendations"));
                      const CleanupRecommendation& chosen = cleanup->recommendations().back();
                      const QModelIndex row = list->model()->index(list->model()->rowCount() - 1, 0);
                      list->scrollTo(row);
                      clickAt(*list->viewport(),
                              RecommendationRowLayout::of(list->visualRect(row), chosen).queueAll.center());
                      const std::size_t count = chosen.candidates().size();
                      waitUntil(
                          {&ScanStore::deletionQueueChanged},
                          [this, count] { return store_.deletionQueue().items().size() == count; },
                          [this, cleanup] {
                              screenshot(QStringLiteral("-queued"));
                              moveQueued(require<QAbstractButton>("moveQueueToTrash", cleanup),
                                         "confirmMove");
                          },
                          QStringLiteral("queue holding the recommendation's %1 items").arg(count));
                  },
                  QStringLiteral("cleanup recommendations for the Home scan"));
    });
}

} // namespace sorvane
