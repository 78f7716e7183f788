#include "AnalyzerLabel.h"
#include "DockerDesktop.h"
#include "RoundedFill.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>
#include <sorvane/core/Format.h>
#include <sorvane/views/analyzer/AnalyzerColor.h>
#include <sorvane/views/analyzer/AnalyzerInspector.h>
#include <sorvane/views/analyzer/AnalyzerInspectorModel.h>
#include <sorvane/views/analyzer/AnalyzerScreenModel.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/LinuxWording.h>
#include <sorvane/views/kit/PlatformActions.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

using Action = AnalyzerInspectorModel::PrimaryAction;

// One file of the list, with its own Preview and Show in File Manager menu.
class FileRow final : public QWidget {
public:
    explicit FileRow(const FileEntry& file)
        : path_(file.path) {
        setObjectName(QStringLiteral("inspectorFile"));
        setAccessibleName(qtName(file.name));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 8, 0, 8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        auto* name = new ElidedLabel(qtName(file.name));
        name->setObjectName(QStringLiteral("inspectorFileName"));
        name->setFont(workspaceFont(12, QFont::Medium));
        texts->addWidget(name);
        auto* where = new ElidedLabel(qtName(WorkspaceStyle::shortPath(file.path)));
        where->setObjectName(QStringLiteral("inspectorFilePath"));
        QFont mono = workspaceFont(10);
        mono.setFamily(QStringLiteral("monospace"));
        mono.setStyleHint(QFont::Monospace);
        where->setFont(mono);
        where->setTextColor(WorkspaceStyle::muted());
        texts->addWidget(where);
        row->addLayout(texts, 1);
        row->addSpacing(6);
        row->addWidget(plainTextLabel(qtText(formatByteCount(file.size)), workspaceFont(11, QFont::DemiBold),
                                      "inspectorFileSize"),
                       0, Qt::AlignTop);
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        // The row's own path, captured now: the menu acts on the file it opened over.
        const std::string path = path_;
        QMenu menu{this};
        menu.addAction(qtText(LinuxWording::onLinux("Quick Look")),
                       [path] { PlatformActions::preview(path); });
        menu.addAction(qtText(LinuxWording::onLinux("Reveal in Finder")),
                       [path] { PlatformActions::showInFileManager(path); });
        menu.exec(event->globalPos());
    }

private:
    std::string path_;
};

} // namespace

