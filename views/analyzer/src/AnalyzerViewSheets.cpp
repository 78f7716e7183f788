// The Analyzer's sheets and popover, and the retry of a skipped folder.

#include "AnalyzerLabel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <sorvane/core/CountedNoun.h>
#include <sorvane/core/ScanSearchIndex.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/analyzer/AnalyzerScreenModel.h>
#include <sorvane/views/analyzer/AnalyzerView.h>
#include <sorvane/views/kit/PlatformActions.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

QDialog* sheet(QWidget* parent, const char* objectName, QSize size) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QLatin1String(objectName));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFixedSize(size);
    dialog->setPalette(WorkspaceStyle::darkPalette());
    dialog->setAutoFillBackground(true);
    return dialog;
}

QPushButton* doneButton(QDialog* dialog, const char* objectName) {
    auto* done = new QPushButton(QStringLiteral("Done"));
    done->setObjectName(QLatin1String(objectName));
    done->setDefault(true);
    QObject::connect(done, &QPushButton::clicked, dialog, &QDialog::accept);
    return done;
}

} // namespace

void AnalyzerView::retryFolder() {
    const auto& result = store_.result();
    if (!result) {
        return;
    }
    if (const auto skipped = AnalyzerScreenModel::firstSkippedPath(*result)) {
        store_.startScan(AnalyzerScreenModel::retryFolder(*skipped, result->root), AppSection::analyzer);
    }
}

void AnalyzerView::showFilters() {
    if (filterPopover_ == nullptr) {
        filterPopover_ = new QWidget(this, Qt::Popup);
        filterPopover_->setObjectName(QStringLiteral("analyzerFilterPopover"));
        filterPopover_->setPalette(WorkspaceStyle::darkPalette());
        filterPopover_->setAutoFillBackground(true);
        filterPopover_->setFixedWidth(700 + 24);
        auto* column = new QVBoxLayout(filterPopover_);
        column->setContentsMargins(12, 12, 12, 12);
        if (makeFilterBar_) {
            column->addWidget(makeFilterBar_(store_));
        } else {
            column->addWidget(plainTextLabel(QStringLiteral("Search and filters"),
                                             workspaceFont(TextStyle::body), "filterPopoverTitle",
                                             WorkspaceStyle::muted()));
        }
    }
    filterPopover_->adjustSize();
    const QPoint below = filterButton_->mapToGlobal(QPoint{filterButton_->width(), filterButton_->height()});
    filterPopover_->move(below.x() - filterPopover_->width(), below.y() + 4);
    filterPopover_->show();
}

void AnalyzerView::showSkipped() {
    const auto& result = store_.result();
    if (!result || skippedSheet_) {
        return;
    }
    QDialog* dialog = sheet(this, "skippedSheet", {680, 380});
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);
    auto* header = new QHBoxLayout;
    header->addWidget(
        plainTextLabel(QStringLiteral("Skipped items"), workspaceFont(17, QFont::Bold), "skippedTitle"));
    header->addStretch(1);
    header->addWidget(doneButton(dialog, "skippedDone"));
    column->addLayout(header);
    auto* explanation = plainTextLabel(
        QLocale{}.toString(static_cast<qulonglong>(result->errors)) + QStringLiteral(" ") +
            qtText(countNoun(result->errors, "item", "items")) +
            QStringLiteral(" could not be read. The scanner records paths for timed-out cloud "
                           "folders; other inaccessible items are counted without individual paths."),
        workspaceFont(TextStyle::body), "skippedCount", WorkspaceStyle::muted());
    explanation->setWordWrap(true);
    column->addWidget(explanation);

    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("skippedList"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    for (const std::string& path : result->skippedCloudPaths.value_or(std::vector<std::string>{})) {
        auto* row = new QHBoxLayout;
        auto* shown = plainTextLabel(qtName(WorkspaceStyle::shortPath(path)),
                                     QFont{QStringLiteral("monospace")}, "skippedPath");
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(shown, 1);
        auto* reveal = new QPushButton(QStringLiteral("Reveal"));
        reveal->setObjectName(QStringLiteral("skippedReveal"));
        connect(reveal, &QPushButton::clicked, dialog, [path] { PlatformActions::showInFileManager(path); });
        row->addWidget(reveal);
        rows->addLayout(row);
    }
    rows->addStretch(1);
    column->addWidget(list, 1);
    skippedSheet_ = dialog;
    dialog->open();
}

void AnalyzerView::showBrowser() {
    if (browseSheet_) {
        return;
    }
    QDialog* dialog = sheet(this, "browseSheet", {1100, 740});
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->addWidget(plainTextLabel(QStringLiteral("Browse folders & cleanup"),
                                     workspaceFont(TextStyle::headline), "browseTitle"));
    header->addStretch(1);
    header->addWidget(doneButton(dialog, "browseDone"));
    column->addLayout(header);
    if (makeBrowser_) {
        column->addWidget(makeBrowser_(store_), 1);
    }
    browseSheet_ = dialog;
    dialog->open();
}

} // namespace sorvane