AnalyzerInspector::AnalyzerInspector(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("analyzerInspector"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* card = new WorkspaceCard(20);
    frame->addWidget(card);
    column_ = static_cast<QVBoxLayout*>(card->layout());
    column_->setSpacing(0);
    content_ = new QWidget;
    column_->addWidget(content_);
    showHint();
}

void AnalyzerInspector::setContent(std::optional<AnalyzerItem> item, std::uint64_t total,
                                   std::string rootPath) {
    const bool same = item == item_ && rootPath == rootPath_;
    total_ = total;
    if (same) {
        showShare();
        return;
    }
    item_ = std::move(item);
    rootPath_ = std::move(rootPath);
    // A button of the old panel may still be handling its click.
    content_->hide();
    content_->deleteLater();
    content_ = new QWidget;
    share_ = nullptr;
    column_->addWidget(content_);
    if (item_) {
        showItem(*item_);
    } else {
        showHint();
    }
    content_->show();
}

void AnalyzerInspector::showShare() {
    if (share_ != nullptr) {
        share_->setText(QString::number(AnalyzerScreenModel::roundedShare(item_->size, total_)) +
                        QStringLiteral("% of scan"));
    }
}

void AnalyzerInspector::showHint() {
    auto* stack = new QVBoxLayout(content_);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* hint = plainTextLabel(QStringLiteral("Select an item to inspect it."),
                                workspaceFont(TextStyle::body), "inspectorEmpty", WorkspaceStyle::muted());
    hint->setWordWrap(true);
    stack->addWidget(hint);
    stack->addStretch(1);
}

void AnalyzerInspector::showItem(const AnalyzerItem& item) {
    auto* stack = new QVBoxLayout(content_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* swatch = new RoundedFill(analyzerColor(item.kind), 10);
    swatch->setObjectName(QStringLiteral("inspectorSwatch"));
    swatch->setFixedSize(40, 40);
    header->addWidget(swatch);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* title = plainTextLabel(qtName(item.title), workspaceFont(15, QFont::Bold), "inspectorTitle");
    title->setWordWrap(true);
    titles->addWidget(title);
    titles->addWidget(
        plainTextLabel(qtName(item.detail), workspaceFont(12), "inspectorDetail", WorkspaceStyle::muted()));
    header->addLayout(titles, 1);
    stack->addLayout(header);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(8);
    sizeRow->addWidget(
        plainTextLabel(qtText(formatByteCount(item.size)), workspaceFont(30, QFont::Bold), "inspectorSize"),
        0, Qt::AlignBaseline);
    share_ = plainTextLabel({}, workspaceFont(11), "inspectorShare", WorkspaceStyle::muted());
    showShare();
    sizeRow->addWidget(share_, 0, Qt::AlignBaseline);
    sizeRow->addStretch(1);
    stack->addLayout(sizeRow);

    stack->addWidget(guidance(item));
    stack->addWidget(plainTextLabel(qtText(AnalyzerInspectorModel::sectionLabel(item.kind)),
                                    workspaceFont(12, QFont::DemiBold), "inspectorSection",
                                    WorkspaceStyle::muted()));
    if (item.kind == AnalyzerItem::Kind::remainder) {
        auto* explanation = plainTextLabel(
            QStringLiteral("These bytes include files outside the scanner\u2019s largest-file list. Browse "
                           "the folder tree to inspect them."),
            workspaceFont(12), "inspectorContents", WorkspaceStyle::muted());
        explanation->setWordWrap(true);
        stack->addWidget(explanation);
        stack->addStretch(1);
    } else {
        stack->addWidget(fileList(item), 1);
    }
    stack->addWidget(buttons(item));
}

QWidget* AnalyzerInspector::guidance(const AnalyzerItem& item) const {
    QColor tint = WorkspaceStyle::orange();
    tint.setAlphaF(0.13F);
    auto* box = new RoundedFill(tint, 10);
    box->setObjectName(QStringLiteral("inspectorGuidance"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    column->addWidget(plainTextLabel(qtText(AnalyzerInspectorModel::guidanceHeading(item.kind)),
                                     workspaceFont(12, QFont::Bold), "inspectorGuidanceHeading",
                                     WorkspaceStyle::orange()));
    auto* advice = plainTextLabel(qtText(AnalyzerInspectorModel::advice(item.kind)), workspaceFont(12),
                                  "inspectorAdvice");
    advice->setWordWrap(true);
    column->addWidget(advice);
    if (AnalyzerInspectorModel::isAppData(item.kind)) {
        column->addWidget(
            plainTextLabel(QStringLiteral("Allocated on disk: ") +
                               qtText(formatByteCount(AnalyzerInspectorModel::allocatedSum(item.files))),
                           workspaceFont(11), "inspectorAllocated", WorkspaceStyle::muted()));
    }
    return box;
}

QWidget* AnalyzerInspector::fileList(const AnalyzerItem& item) const {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("inspectorFiles"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const FileEntry& file : item.files) {
        column->addWidget(new FileRow(file));
        auto* divider = new QWidget;
        divider->setFixedHeight(1);
        WorkspaceStyle::fillBackground(*divider, WorkspaceStyle::border());
        column->addWidget(divider);
    }
    column->addStretch(1);
    setTransparentWidget(*scroll, rows);
    return scroll;
}

QWidget* AnalyzerInspector::buttons(const AnalyzerItem& item) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* reveal = new WorkspaceButton(qtText(LinuxWording::onLinux("Reveal in Finder")),
                                       ButtonEmphasis::secondary, QStringLiteral("inspectorReveal"));
    const std::string revealed = AnalyzerInspectorModel::revealPath(item, rootPath_);
    connect(reveal, &QPushButton::clicked, this,
            [revealed] { PlatformActions::showInFileManager(revealed); });
    layout->addWidget(reveal);

    const std::optional<std::string> docker =
        item.kind == AnalyzerItem::Kind::docker ? DockerDesktop::find() : std::nullopt;
    WorkspaceButton* primary = nullptr;
    switch (AnalyzerInspectorModel::primaryAction(item, docker.has_value())) {
    case Action::browseFolders:
        primary = new WorkspaceButton(QStringLiteral("Browse folders"), ButtonEmphasis::primary,
                                      QStringLiteral("inspectorBrowse"));
        connect(primary, &QPushButton::clicked, this, &AnalyzerInspector::browseFoldersRequested);
        break;
    case Action::openDockerDesktop:
        primary = new WorkspaceButton(QStringLiteral("Open Docker Desktop"), ButtonEmphasis::primary,
                                      QStringLiteral("inspectorDocker"));
        connect(primary, &QPushButton::clicked, this, [found = *docker] { DockerDesktop::launch(found); });
        break;
    case Action::preview: {
        primary = new WorkspaceButton(qtText(LinuxWording::onLinux("Quick Look")), ButtonEmphasis::primary,
                                      QStringLiteral("inspectorPreview"));
        const std::string first = item.files.front().path;
        connect(primary, &QPushButton::clicked, this, [first] { PlatformActions::preview(first); });
        break;
    }
    case Action::none:
        break;
    }
    if (primary != nullptr) {
        layout->addWidget(primary);
    }
    layout->addStretch(1);
    return row;
}

} // namespace sorvane
